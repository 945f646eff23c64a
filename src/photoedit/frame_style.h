#pragma once
// The part of a frame's style that the colour picker writes: the colours of
// the frame border and of the frame shadow. The page editor keeps no style
// record of its own yet; this is the least a caller needs to hand one to the
// picker and get it back.
#include <QRgb>
#include <QString>

namespace vtl::photoedit {

// Request keys of the picker that carry a frame style.
inline constexpr char kColorBorderKey[] = "COLORBORDER";
inline constexpr char kColorShadowKey[] = "COLORSHADOW";

struct FrameStyle {
  QRgb borderColour = qRgb(0, 0, 0);
  QRgb shadowColour = qRgb(0, 0, 0);

  bool operator==(const FrameStyle&) const = default;
};

// True for the keys that carry a frame style.
bool CarriesFrameStyle(const QString& requestKey);

// The style with the colour picked for `requestKey` put in its place; any
// other key leaves the style as it is.
FrameStyle WithPickedColour(FrameStyle style, const QString& requestKey, QRgb picked);

}  // namespace vtl::photoedit
