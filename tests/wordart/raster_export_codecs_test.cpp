// The encoders of a rasterised word art: the BMP bytes, the JPEG quality
// clamp, and a PNG that keeps straight colours at soft edges.
#include "wordart/raster_export_codecs.h"

#include "word_art_test_support.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vtl::wordart;

namespace {

// These read a little-endian integer at a byte offset into the encoded file.
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}  // namespace

// The header is 54 bytes (14 + 40), followed by 4 bytes per pixel with no row padding. The height
// is positive, so the bottom (blue) row comes first. Pixels are written as B, G, R, A with the
// premultiplied values kept: half green is 00 80 00 80. Offsets 38..50 hold the resolution and
// palette counts. An empty image gives no bytes.
TEST(RasterCodecs, BmpByteLayout) {
  // 3 x 2: top row red, half-transparent green, clear; bottom row blue.
  QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(qRgba(0, 0, 255, 255));
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 128, 0, 128));  // premultiplied
  image.setPixel(2, 0, qRgba(0, 0, 0, 0));
  const QByteArray bmp = EncodeBmp(image);
  ASSERT_EQ(bmp.size(), 54 + 3 * 2 * 4);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(u32(bmp, 2), 54u + 24u);  // file size
  EXPECT_EQ(u32(bmp, 6), 0u);         // reserved
  EXPECT_EQ(u32(bmp, 10), 54u);       // pixel offset
  EXPECT_EQ(u32(bmp, 14), 40u);       // information header size
  EXPECT_EQ(u32(bmp, 18), 3u);
  EXPECT_EQ(u32(bmp, 22), 2u);        // positive: rows bottom-up
  EXPECT_EQ(u16(bmp, 26), 1);
  EXPECT_EQ(u16(bmp, 28), 32);
  EXPECT_EQ(u32(bmp, 30), 0u);        // no compression
  EXPECT_EQ(u32(bmp, 34), 24u);
  for (int at : {38, 42, 46, 50}) EXPECT_EQ(u32(bmp, at), 0u) << at;
  const QByteArray bottomRow = QByteArray::fromHex("ff0000ff" "ff0000ff" "ff0000ff");
  const QByteArray topRow = QByteArray::fromHex("0000ffff" "00800080" "00000000");
  EXPECT_EQ(bmp.mid(54, 12).toHex(), bottomRow.toHex());
  EXPECT_EQ(bmp.mid(66, 12).toHex(), topRow.toHex());
  EXPECT_TRUE(EncodeBmp(QImage()).isEmpty());
}

// Quality is clamped to 30..100. The encoder must give the same bytes for the same input, so 10
// and 30 match while 10 and 31 differ. Every JPEG starts with FF D8.
TEST(RasterCodecs, JpegQualityIsClampedTo30Through100) {
  EXPECT_EQ(ClampJpegQuality(10), 30);
  EXPECT_EQ(ClampJpegQuality(30), 30);
  EXPECT_EQ(ClampJpegQuality(75), 75);
  EXPECT_EQ(ClampJpegQuality(120), 100);
  QImage image(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(x * 8, y * 8, (x ^ y) * 8));
  EXPECT_EQ(EncodeJpg(image, 10), EncodeJpg(image, 30));
  EXPECT_NE(EncodeJpg(image, 10), EncodeJpg(image, 31));
  EXPECT_EQ(EncodeJpg(image, 120), EncodeJpg(image, 100));
  EXPECT_NE(EncodeJpg(image, 120), EncodeJpg(image, 99));
  EXPECT_TRUE(EncodeJpg(image, 80).startsWith("\xff\xd8"));
}

// The pixel (100, 50, 0) at alpha 128 is straight 100 x 255 / 128 = 199.2 and 50 x 255 / 128 =
// 99.6. The decoded PNG must give these values within 1, so the encoder unpremultiplies rather
// than storing the premultiplied bytes.
TEST(RasterCodecs, PngKeepsStraightColourAtPartialAlpha) {
  vtl::test::EnsureGuiApplication();
  QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
  image.setPixel(0, 0, qRgba(100, 50, 0, 128));  // premultiplied: straight 199, 99, 0
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  const QByteArray png = EncodePng(image);
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(back.size(), QSize(2, 1));
  const QRgb p = back.pixel(0, 0);
  EXPECT_EQ(qAlpha(p), 128);
  EXPECT_NEAR(qRed(p), 199, 1);
  EXPECT_NEAR(qGreen(p), 99, 1);
  EXPECT_EQ(qAlpha(back.pixel(1, 0)), 0);
}
