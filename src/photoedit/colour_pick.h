#pragma once
// What the colour picker shows and how a pick changes it, without widgets:
// the hue-saturation field (drawn once), the lightness bar of the current
// hue and saturation, the two pointers, the swatch colour and the rule of
// the three number boxes.
#include "photoedit/hls.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace vtl::photoedit {

inline constexpr int kHueFieldWidth = 240;
inline constexpr int kHueFieldHeight = 256;
inline constexpr int kLightnessBands = 256;

// Column x has the hue (x - 40) / 40; from the top down, cells 2 pixels high
// have the saturation k / 128 for k = 128 ... 0; lightness 0.5 throughout.
QImage HueSaturationField();
// `width` x 256 bands, from the top down the lightness 255/255 ... 0/255.
QImage LightnessBar(double hue, double saturation, int width);

// A colour number (red + 256 x green + 65536 x blue) as the boxes read it:
// red = n & 255, green = n / 256 & 255, blue = n / 65536 & 255.
QRgb RgbOfColourNumber(qint64 number);
qint64 ColourNumberOfRgb(QRgb rgb);

// The keys a number box takes: the digits and backspace.
bool IsNumberBoxKey(QChar key);

// A number box after a change: the text it is to show and the value taken.
// A whole number 0..255 is taken and shown as that number; an empty box is
// left as typed; anything else shows the last valid value again.
struct NumberBoxEdit {
  QString text;
  std::optional<int> taken;
};
NumberBoxEdit EditNumberBox(const QString& typed, int lastValid);

class ColourPickState {
 public:
  // The caller's colour fills the boxes: the swatch shows it and both
  // pointers stand at its own hue, saturation and lightness. Black and
  // white (lightness 0 or 1, as a caller that has chosen no colour yet
  // passes) leave no hue to pick: the bar then stands at mid lightness, so
  // that a click in the field gives the colour clicked, not black again.
  void open(QRgb current);

  // A click or drag at field pixel (x, y); false (nothing changed) outside
  // the field. Once the bar has been picked the colour follows at once.
  bool pickField(int x, int y);
  // A click or drag at height y of a bar `barHeight` pixels high; false
  // outside the bar.
  bool pickBar(int y, int barHeight);
  // Values taken from the boxes: tags and pointers move to their place.
  void setBoxes(QRgb rgb);

  QRgb colour() const { return m_colour; }
  double hue() const { return m_hue; }
  double saturation() const { return m_saturation; }
  // The lightness of the bar's last pick; nothing before the bar was picked.
  std::optional<double> lightness() const { return m_lightness; }
  bool barPicked() const { return m_lightness.has_value(); }

  // "h" + H + ":s" + S; empty before the first pick.
  QString fieldTag() const;
  // The text of L; empty until the bar has been picked.
  QString barTag() const;

  // Where the pointers stand: a field pixel, and a fraction of the bar's
  // height from the top.
  QPoint fieldPointer() const { return m_fieldPointer; }
  double barPointer() const { return m_barPointer; }

 private:
  bool m_fieldPicked = false;
  double m_hue = 0;
  double m_saturation = 0;
  std::optional<double> m_lightness;
  QRgb m_colour = qRgb(0, 0, 0);
  QPoint m_fieldPointer{40, kHueFieldHeight - 1};
  double m_barPointer = 0.5;
};

}  // namespace vtl::photoedit
