#pragma once
// One paint layer of a word art: a fill brush and/or an outline pen, drawn
// with an optional offset. Colours come in as a colour number
// (red + 256 x green + 65536 x blue) with an opacity in percent, or as the
// text of an ARGB number.
#include <QBrush>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QPainterPath;

namespace vtl::wordart {

// Opacity in percent outside -100..100 counts as 100; the sign is dropped.
QRgb ColorNumberToArgb(qint64 colorNumber, double opacity);
// The colour number of an ARGB colour (alpha ignored).
qint64 ArgbToColorNumber(QRgb argb);
// The opacity in percent of an ARGB colour: alpha x 100 / 255, rounded.
int ArgbToOpacity(QRgb argb);
// An ARGB colour from the text of its number: decimal (a negative number is
// the signed 32-bit reading), "&H..." or "0x..." hexadecimal. Nothing when
// the text holds no such number.
std::optional<QRgb> ArgbFromText(const QString& text);

// GradientStyle values: 0 horizontal, 1 vertical, 2 forward diagonal (top
// left to bottom right), 3 backward diagonal (top right to bottom left),
// 4 path gradient (centre colour 1, surround colour 2); 8 is a solid fill.
constexpr int kGradientHorizontal = 0;
constexpr int kGradientVertical = 1;
constexpr int kGradientForwardDiagonal = 2;
constexpr int kGradientBackwardDiagonal = 3;
constexpr int kGradientPath = 4;
constexpr int kSolidFill = 8;

// Hatch styles offered: 0 horizontal, 1 vertical, 2 forward diagonal,
// 3 backward diagonal, 4 cross, 5 diagonal cross.
constexpr int kHatchStyleCount = 6;
// Texture wrap modes: 0 tile, 1 tile flipped across x, 2 across y, 3 both,
// 4 clamp (the picture once, nothing around it).
constexpr int kWrapTile = 0;
constexpr int kWrapTileFlipX = 1;
constexpr int kWrapTileFlipY = 2;
constexpr int kWrapTileFlipXY = 3;
constexpr int kWrapClamp = 4;

enum class FillKind { None, Solid, Gradient, Hatch, Texture };

struct ColorAttributes {
  qint64 color = 0;  // colour number
  int opacity = 0;   // percent
};

struct GradientAttributes {
  ColorAttributes primary;
  ColorAttributes gradient;
};

struct HatchAttributes {
  int style = 0;
  ColorAttributes fore;
  ColorAttributes back;
};

struct OutlineAttributes {
  ColorAttributes color;
  double thickness = 0;
  int dashStyle = 0;
  int dashCap = 0;
};

class clsGDIbrush {
 public:
  // Fill.
  void SetSolidFillAttributes(qint64 color, double opacity);
  bool SetSolidFillAttributes(const QString& argbText);
  std::optional<ColorAttributes> GetSolidFillAttributes() const;

  // A linear or path gradient in the current GradientStyle (a solid fill
  // style switches to the horizontal gradient).
  void SetGradientAttributes(qint64 color1, double opacity1, qint64 color2, double opacity2);
  bool SetGradientAttributes(const QString& argbText1, const QString& argbText2);
  std::optional<GradientAttributes> GetGradientAttributes() const;
  int GradientStyle() const { return m_gradientStyle; }
  // 0..4 and 8; other values are ignored.
  void SetGradientStyle(int style);

  // False for a style outside 0..kHatchStyleCount-1.
  bool SetHatchBrushAttributes(int style, qint64 foreColor, double foreOpacity, qint64 backColor,
                               double backOpacity);
  std::optional<HatchAttributes> GetHatchBrushAttributes() const;

  // False for a null picture or a wrap mode outside 0..4.
  bool SetTextureBrush(const QImage& picture, int wrapMode);
  QImage GetTextureBrush(int* wrapMode = nullptr) const;

  void RemoveFill();
  FillKind Kind() const { return m_kind; }

  // Outline pen. Widths below 1 are stored as 0 (a hairline), dash styles
  // outside 0..4 and dash caps outside 0..3 as 0.
  void SetOutlineAttributes(qint64 color, double opacity, double thickness, int dashStyle = 0,
                            int dashCap = 0);
  bool SetOutlineAttributes(const QString& argbText, double thickness, int dashStyle = 0,
                            int dashCap = 0);
  std::optional<OutlineAttributes> GetOutlineAttributes() const;
  void RemoveOutline();
  bool HasOutline() const { return m_hasOutline; }

  // The raw colours: colour 1 and colour 2 (colour 2 is colour 1 when none
  // was given).
  QRgb Color1() const { return m_color1; }
  QRgb Color2() const { return m_color2; }

  // Gradients are fitted to the bounds of the path they are painted on
  // while this is set (the default).
  bool UpdateGradientBounds = true;
  // Recreates a gradient fill for `bounds`; nothing for other kinds.
  void AssignGradientBrush(const QRectF& bounds);

  // The fill brush (Qt::NoBrush when there is no fill) and the pen
  // (Qt::NoPen when there is no outline).
  QBrush FillHandle() const;
  QPen OutlineHandle() const;

  double OffsetX = 0;
  double OffsetY = 0;
  void SetOffsets(double x, double y) {
    OffsetX = x;
    OffsetY = y;
  }

  // Fills `path` and then outlines it, translated by the offsets, in the
  // painter's current coordinates. Gradients are fitted to the path first
  // while UpdateGradientBounds is set.
  void Paint(QPainter& painter, const QPainterPath& path);

 private:
  void setFill(FillKind kind, QRgb color1, std::optional<QRgb> color2);

  FillKind m_kind = FillKind::None;
  int m_gradientStyle = kSolidFill;
  QRgb m_color1 = 0;
  QRgb m_color2 = 0;
  int m_hatchStyle = 0;
  QImage m_texture;
  int m_wrapMode = kWrapTile;
  QRectF m_gradientBounds{0, 0, 1, 1};

  bool m_hasOutline = false;
  QRgb m_penColor = 0;
  double m_penWidth = 0;
  int m_dashStyle = 0;
  int m_dashCap = 0;
};

}  // namespace vtl::wordart
