#pragma once
// cWordArt: one word-art item. It keeps the text, the font, the layout
// settings and two guides, lays the text out between the guides when
// something changed (lazily, before the next paint or measurement) and
// paints the outline through its named layers.
#include "wordart/guide_presets_pair.h"
#include "wordart/raster_export_codecs.h"
#include "wordart/text_layout.h"
#include "wordart/wa_path.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

namespace vtl::wordart {

struct WAFont {
  QString name = QStringLiteral("Tahoma");
  float size = 24;
  bool bold = false;
  bool italic = false;
  bool operator==(const WAFont&) const = default;
};

// Bits of the status byte.
enum : int {
  kStatusTextSet = 1,
  kStatusLowerGuideValid = 2,
  kStatusUpperGuideValid = 4,
  kStatusRebuild = 32,
};

// Codes of Render besides those of the layout (1 to 4).
enum : int {
  kRenderDone = 0,
  kRenderBadDevice = 5,
  kRenderUnknown = 99,
};

class cWordArt : public GuideAppenders<cWordArt> {
 public:
  cWordArt();

  // --- Properties ---
  const WAFont& Font() const { return m_font; }
  // Nothing restores the default font.
  void SetFont(const std::optional<WAFont>& font);
  const QString& Caption() const { return m_caption; }
  // Leading CR LF pairs are dropped; an empty text clears the text-set bit.
  void SetCaption(const QString& text);
  int LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int value);  // negative values are ignored
  int CharacterSpacing() const { return m_characterSpacing; }
  void SetCharacterSpacing(int value);  // negative values are ignored
  int Alignment() const { return m_alignment; }
  void SetAlignment(int flags);  // negative values are ignored
  float IndentLeft() const { return m_indentLeft; }
  void SetIndentLeft(float value);  // stored as a whole number
  float IndentRight() const { return m_indentRight; }
  void SetIndentRight(float value);
  float Angle() const { return m_angle; }
  void SetAngle(float degrees);
  float ScaleX() const { return m_scaleX; }
  void SetScaleX(float scale);
  float ScaleY() const { return m_scaleY; }
  void SetScaleY(float scale);
  int Status() const { return m_status; }

  // --- Guides (TopGuide selects the upper guide) ---
  // AppendGuide_* come from GuideAppenders; each renews the guide bits of the status.
  void ResetGuides();
  // Builds the guides of preset style 0..7 in a box of the given size for the
  // current font size and takes the style's indents. False (nothing changed)
  // for an unknown style or a box the guides do not fit.
  bool ApplyGuideStyle(int style, float boxWidth, float boxHeight);
  const WAGuidePair& Guides() const { return m_guides; }

  // --- Layers (painted in list order) ---
  WABrushPtr Brush(const QString& name) { return m_outline.Brush(name); }
  void SetBrush(const QString& name, WABrushPtr brush) { m_outline.SetBrush(name, std::move(brush)); }
  bool BrushZOrder(const QString& name, bool toStart) { return m_outline.BrushZOrder(name, toStart); }
  int BrushCount() const { return m_outline.BrushCount(); }
  QStringList BrushKeys() const { return m_outline.BrushKeys(); }

  // --- Painting ---
  // Lays the text out when needed and paints it at (x, y): with
  // outlineOnly, as an XOR outline in outlineColor (an ARGB colour), else
  // with its layers at the word-art quality. Returns 0, a layout code 1 to 4,
  // 5 for a painter that cannot paint, or the first missing piece of the
  // status byte: 2 lower guide, 1 upper guide, 4 text, else 99.
  int Render(QPainter* painter, double x = 0, double y = 0, bool outlineOnly = false,
             QRgb outlineColor = qRgb(0, 0, 0));
  // Draws both guides at (x, y): with xorPen as XOR outlines, else through a
  // temporary "Outline" layer (a pen in `color`) that is removed afterwards.
  bool RenderGuides(QPainter* painter, double x, double y, QRgb color, bool xorPen);
  // Whether (x, y) lies inside the painted text.
  bool IsPathPoint(double x, double y);
  // Left, top, width and height of the laid-out text as displayed; all 0
  // when there is nothing to lay out.
  QRectF GetBoundingRect();
  // The corners of the laid-out text's box through its rotation and
  // scales: top-left, top-right, bottom-right, bottom-left.
  std::array<QPointF, 4> GetBoundingPoints_PTR();
  // Moves the laid-out text; the position is kept across rebuilds.
  void Offset(double dx, double dy);
  // Places the top-left corner of the laid-out text at (x, y).
  void Move(double x, double y);

  // --- Rasterising (empty when there is nothing to lay out) ---
  QByteArray SaveAsPNG();
  QByteArray SaveAsJPG(qint64 backgroundColor = -1, int quality = 90);
  QByteArray SaveAsBMP();

  // Lays the text out now when the outline is out of date; returns 0 or the
  // code that Render would report.
  int Rebuild();
  // The laid-out text (up to date after Rebuild).
  const clsWApath& Outline() const { return m_outline; }

 private:
  void changed() { m_status |= kStatusRebuild; }
  friend class GuideAppenders<cWordArt>;
  clsWApath& guidePath(bool topGuide) { return m_guides.guidePath(topGuide); }
  bool guideChanged(bool ok);
  int missingPiece() const;

  WAFont m_font;
  QString m_caption;
  int m_lineSpacing = 3;
  int m_characterSpacing = 0;
  int m_alignment = 12;
  float m_indentLeft = 0;
  float m_indentRight = 0;
  float m_angle = 0;
  float m_scaleX = 1;
  float m_scaleY = 1;
  int m_status = kStatusRebuild;
  QPointF m_position;  // accumulated Offset and Move
  WAGuidePair m_guides;
  clsWApath m_outline;
  bool m_laidOut = false;
};

}  // namespace vtl::wordart
