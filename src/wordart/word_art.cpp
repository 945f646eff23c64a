/*
 * Holds a word art's settings (font, caption, spacing, alignment, indents, rotation, scales,
 * guides and position) and builds one outline path from them on demand. Status bits record whether
 * the text and each guide are valid; Rebuild lays the caption out between the combined guides only
 * when all three are set and the rebuild bit is on. Queries, rendering, moving and image export
 * call Rebuild first and give an empty or failing result when it does not finish. The position is
 * stored apart and applied as an offset after each layout.
 */
#include "wordart/word_art.h"

#include "platform/rounding.h"
#include "wordart/gdi_brush.h"
#include "wordart/guide_presets.h"
#include "wordart/raster_export.h"
#include "wordart/wa_path_text.h"
#include "wordart/word_art_paint.h"

#include <cmath>

namespace vtl::wordart {

cWordArt::cWordArt() { RegisterGDIbrushFactory(); }

void cWordArt::SetFont(const std::optional<WAFont>& font) {
  // No font resets to default WAFont values rather than keeping the old font.
  m_font = font.value_or(WAFont{});
  changed();
}

void cWordArt::SetCaption(const QString& text) {
  QString caption = text;
  while (caption.startsWith(QLatin1String("\r\n"))) caption.remove(0, 2);
  m_caption = caption;
  // Leading CR LF pairs are stripped first, so a caption of only such pairs counts as empty,
  // clears the text bit and makes Rebuild report no text.
  if (caption.isEmpty()) m_status &= ~kStatusTextSet;
  else m_status |= kStatusTextSet;
  changed();
}

void cWordArt::SetLineSpacing(int value) {
  // Negative values are ignored and keep the old setting; zero is accepted.
  if (value < 0) return;
  m_lineSpacing = value;
  changed();
}

void cWordArt::SetCharacterSpacing(int value) {
  if (value < 0) return;
  m_characterSpacing = value;
  changed();
}

void cWordArt::SetAlignment(int flags) {
  if (flags < 0) return;
  m_alignment = flags;
  changed();
}

void cWordArt::SetIndentLeft(float value) {
  // Indents are rounded half to even: 2.5 becomes 2 and 3.5 becomes 4.
  m_indentLeft = static_cast<float>(platform::roundHalfEven(value));
  changed();
}

void cWordArt::SetIndentRight(float value) {
  m_indentRight = static_cast<float>(platform::roundHalfEven(value));
  changed();
}

// Rotation and scales do not move the glyphs between the guides; the
// laid-out text takes them over directly.
void cWordArt::SetAngle(float degrees) {
  // No changed() here: the outline's own transform takes the new value at once, and the guides get
  // it at the next Rebuild.
  m_angle = std::fmod(degrees, 360.0f);
  m_outline.SetAngle(m_angle);
}

void cWordArt::SetScaleX(float scale) {
  m_scaleX = scale;
  m_outline.SetScaleX(scale);
}

void cWordArt::SetScaleY(float scale) {
  m_scaleY = scale;
  m_outline.SetScaleY(scale);
}

bool cWordArt::guideChanged(bool ok) {
  // Both bits are cleared and recomputed from the guides, so a guide that became invalid loses its
  // bit; ok is passed through unchanged.
  m_status &= ~(kStatusUpperGuideValid | kStatusLowerGuideValid);
  if (m_guides.UpperValid()) m_status |= kStatusUpperGuideValid;
  if (m_guides.LowerValid()) m_status |= kStatusLowerGuideValid;
  changed();
  return ok;
}

void cWordArt::ResetGuides() {
  m_guides.ResetGuides();
  guideChanged(true);
}

bool cWordArt::ApplyGuideStyle(int style, float boxWidth, float boxHeight) {
  // The copy restores the guides if the preset cannot be built.
  const WAGuidePair before = m_guides;
  const auto indents = ApplyGuidePreset(style, boxWidth, boxHeight, m_font.size, m_guides);
  if (!indents) {
    m_guides = before;  // a style that cannot be built leaves the old guides
    return false;
  }
  // The preset's indents go through the setters, so they are rounded like any other indent.
  SetIndentLeft(indents->left);
  SetIndentRight(indents->right);
  return guideChanged(true);
}

int cWordArt::missingPiece() const {
  // A missing lower guide is reported first, then the upper guide, then the text; Rebuild's
  // if-test takes a zero result as nothing missing.
  constexpr int kReady = kStatusTextSet | kStatusUpperGuideValid | kStatusLowerGuideValid;
  if ((m_status & kReady) == kReady) return kRenderDone;
  if (!(m_status & kStatusLowerGuideValid)) return kLayoutLowerGuideEmpty;
  if (!(m_status & kStatusUpperGuideValid)) return kLayoutUpperGuideEmpty;
  if (!(m_status & kStatusTextSet)) return kLayoutNoText;
  return kRenderUnknown;
}

int cWordArt::Rebuild() {
  if (const int missing = missingPiece()) return missing;
  if (!(m_status & kStatusRebuild)) return kRenderDone;
  // A fresh copy of the combined guides carries the word art's angle and scales into the layout.
  clsWApath guides = m_guides.Combined();
  guides.SetAngle(m_angle);
  guides.SetScaleX(m_scaleX);
  guides.SetScaleY(m_scaleY);
  WALayoutSettings settings;
  settings.fontFamily = m_font.name;
  settings.fontSize = m_font.size;
  // Only bold and italic are taken from the font.
  settings.fontStyle = (m_font.bold ? kFontBold : 0) | (m_font.italic ? kFontItalic : 0);
  settings.lineSpacing = m_lineSpacing;
  settings.characterSpacing = m_characterSpacing;
  settings.alignment = m_alignment;
  settings.indentLeft = m_indentLeft;
  settings.indentRight = m_indentRight;
  // A failed layout leaves the previous outline, still marked out of date.
  const WALayoutResult result = LayoutTextBetweenGuides(m_caption, settings, guides, m_outline);
  // On failure the rebuild bit stays set, so the next call tries the layout again.
  if (result != kLayoutDone) return result;
  // The layout builds the outline anew, so the stored position is applied again after each one.
  if (!m_position.isNull()) m_outline.Offset(float(m_position.x()), float(m_position.y()));
  m_status &= ~kStatusRebuild;
  // From now on Offset moves the existing outline as well.
  m_laidOut = true;
  return kRenderDone;
}

int cWordArt::Render(QPainter* painter, double x, double y, bool outlineOnly, QRgb outlineColor) {
  // A missing piece or layout error is returned before the painter is checked.
  if (const int code = Rebuild()) return code;
  if (!painter || !painter->isActive()) return kRenderBadDevice;
  if (outlineOnly) RenderOutline_XOR(*painter, m_outline, outlineColor, x, y);
  else RenderPathLayers(*painter, m_outline, x, y);
  return kRenderDone;
}

bool cWordArt::RenderGuides(QPainter* painter, double x, double y, QRgb color, bool xorPen) {
  if (!painter || !painter->isActive()) return false;
  clsWApath guides = m_guides.Combined();
  // A guide path with fewer than two points gives nothing to draw.
  if (!guides.HasPath() || guides.PointCount() < 2) return false;
  guides.SetAngle(m_angle);
  guides.SetScaleX(m_scaleX);
  guides.SetScaleY(m_scaleY);
  if (xorPen) return RenderOutline_XOR(*painter, guides, color, x, y);
  const QString name = QStringLiteral("Outline");
  const WABrushPtr pen = guides.Brush(name);
  if (!pen) return false;
  // The Outline brush of the local copy takes the colour and opacity from the ARGB value with
  // width 1, and is removed again after drawing.
  pen->SetOutlineAttributes(ArgbToColorNumber(color), ArgbToOpacity(color), 1);
  const bool drawn = RenderPathLayers(*painter, guides, x, y);
  guides.SetBrush(name, nullptr);
  return drawn;
}

bool cWordArt::IsPathPoint(double x, double y) {
  if (Rebuild() != kRenderDone) return false;
  return m_outline.IsMouseOverPath(float(x), float(y));
}

QRectF cWordArt::GetBoundingRect() {
  if (Rebuild() != kRenderDone) return QRectF(0, 0, 0, 0);
  return m_outline.GetBoundingBox(0, false, true);
}

std::array<QPointF, 4> cWordArt::GetBoundingPoints_PTR() {
  if (Rebuild() != kRenderDone) return {};
  // The untransformed box's corners are mapped through the world transform, giving a possibly
  // rotated quad in TL, TR, BR, BL order.
  const QRectF raw = m_outline.GetBoundingBox(0, false, false);
  const QTransform t = m_outline.WorldTransform();
  return {t.map(raw.topLeft()), t.map(raw.topRight()), t.map(raw.bottomRight()),
          t.map(raw.bottomLeft())};
}

void cWordArt::Offset(double dx, double dy) {
  m_position += QPointF(dx, dy);
  // Before the first layout only m_position changes and Rebuild applies it; afterwards both
  // change, keeping outline and position in step.
  if (m_laidOut) m_outline.Offset(float(dx), float(dy));
}

void cWordArt::Move(double x, double y) {
  if (Rebuild() != kRenderDone) return;
  const QRectF bounds = m_outline.GetBoundingBox(0, false, true);
  // Moves the displayed bounds' top-left onto (x, y): bounds at (10, 5) and a target of (0, 0)
  // give an offset of (-10, -5).
  Offset(x - bounds.left(), y - bounds.top());
}

QByteArray cWordArt::SaveAsPNG() {
  // Each export gives an empty array when the layout cannot be built.
  if (Rebuild() != kRenderDone) return {};
  return SaveToImageArray(m_outline, RasterKind::Png);
}

QByteArray cWordArt::SaveAsJPG(qint64 backgroundColor, int quality) {
  if (Rebuild() != kRenderDone) return {};
  return SaveToImageArray(m_outline, RasterKind::Jpg, backgroundColor, quality);
}

QByteArray cWordArt::SaveAsBMP() {
  if (Rebuild() != kRenderDone) return {};
  return SaveToImageArray(m_outline, RasterKind::Bmp);
}

}  // namespace vtl::wordart
