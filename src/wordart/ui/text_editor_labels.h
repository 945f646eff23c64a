#pragma once
// Texts and colours the text editor shows for the item's values.
#include <QColor>
#include <QString>

namespace vtl::wordart::ui {

// The opacity label: value x 100 / 255 with two decimals and "%" ("50.20%").
QString OpacityLabelText(int opacity);

// Windows colour values (red + 256 x green + 65536 x blue), as the item's
// settings keep them, and the opaque colours the controls show.
QRgb RgbOfColourValue(quint32 value);
quint32 ColourValueOfRgb(QRgb rgb);

}  // namespace vtl::wordart::ui
