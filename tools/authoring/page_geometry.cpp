#include "authoring/page_geometry.h"

#include "editor/page_guides.h"
#include "platform/rounding.h"

#include <algorithm>

namespace vtl::authoring {

std::optional<PageGeometry> PageGeometryOf(int sizeClass) {
  static constexpr double kSizes[kSizeClassCount][2] = {{301, 221}, {296, 296}, {221, 301}};
  if (sizeClass < 0 || sizeClass >= kSizeClassCount) return std::nullopt;
  PageGeometry page;
  page.sizeClass = sizeClass;
  page.widthMm = kSizes[sizeClass][0];
  page.heightMm = kSizes[sizeClass][1];
  page.pixelWidth = platform::roundHalfEven(page.widthMm * page.res / 25.4);
  page.pixelHeight = platform::roundHalfEven(page.heightMm * page.res / 25.4);
  page.displayScale = std::min(static_cast<double>(page.pixelHeight) / kWorkSize,
                               static_cast<double>(page.pixelWidth) / kWorkSize);
  page.canvasWidth = platform::roundHalfEven(page.pixelWidth / page.displayScale);
  page.canvasHeight = platform::roundHalfEven(page.pixelHeight / page.displayScale);
  return page;
}

std::optional<int> SizeClassOfWord(const QString& word) {
  if (word == QLatin1String("landscape")) return 0;
  if (word == QLatin1String("square")) return 1;
  if (word == QLatin1String("portrait")) return 2;
  return std::nullopt;
}

SafeMargins SafeMarginsOf(const PageGeometry& page) {
  const editor::GuideBands bands = editor::GuideBandsOf(page.res, page.displayScale);
  // The trim band is drawn as an outline inset by m = round(b / 2 - 2) with a
  // pen b wide; its inner edge is taken at m + b, clear of the pen wherever
  // it is centred.
  const int inset = platform::roundHalfEven(bands.b / 2.0 - 2);
  const double mmPerCanvasPixel = page.displayScale * 25.4 / page.res;
  return {bands.c * mmPerCanvasPixel, (inset + bands.b) * mmPerCanvasPixel};
}

}  // namespace vtl::authoring
