#pragma once
// Golden pictures: small PNGs kept beside the tests that a render is compared
// with. VTL_UPDATE_GOLDEN=1 writes the render over the kept picture instead.
#include <QImage>
#include <QString>

namespace vtl::test {

// Per channel of every pixel: the largest difference, the mean difference,
// and the share of pixels where some channel differs by more than a limit.
struct PictureDifference {
  int maxChannel = 255;
  double mean = 255;
  double farShare = 1;
};

// Pictures of different sizes differ as much as they can.
PictureDifference ComparePictures(const QImage& a, const QImage& b, int farChannelDifference);

struct GoldenComparison {
  bool updated = false;  // the render was written; nothing was compared
  QString error;         // the kept picture is missing, or the update could not be written
  PictureDifference difference;
};

// `relativePath` is below tests/ of the source tree, e.g. "canvas/golden/a.png".
GoldenComparison CompareWithGolden(const QImage& rendered, const QString& relativePath,
                                   int farChannelDifference = 16);

}  // namespace vtl::test
