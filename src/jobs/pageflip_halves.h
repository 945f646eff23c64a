#pragma once
// The two pages of a spread preview, cut from its JPEG. A cut that starts on
// an iMCU column boundary is taken losslessly (the DCT blocks are copied, no
// new loss); the left page always starts at x 0. Both crops come from one
// read of the coefficients. A right page whose start is off the boundary is
// decoded from a lossless crop that starts at the boundary before it, and
// encoded once.
//
// For width w both pages are w/2 (integer division) wide: the left one from
// x 0, the right one from x w - w/2. For an odd w the middle column, the fold
// between the pages, is the one left out, so the pages keep the same size
// and neither loses its outer edge.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace vtl::jobs {

// The page pictures' quality where one has to be encoded (as the spread export).
inline constexpr int kPageflipJpegQuality = 90;

struct SpreadHalves {
  QByteArray left, right;  // complete JPEG files
  QSize size;              // of each half
  bool leftLossless = false;
  bool rightLossless = false;
};

// Both halves, or nothing when `jpeg` is not a JPEG that decodes cleanly
// (damaged, truncated), or is narrower than two pixels.
std::optional<SpreadHalves> SplitSpreadPreview(const QByteArray& jpeg);

// The x where the right half starts for a spread `width` wide.
inline int RightHalfStart(int width) { return width - width / 2; }

// A white page of `size` as a JPEG (empty on failure).
QByteArray BlankPagePicture(QSize size);

}  // namespace vtl::jobs
