/*
 * Builds the colour picker's images and tracks its state. HueSaturationField and LightnessBar
 * paint pixels through HlsToRgb. ColourPickState turns field and bar clicks into hue, saturation
 * and lightness, and recomputes the swatch colour from them. setBoxes does the reverse: it takes a
 * colour and places both pointers by inverting the field's column and row mapping. open relies on
 * setBoxes having filled the lightness before it tests that lightness.
 */
#include "photoedit/colour_pick.h"

#include "platform/rounding.h"

#include <algorithm>

namespace vtl::photoedit {

QImage HueSaturationField() {
  QImage field(kHueFieldWidth, kHueFieldHeight, QImage::Format_RGB32);
  for (int x = 0; x < kHueFieldWidth; ++x) {
    // Column 0 gives hue -1, column 40 gives 0 and column 239 gives 4.975; pickField and setBoxes
    // use the same mapping.
    const double hue = (x - 40) / 40.0;
    for (int k = 128; k >= 0; --k) {
      // k = 128 fills rows 0–1 and k = 1 fills rows 254–255, so saturation falls from the top
      // down.
      const int top = 2 * (128 - k);
      const QRgb rgb = HlsToRgb(hue, k / 128.0, 0.5);
      // The last cell falls below the field's 256 rows.
      for (int y = top; y < top + 2 && y < kHueFieldHeight; ++y) {
        // Format_RGB32 keeps one 32-bit QRgb per pixel, so each scan line can be written as an
        // array of QRgb.
        reinterpret_cast<QRgb*>(field.scanLine(y))[x] = rgb;
      }
    }
  }
  return field;
}

QImage LightnessBar(double hue, double saturation, int width) {
  // The width is raised to at least 1, so a zero or negative width still gives a usable image.
  QImage bar(std::max(width, 1), kLightnessBands, QImage::Format_RGB32);
  for (int y = 0; y < kLightnessBands; ++y) {
    // Row 0 has lightness 1 and row 255 has lightness 0.
    const QRgb rgb = HlsToRgb(hue, saturation, (255 - y) / 255.0);
    std::fill_n(reinterpret_cast<QRgb*>(bar.scanLine(y)), bar.width(), rgb);
  }
  return bar;
}

QRgb RgbOfColourNumber(qint64 number) {
  // For example, 258 gives red 2, green 1, blue 0; bits above the lowest 24 are dropped.
  return qRgb(int(number & 255), int((number / 256) & 255), int((number / 65536) & 255));
}

qint64 ColourNumberOfRgb(QRgb rgb) {
  return qRed(rgb) + 256 * qGreen(rgb) + 65536 * qint64(qBlue(rgb));
}

bool IsNumberBoxKey(QChar key) {
  return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b');
}

NumberBoxEdit EditNumberBox(const QString& typed, int lastValid) {
  // An empty box takes no value, so the user can clear it before typing.
  if (typed.isEmpty()) return {typed, std::nullopt};
  const bool digitsOnly =
      std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  bool ok = false;
  const uint value = typed.toUInt(&ok);
  // The digit check rejects a sign or spaces that toUInt would accept; QString::number turns "007"
  // into "7".
  if (digitsOnly && ok && value <= 255) return {QString::number(value), int(value)};
  // For example, "300" or "1a" gives the last valid value again and takes nothing.
  return {QString::number(lastValid), std::nullopt};
}

void ColourPickState::open(QRgb current) {
  setBoxes(current);
  if (*m_lightness == 0.0 || *m_lightness == 1.0) {
    m_lightness = 0.5;
    m_barPointer = 0.5;
  }
}

bool ColourPickState::pickField(int x, int y) {
  if (x < 0 || x >= kHueFieldWidth || y < 0 || y >= kHueFieldHeight) return false;
  m_hue = (x - 40) / 40.0;
  // Integer halving matches the 2-row cells: y = 0 gives 1.0, and y = 255 gives 1/128.
  m_saturation = (128 - y / 2) / 128.0;
  m_fieldPicked = true;
  m_fieldPointer = QPoint(x, y);
  // Before the bar has been picked there is no lightness, so the swatch keeps its old colour.
  if (m_lightness) m_colour = HlsToRgb(m_hue, m_saturation, *m_lightness);
  return true;
}

bool ColourPickState::pickBar(int y, int barHeight) {
  if (barHeight <= 0 || y < 0 || y >= barHeight) return false;
  // y = 0 gives lightness 1; because y stays below barHeight, lightness 0 is never reached.
  m_lightness = 1.0 - double(y) / barHeight;
  m_barPointer = double(y) / barHeight;
  m_colour = HlsToRgb(m_hue, m_saturation, *m_lightness);
  return true;
}

void ColourPickState::setBoxes(QRgb rgb) {
  // Rebuilding the colour from its three channels drops the alpha.
  m_colour = qRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
  const Hls hls = RgbToHls(rgb);
  m_hue = hls.hue;
  m_saturation = hls.saturation;
  m_lightness = hls.lightness;
  m_fieldPicked = true;
  const int x = std::clamp(platform::roundHalfEven(hls.hue * 40 + 40), 0, kHueFieldWidth - 1);
  const int s = platform::roundHalfEven(hls.saturation * 128);
  // Saturation 0 would map to row 256, so the clamp holds it at row 255.
  m_fieldPointer = QPoint(x, std::clamp(2 * (128 - s), 0, kHueFieldHeight - 1));
  m_barPointer = 1.0 - hls.lightness;
}

QString ColourPickState::fieldTag() const {
  if (!m_fieldPicked) return {};
  return QStringLiteral("h") + QString::number(m_hue) + QStringLiteral(":s") +
         QString::number(m_saturation);
}

QString ColourPickState::barTag() const {
  return m_lightness ? QString::number(*m_lightness) : QString();
}

}  // namespace vtl::photoedit
