/*
 * Routes a colour picked for a frame-style request key to the border or shadow colour of a
 * FrameStyle.
 */
#include "photoedit/frame_style.h"

namespace vtl::photoedit {

bool CarriesFrameStyle(const QString& requestKey) {
  return requestKey == QLatin1String(kColorBorderKey) || requestKey == QLatin1String(kColorShadowKey);
}

FrameStyle WithPickedColour(FrameStyle style, const QString& requestKey, QRgb picked) {
  // Alpha is dropped: qRgb rebuilds the colour fully opaque.
  const QRgb opaque = qRgb(qRed(picked), qGreen(picked), qBlue(picked));
  if (requestKey == QLatin1String(kColorBorderKey)) style.borderColour = opaque;
  if (requestKey == QLatin1String(kColorShadowKey)) style.shadowColour = opaque;
  return style;
}

}  // namespace vtl::photoedit
