/*
 * Turns opacity into label text and converts between colour values with red in the low byte and
 * opaque QRgb colours. For example, 0x0000FF is red.
 */
#include "wordart/ui/text_editor_labels.h"

namespace vtl::wordart::ui {

QString OpacityLabelText(int opacity) {
  return QString::number(opacity * 100.0 / 255.0, 'f', 2) + QLatin1Char('%');
}

QRgb RgbOfColourValue(quint32 value) { return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

quint32 ColourValueOfRgb(QRgb rgb) {
  return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

}  // namespace vtl::wordart::ui
