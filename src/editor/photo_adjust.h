#pragma once
// The picture operations a frame's record asks for, as pure functions on
// pictures: quarter turns, mirror, flip, automatic colour levels and the
// skin-tone curve. They run on the picture already reduced to the size it is
// shown or printed at, so their cost follows the output, not the file.
#include <QImage>

#include <array>
#include <cstdint>

namespace vtl::editor {

// Turns the picture by `degrees` counter-clockwise as it is seen: a positive
// value turns it to the left, as the "rotate left" button (+90) does. The
// record's rotation "V09" is stored in this sense; handed to an imaging call
// that counts clockwise it is -V09 (-100 x V09 in hundredths of a degree).
// The record only holds quarter turns; any other angle is taken to the
// nearest one (halves to even), so the placed size always follows the file.
// Quarter turns are exact pixel moves; 0 (mod 360) returns the picture as is.
QImage RotatePhoto(const QImage& picture, int degrees);
// The quarter turns (0 to 3, counter-clockwise) that `degrees` stands for.
int QuarterTurns(int degrees);

// "V14": mirror left to right (each row reversed).
QImage MirrorPhoto(const QImage& picture);
// "V15": flip top to bottom (the rows in reverse order).
QImage FlipPhoto(const QImage& picture);

// One lookup table per colour channel: red, green, blue.
using ChannelTables = std::array<std::array<std::uint8_t, 256>, 3>;

// Clip of the automatic colour levels at each end, in tenths of a percent of
// the picture's pixels: 5 clips 0.5 % of the darkest and 0.5 % of the
// brightest values of each channel before the rest is stretched.
inline constexpr int kAutoLevelsBlackClip = 5;
inline constexpr int kAutoLevelsWhiteClip = 5;

// Automatic colour levels, each channel on its own: the channel's histogram
// gives a low level (the value at which more than blackClip/1000 of the
// pixels lie at or below it) and a high level (likewise from the top); the
// range low..high is stretched linearly onto 0..255 (gamma 1). A channel
// whose low and high levels meet is left as it is.
ChannelTables AutoColourLevelTables(const QImage& picture, int blackClip = kAutoLevelsBlackClip,
                                    int whiteClip = kAutoLevelsWhiteClip);
QImage AutoColourLevels(const QImage& picture, int blackClip = kAutoLevelsBlackClip,
                        int whiteClip = kAutoLevelsWhiteClip);

// The skin-tone curve: a smooth, monotone tone curve through (0, 0),
// (at, lift) and (255, 255), applied alike to red, green and blue. With the
// frame defaults (lift 130 at 100) it lifts the mid-dark tones where skin lies
// by up to 30 levels and keeps black and white. Built as a piecewise cubic
// Hermite curve whose slopes are chosen so that it never falls (Fritsch and
// Carlson); values are rounded and kept within 0..255.
inline constexpr int kSkinCurveLift = 130;
inline constexpr int kSkinCurveAt = 100;
std::array<std::uint8_t, 256> SkinToneCurve(int lift = kSkinCurveLift, int at = kSkinCurveAt);
QImage ApplySkinTone(const QImage& picture);

// Applies one table per channel (alpha kept); the picture comes back in a
// 32-bit format.
QImage ApplyChannelTables(const QImage& picture, const ChannelTables& tables);

}  // namespace vtl::editor
