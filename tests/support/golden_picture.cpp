/*
 * Compares a rendered picture with a PNG kept under the test source folder, channel by channel, or
 * overwrites that PNG with the render when VTL_UPDATE_GOLDEN is "1".
 */
#include "support/golden_picture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace vtl::test {

PictureDifference ComparePictures(const QImage& a, const QImage& b, int farChannelDifference) {
  // Different sizes or a null picture return the default PictureDifference, whose worst-case
  // values are 255, 255 and 1.
  if (a.size() != b.size() || a.isNull()) return {};
  // Converting both pictures to RGB32 lets every scanline be read as QRgb values.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  PictureDifference d{0, 0, 0};
  qint64 sum = 0, far = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int dr = std::abs(qRed(p[col]) - qRed(q[col]));
      const int dg = std::abs(qGreen(p[col]) - qGreen(q[col]));
      const int db = std::abs(qBlue(p[col]) - qBlue(q[col]));
      const int most = std::max({dr, dg, db});
      d.maxChannel = std::max(d.maxChannel, most);
      sum += dr + dg + db;
      // A pixel counts as far when its largest channel difference exceeds the limit: with 16, (20,
      // 3, 0) counts and (16, 16, 16) does not.
      if (most > farChannelDifference) ++far;
    }
  }
  const double pixels = double(x.width()) * x.height();
  // The mean is taken over the three channels of every pixel.
  d.mean = double(sum) / (3 * pixels);
  d.farShare = double(far) / pixels;
  return d;
}

GoldenComparison CompareWithGolden(const QImage& rendered, const QString& relativePath,
                                   int farChannelDifference) {
  GoldenComparison result;
  const QString path = QStringLiteral(VTL_TEST_SOURCE_DIR "/") + relativePath;
  // In update mode, updated is set even when the save fails, error then says so, and difference
  // keeps its worst-case defaults.
  if (qEnvironmentVariable("VTL_UPDATE_GOLDEN") == QLatin1String("1")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!rendered.save(path, "PNG")) result.error = QStringLiteral("could not write ") + path;
    result.updated = true;
    return result;
  }
  const QImage golden(path);
  if (golden.isNull()) {
    result.error = QStringLiteral("missing ") + path + QStringLiteral(" (VTL_UPDATE_GOLDEN=1 writes it)");
    return result;
  }
  result.difference = ComparePictures(rendered, golden, farChannelDifference);
  return result;
}

}  // namespace vtl::test
