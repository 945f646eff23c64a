/*
 * Converts between colour numbers with percent opacities, ARGB values and their text, and keeps
 * one word-art layer's fill and outline in clsGDIbrush. The setters record a fill kind, colour 1
 * and colour 2 (a hatch keeps its background in colour 1 and its lines in colour 2) and a gradient
 * style, hatch style or texture with its wrap mode. The getters turn these back into colour
 * numbers and percents, but only for the matching kind. FillHandle and OutlineHandle build the Qt
 * brush and pen from this state on each call. Paint fits a gradient to the path, shifts by the
 * offsets, fills and then strokes.
 */
#include "wordart/gdi_brush.h"

#include "platform/rounding.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace vtl::wordart {

QRgb ColorNumberToArgb(qint64 colorNumber, double opacity) {
  // The negated test also sends NaN to 100. For example, 50 or -50 gives 127.5, which rounds
  // half-even to an alpha of 128.
  if (!(opacity >= -100 && opacity <= 100)) opacity = 100;
  const int alpha = platform::roundHalfEven(std::fabs(opacity) / 100.0 * 255.0);
  const auto c = static_cast<quint32>(colorNumber);
  // Red is the low byte of the colour number. For example, 0xFF8000 gives red 0x00, green 0x80 and
  // blue 0xFF.
  return qRgba(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff), alpha);
}

qint64 ArgbToColorNumber(QRgb argb) {
  return qint64(qRed(argb)) | (qint64(qGreen(argb)) << 8) | (qint64(qBlue(argb)) << 16);
}

// Alpha 128 gives 50.2, which rounds to 50, so 50% survives a round trip through
// ColorNumberToArgb. Alpha 255 gives 100.
int ArgbToOpacity(QRgb argb) { return platform::roundHalfEven(qAlpha(argb) * 100.0 / 255.0); }

std::optional<QRgb> ArgbFromText(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  qint64 value = 0;
  if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
      t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    // For example, "&HFF00&" leaves "FF00". At most 8 hex digits are allowed, which is 32 bits. An
    // empty remainder fails to parse and gives nothing.
    const QString digits = t.mid(2).remove(QLatin1Char('&'));  // "&H...&" is common
    if (digits.size() > 8) return std::nullopt;
    value = digits.toLongLong(&ok, 16);
  } else {
    value = t.toLongLong(&ok, 10);
    // Decimal text must lie in -2147483648..4294967295. A negative value wraps in the cast below,
    // so "-1" becomes 0xFFFFFFFF, opaque white.
    if (ok && (value < -2147483648LL || value > 0xffffffffLL)) ok = false;
  }
  if (!ok) return std::nullopt;
  return static_cast<QRgb>(static_cast<quint32>(value));
}

namespace {

ColorAttributes attributesOf(QRgb argb) { return {ArgbToColorNumber(argb), ArgbToOpacity(argb)}; }

// The two ends of a linear gradient across `r`.
std::pair<QPointF, QPointF> gradientLine(int style, const QRectF& r) {
  // Horizontal and any unlisted style run along the top edge from left to right. The path style
  // never reaches here, because FillHandle handles it first.
  switch (style) {
    case kGradientVertical: return {r.topLeft(), r.bottomLeft()};
    case kGradientForwardDiagonal: return {r.topLeft(), r.bottomRight()};
    case kGradientBackwardDiagonal: return {r.topRight(), r.bottomLeft()};
    default: return {r.topLeft(), r.topRight()};
  }
}

Qt::BrushStyle hatchPattern(int style) {
  static constexpr Qt::BrushStyle patterns[kHatchStyleCount] = {
      Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  // The index is not checked here. m_hatchStyle is only set after the range check in
  // SetHatchBrushAttributes, and it starts at 0.
  return patterns[style];
}

// One tile of a texture that flips across x and/or y: the picture and its
// mirror images side by side.
QImage mirroredTile(const QImage& picture, bool flipX, bool flipY) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = source.width(), h = source.height();
  // For example, a 40 x 30 picture flipped across both axes gives an 80 x 60 tile: the picture,
  // its x mirror, its y mirror and its double mirror.
  QImage tile(w * (flipX ? 2 : 1), h * (flipY ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  QPainter p(&tile);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, source);
  if (flipX) p.drawImage(w, 0, source.mirrored(true, false));
  if (flipY) p.drawImage(0, h, source.mirrored(false, true));
  if (flipX && flipY) p.drawImage(w, h, source.mirrored(true, true));
  return tile;
}

}  // namespace

void clsGDIbrush::setFill(FillKind kind, QRgb color1, std::optional<QRgb> color2) {
  m_kind = kind;
  m_color1 = color1;
  // Without colour 2, both ends take colour 1, so a gradient set this way shows a single colour.
  m_color2 = color2.value_or(color1);
}

void clsGDIbrush::SetSolidFillAttributes(qint64 color, double opacity) {
  setFill(FillKind::Solid, ColorNumberToArgb(color, opacity), std::nullopt);
  // The solid marker lets a later gradient setter fall back to the horizontal style.
  m_gradientStyle = kSolidFill;
}

bool clsGDIbrush::SetSolidFillAttributes(const QString& argbText) {
  const auto argb = ArgbFromText(argbText);
  if (!argb) return false;
  setFill(FillKind::Solid, *argb, std::nullopt);
  m_gradientStyle = kSolidFill;
  return true;
}

std::optional<ColorAttributes> clsGDIbrush::GetSolidFillAttributes() const {
  if (m_kind != FillKind::Solid) return std::nullopt;
  return attributesOf(m_color1);
}

void clsGDIbrush::SetGradientAttributes(qint64 color1, double opacity1, qint64 color2,
                                        double opacity2) {
  setFill(FillKind::Gradient, ColorNumberToArgb(color1, opacity1), ColorNumberToArgb(color2, opacity2));
  // A style chosen earlier through SetGradientStyle stays; only the solid marker turns into
  // horizontal.
  if (m_gradientStyle == kSolidFill) m_gradientStyle = kGradientHorizontal;
}

bool clsGDIbrush::SetGradientAttributes(const QString& argbText1, const QString& argbText2) {
  const auto c1 = ArgbFromText(argbText1);
  if (!c1) return false;
  const auto c2 = ArgbFromText(argbText2);  // a missing colour 2 takes colour 1
  setFill(FillKind::Gradient, *c1, c2);
  if (m_gradientStyle == kSolidFill) m_gradientStyle = kGradientHorizontal;
  return true;
}

std::optional<GradientAttributes> clsGDIbrush::GetGradientAttributes() const {
  if (m_kind != FillKind::Gradient) return std::nullopt;
  return GradientAttributes{attributesOf(m_color1), attributesOf(m_color2)};
}

void clsGDIbrush::SetGradientStyle(int style) {
  // Styles 5..7 and anything else outside 0..4 and 8 leave the brush unchanged.
  if ((style < kGradientHorizontal || style > kGradientPath) && style != kSolidFill) return;
  m_gradientStyle = style;
  // Keeps the kind in step with the style. Style 8 turns a gradient into a solid fill of colour 1.
  // Any gradient style turns a solid fill into a gradient whose colour 2 already equals colour 1.
  // Hatch, texture and no fill keep their kind.
  if (style == kSolidFill && m_kind == FillKind::Gradient) m_kind = FillKind::Solid;
  else if (style != kSolidFill && m_kind == FillKind::Solid) m_kind = FillKind::Gradient;
}

bool clsGDIbrush::SetHatchBrushAttributes(int style, qint64 foreColor, double foreOpacity,
                                          qint64 backColor, double backOpacity) {
  if (style < 0 || style >= kHatchStyleCount) return false;
  // Colour 1 is the background, colour 2 the lines.
  setFill(FillKind::Hatch, ColorNumberToArgb(backColor, backOpacity),
          ColorNumberToArgb(foreColor, foreOpacity));
  m_hatchStyle = style;
  return true;
}

std::optional<HatchAttributes> clsGDIbrush::GetHatchBrushAttributes() const {
  if (m_kind != FillKind::Hatch) return std::nullopt;
  // Fore comes from colour 2 and back from colour 1, the reverse of their storage order in the
  // setter.
  return HatchAttributes{m_hatchStyle, attributesOf(m_color2), attributesOf(m_color1)};
}

bool clsGDIbrush::SetTextureBrush(const QImage& picture, int wrapMode) {
  if (picture.isNull() || wrapMode < kWrapTile || wrapMode > kWrapClamp) return false;
  m_kind = FillKind::Texture;
  m_texture = picture;
  m_wrapMode = wrapMode;
  return true;
}

QImage clsGDIbrush::GetTextureBrush(int* wrapMode) const {
  if (m_kind != FillKind::Texture) return {};
  if (wrapMode) *wrapMode = m_wrapMode;
  return m_texture;
}

void clsGDIbrush::RemoveFill() {
  m_kind = FillKind::None;
  // Colours and styles stay stored. The kind is left at None even if SetGradientStyle is called
  // afterwards.
  m_texture = QImage();
}

void clsGDIbrush::SetOutlineAttributes(qint64 color, double opacity, double thickness,
                                       int dashStyle, int dashCap) {
  m_hasOutline = true;
  m_penColor = ColorNumberToArgb(color, opacity);
  // For example, a thickness of 0.5 becomes 0, which Qt draws as a one-pixel cosmetic line.
  m_penWidth = thickness < 1 ? 0 : thickness;
  m_dashStyle = (dashStyle >= 0 && dashStyle <= 4) ? dashStyle : 0;
  m_dashCap = (dashCap >= 0 && dashCap <= 3) ? dashCap : 0;
}

bool clsGDIbrush::SetOutlineAttributes(const QString& argbText, double thickness, int dashStyle,
                                       int dashCap) {
  const auto argb = ArgbFromText(argbText);
  if (!argb) return false;
  SetOutlineAttributes(ArgbToColorNumber(*argb), 100, thickness, dashStyle, dashCap);
  // Overwrites the opaque colour set just above, so the text's own alpha survives. For example,
  // "&H80FF0000" keeps alpha 0x80 instead of 255.
  m_penColor = *argb;
  return true;
}

std::optional<OutlineAttributes> clsGDIbrush::GetOutlineAttributes() const {
  if (!m_hasOutline) return std::nullopt;
  return OutlineAttributes{attributesOf(m_penColor), m_penWidth, m_dashStyle, m_dashCap};
}

void clsGDIbrush::RemoveOutline() { m_hasOutline = false; }

void clsGDIbrush::AssignGradientBrush(const QRectF& bounds) {
  // Bounds with zero or negative width or height are ignored, and the previous bounds stay. The
  // starting bounds are the unit square.
  if (m_kind == FillKind::Gradient && bounds.isValid()) m_gradientBounds = bounds;
}

QBrush clsGDIbrush::FillHandle() const {
  switch (m_kind) {
    case FillKind::None: return Qt::NoBrush;
    case FillKind::Solid: return QBrush(QColor::fromRgba(m_color1));
    case FillKind::Gradient: {
      const QRectF& r = m_gradientBounds;
      if (m_gradientStyle == kGradientPath) {
        // An ellipse about the bounds' centre that passes through their
        // corners: the centre gets colour 1, the outline of the box colour 2.
        QRadialGradient g(r.center(), 1.0);
        g.setColorAt(0, QColor::fromRgba(m_color1));
        g.setColorAt(1, QColor::fromRgba(m_color2));
        QBrush brush(g);
        // The transform scales radius 1 about the centre to semi-axes of w/√2 and h/√2. For 100 x
        // 50 bounds these are 70.7 and 35.4, and a corner at (50, 25) from the centre gives 0.5 +
        // 0.5 = 1, on the ellipse. The 1e-3 floor keeps the transform invertible for flat bounds.
        brush.setTransform(QTransform::fromTranslate(r.center().x(), r.center().y())
                               .scale(std::max(r.width(), 1e-3) / std::sqrt(2.0),
                                      std::max(r.height(), 1e-3) / std::sqrt(2.0))
                               .translate(-r.center().x(), -r.center().y()));
        return brush;
      }
      const auto [from, to] = gradientLine(m_gradientStyle, r);
      QLinearGradient g(from, to);
      g.setColorAt(0, QColor::fromRgba(m_color1));
      g.setColorAt(1, QColor::fromRgba(m_color2));
      return QBrush(g);
    }
    // The pattern brush draws only the lines, in colour 2. Paint fills colour 1 underneath.
    case FillKind::Hatch: return QBrush(QColor::fromRgba(m_color2), hatchPattern(m_hatchStyle));
    case FillKind::Texture:
      // Plain tile and clamp both get the unflipped picture here. Paint draws clamp on its own.
      return QBrush(mirroredTile(m_texture, m_wrapMode == kWrapTileFlipX || m_wrapMode == kWrapTileFlipXY,
                                 m_wrapMode == kWrapTileFlipY || m_wrapMode == kWrapTileFlipXY));
  }
  // Reached only for a value outside the FillKind enumerators.
  return Qt::NoBrush;
}

QPen clsGDIbrush::OutlineHandle() const {
  if (!m_hasOutline) return Qt::NoPen;
  static constexpr Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                            Qt::DashDotLine, Qt::DashDotDotLine};
  // Caps 0 and 1 are flat, 2 round; Qt has no pointed cap, so 3 takes the
  // square cap that also reaches past the dash end.
  static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::FlatCap, Qt::RoundCap,
                                             Qt::SquareCap};
  // Both indexes are in range, because the setters clamp them to 0..4 and 0..3 and both start at
  // 0.
  QPen pen(QColor::fromRgba(m_penColor), m_penWidth, dashes[m_dashStyle], caps[m_dashCap],
           Qt::RoundJoin);  // mitred joins spike at sharp glyph corners
  return pen;
}

void clsGDIbrush::Paint(QPainter& painter, const QPainterPath& path) {
  // With nothing to draw, the painter's state is left untouched.
  if (m_kind == FillKind::None && !m_hasOutline) return;
  // The bounds come from the untranslated path. The brush is then used under the same translation,
  // so the gradient moves with the path.
  if (m_kind == FillKind::Gradient && UpdateGradientBounds) AssignGradientBrush(path.boundingRect());
  const bool shifted = OffsetX != 0 || OffsetY != 0;
  if (shifted) {
    painter.save();
    painter.translate(OffsetX, OffsetY);
  }
  // A fully transparent hatch background is skipped.
  if (m_kind == FillKind::Hatch && qAlpha(m_color1) != 0) {
    painter.fillPath(path, QColor::fromRgba(m_color1));  // the hatch's background
  }
  if (m_kind == FillKind::Texture && m_wrapMode == kWrapClamp) {
    painter.save();
    // Draws the picture once at the origin of the translated coordinates, clipped to the path.
    // Parts of the path outside the picture stay unfilled. The save and restore drop the clip
    // again.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), m_texture);
    painter.restore();
  } else if (m_kind != FillKind::None) {
    painter.fillPath(path, FillHandle());
  }
  // The outline is stroked after the fill so that it lies on top.
  if (m_hasOutline) painter.strokePath(path, OutlineHandle());
  if (shifted) painter.restore();
}

}  // namespace vtl::wordart
