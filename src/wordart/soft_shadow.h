#pragma once
// The soft shadow of a text item: its mask blurred and drawn in the shadow
// colour beneath the text, moved down and right by the shadow width.
#include <QImage>

namespace vtl::wordart {

// A Gaussian-like blur (three box blurs) of a grey-scale mask; `radius` 0
// gives the mask as it is.
QImage BlurredMask(const QImage& mask, int radius);

// The shadow of `mask` (Format_Grayscale8, white where the text is) as a
// premultiplied ARGB picture of the mask's size: the blurred mask as alpha,
// in `colour` (ARGB; its alpha is ignored).
QImage ShadowOfMask(const QImage& mask, int radius, QRgb colour);

}  // namespace vtl::wordart
