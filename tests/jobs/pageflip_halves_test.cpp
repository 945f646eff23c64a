#include "jobs/pageflip_halves.h"

#include "support/album_fixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <turbojpeg.h>

namespace vtl::jobs {
namespace {

// Decodes with box upsampling of the colour planes: a lossless cut on an
// iMCU boundary then gives exactly the pixels of the same columns of the
// whole picture (smooth upsampling may differ in the one column at a cut).
QImage decodeExact(const QByteArray& jpeg) {
  tjhandle handle = tjInitDecompress();
  int w = 0, h = 0, sub = 0, cs = 0;
  QImage image;
  const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
  if (tjDecompressHeader3(handle, bytes, jpeg.size(), &w, &h, &sub, &cs) == 0) {
    image = QImage(w, h, QImage::Format_RGB32);
    if (tjDecompress2(handle, bytes, jpeg.size(), image.bits(), w, image.bytesPerLine(), h,
                      TJPF_BGRA, TJFLAG_FASTUPSAMPLE | TJFLAG_ACCURATEDCT) != 0) {
      image = QImage();
    }
  }
  tjDestroy(handle);
  return image;
}

QByteArray jpegWith(const QImage& image, int subsampling) {
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  tjCompress2(handle, rgb.constBits(), rgb.width(), rgb.bytesPerLine(), rgb.height(), TJPF_BGRX,
              &out, &size, subsampling, 90, 0);
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  tjFree(out);
  tjDestroy(handle);
  return bytes;
}

int maxDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1000;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return worst;
}

TEST(SplitSpreadPreview, CutsOnAnMcuBoundaryLosslesslyAndElseEncodesTheRightHalfOnce) {
  struct Case {
    int width;
    int subsampling;
    bool rightLossless;
  };
  // 4:2:0 and 4:2:2 have 16-pixel MCU columns, 4:4:4 and grey 8-pixel ones.
  for (const Case& c : {Case{1024, TJSAMP_420, true}, Case{1000, TJSAMP_420, false},
                        Case{1008, TJSAMP_444, true}, Case{1008, TJSAMP_420, false},
                        Case{1000, TJSAMP_444, false}, Case{1000, TJSAMP_422, false},
                        Case{1008, TJSAMP_GRAY, true}, Case{1001, TJSAMP_420, false},
                        Case{1001, TJSAMP_444, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << " subsampling " << c.subsampling);
    const QImage spread = test::GradientImage(QSize(c.width, 120));
    const QByteArray jpeg = jpegWith(spread, c.subsampling);
    const auto halves = SplitSpreadPreview(jpeg);
    ASSERT_TRUE(halves.has_value());
    const int half = c.width / 2;
    EXPECT_EQ(halves->size, QSize(half, 120));
    EXPECT_TRUE(halves->leftLossless);
    EXPECT_EQ(halves->rightLossless, c.rightLossless);

    const QImage whole = decodeExact(jpeg);
    const QImage left = decodeExact(halves->left);
    const QImage right = decodeExact(halves->right);
    ASSERT_EQ(left.size(), QSize(half, 120));
    ASSERT_EQ(right.size(), QSize(half, 120));
    // The left page is always the same pixels; for an odd width the right
    // page ends at the outer edge and the middle column is the one left out.
    EXPECT_EQ(maxDifference(left, whole.copy(0, 0, half, 120)), 0);
    const QImage wholeRight = whole.copy(c.width - half, 0, half, 120);
    if (c.rightLossless) {
      EXPECT_EQ(maxDifference(right, wholeRight), 0);
    } else {
      // Encoded once more at quality 90: close, not equal.
      EXPECT_LE(maxDifference(right, wholeRight), 24);
    }
  }
}

TEST(SplitSpreadPreview, RefusesWhatIsNotACleanJpegOfTwoPixelsOrMore) {
  const QByteArray good = test::JpegBytes(test::GradientImage(QSize(640, 200)));
  for (const QByteArray& bad :
       {QByteArray(), QByteArray("not a picture"), good.left(good.size() / 2),
        test::JpegBytes(test::GradientImage(QSize(1, 50)))}) {
    EXPECT_FALSE(SplitSpreadPreview(bad).has_value()) << bad.size();
  }
  // Entropy data damaged in the middle of the right half.
  QByteArray damaged = good;
  for (qsizetype i = good.size() * 3 / 4; i < good.size() * 3 / 4 + 64; ++i) damaged[i] = '\xff';
  EXPECT_FALSE(SplitSpreadPreview(damaged).has_value());
}

TEST(BlankPagePicture, IsAWhitePageOfTheSize) {
  const QImage page = QImage::fromData(BlankPagePicture(QSize(300, 200)), "JPEG");
  ASSERT_EQ(page.size(), QSize(300, 200));
  EXPECT_EQ(maxDifference(page, test::SolidImage(QSize(300, 200), Qt::white)), 0);
  EXPECT_TRUE(BlankPagePicture(QSize()).isEmpty());
}

}  // namespace
}  // namespace vtl::jobs
