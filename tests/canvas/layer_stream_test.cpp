/*
 * Checks that encodeLayerStream and decodeLayerStream round-trip a layered image: names, geometry,
 * transparency and drawing objects come back exactly, pictures with alpha come back pixel for
 * pixel, and opaque pictures come back within JPEG loss. A picture still matching the bytes it was
 * decoded from is written back with those bytes. One test rebuilds the whole expected stream from
 * the layer records, so it fixes the field order. The decoder tests then corrupt a minimal
 * background-only stream at known field offsets and expect every damaged, truncated or
 * out-of-range stream to be refused with an error text.
 */
#include "canvas/layer_stream.h"

#include "canvas/layer_picture_codec.h"

#include "canvas/layer_stream_signature.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "support/test_folder.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace vtl::canvas;
using vtl::test::le32;

namespace {

// A smooth, photo-like opaque picture.
QImage photo(int width, int height) {
  // RGB32 has no alpha channel, so the encoder is expected to store this picture as JPEG; the
  // smooth gradients keep the JPEG error small.
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.setPixel(
          x, y, qRgb(x * 255 / width, y * 255 / height, 128 + int(100 * std::sin((x + y) / 9.0))));
    }
  }
  return picture;
}

// Every alpha from fully transparent to opaque, with colours that only
// straight-alpha storage keeps apart.
QImage translucent(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Alpha rises with the pixel's row-major index, from 0 at the first pixel to 255 at the
      // last: for a 40 by 30 picture the last index is 1199, and 1199 * 255 / 1199 gives 255.
      picture.setPixel(x, y,
                       qRgba((x * 37) & 255, (y * 11) & 255, (x ^ y) & 255,
                             (x + y * width) * 255 / (width * height - 1)));
    }
  }
  return picture;
}

// The name mixes CRLF and bare LF line ends, an escaped ampersand and non-Latin text, so the round
// trip proves names are stored byte for byte and never parsed as XML.
const QString kXmlName = QStringLiteral(
    "<Values>\r\n  <V02>1</V02>\r\n  <V20>FILE=海边的日落 2024.jpg</V20>\n"
    "  <V21>家人 &amp; 朋友</V21>\n  <V30>Arial</V30>\n</Values>");

LayeredImage sample(QSize pictureSize = QSize(40, 30)) {
  LayeredImage image;
  // The background is 128 by 48, so it also gets an opaque picture and becomes layer 0 ahead of
  // the three layers added below.
  image.newBlankImage(2 * 64, 48);
  image.setBackgroundColor(QStringLiteral("10,20,30"));

  Layer frame;  // a frame record in the middle layer's name, photo scaled into its box
  frame.name = kXmlName;
  frame.left = -12;
  frame.top = 5;
  frame.width = 90;
  frame.height = 70;
  // The picture is smaller than the layer's 90 by 70 box and the box sits partly left of the
  // canvas, so a layer's rectangle and its picture size are stored separately.
  frame.picture = photo(pictureSize.width(), pictureSize.height());
  image.addLayer(frame);

  Layer text;
  text.name = QStringLiteral("文字");
  text.left = 64;
  text.top = 0;
  text.width = pictureSize.width();
  text.height = pictureSize.height();
  text.transparency = 128;
  text.picture = translucent(pictureSize.width(), pictureSize.height());
  image.addLayer(text);

  Layer empty;
  empty.left = 3;
  empty.top = 4;
  empty.width = 0;
  // Zero width, hidden, fully transparent and without a picture, so the encoder has to write a
  // layer that has no picture data.
  empty.height = 7;
  empty.visible = false;
  empty.transparency = 0;
  image.addLayer(empty);

  const int margin = image.createObject(QStringLiteral("Margin"));
  image.setObjectProperty(margin, QStringLiteral("KIND"), QStringLiteral("2"));
  image.setObjectProperty(margin, QStringLiteral("PENCOLOR"), QStringLiteral("200,200,200"));
  image.setObjectProperty(margin, QStringLiteral("VISIBLE"), QStringLiteral("0"));
  const int info = image.createObject(QStringLiteral("PageInfo0"));
  image.setObjectProperty(info, QStringLiteral("TEXT"),
                          QStringLiteral("空白页面，请从右侧模板列表拖入模板或从照片列表拖入照片"));
  // An empty value is still a property, so the object round trip covers a zero-length value.
  image.setObjectProperty(info, QStringLiteral("FONTUNDERLINE"), QString());
  // An object that holds only the NAME property set by createObject.
  image.createObject(QStringLiteral("Empty"));
  return image;
}

Layer layerWith(const QImage& picture) {
  Layer layer;
  layer.picture = picture;
  return layer;
}

double meanAbsoluteError(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  }
  // The mean difference per colour channel on the 0 to 255 scale; both pictures are converted to
  // RGB32 first, so alpha is ignored and the two must be the same size.
  return sum / (3.0 * x.width() * x.height());
}

std::optional<LayeredImage> decode(const QByteArray& stream) {
  QString error;
  auto image = decodeLayerStream(stream, &error);
  if (!image) {
    // A refusal with an empty error text fails the calling test here, so every decoder refusal
    // must carry a reason.
    EXPECT_FALSE(error.isEmpty()) << "a refusal always says why";
  }
  return image;
}

// Offsets in the stream of an image that has only a background layer with an
// empty name (see docs/formats.md).
enum Offset {
  // The signature fills bytes 0 to 12, so the version starts at 13; every later field is 4 bytes,
  // and the empty name adds none, so left is at 29, the unnamed top at 33, width at 37, and the
  // picture data at 69.
  kVersion = 13,
  kColour = 17,
  kLayerCount = 21,
  kNameLength = 25,
  kLeft = 29,
  kWidth = 37,
  kHeight = 41,
  kVisible = 45,
  kTransparency = 49,
  kEncoding = 53,
  kPictureWidth = 57,
  kPictureHeight = 61,
  kDataLength = 65,
  kData = 69,
};

// From newBlankImage, the only layer has a 16 by 8 JPEG background picture and an empty name,
// which is what the offsets above assume.
QByteArray backgroundOnlyStream() {
  LayeredImage image;
  image.newBlankImage(16, 8);
  return encodeLayerStream(image);
}

QByteArray patched(QByteArray stream, int at, int value) {
  // Overwrites the 4-byte field at the given offset with the new value encoded by le32, leaving
  // the stream's length unchanged.
  stream.replace(at, 4, le32(value));
  return stream;
}

}  // namespace

TEST(LayerStream, RoundTripKeepsNamesGeometryAndObjectsExactly) {
  const LayeredImage original = sample();
  const QByteArray stream = encodeLayerStream(original);
  ASSERT_FALSE(stream.isEmpty());
  const auto decoded = decode(stream);
  ASSERT_TRUE(decoded);

  EXPECT_EQ(decoded->width(), 128);
  EXPECT_EQ(decoded->height(), 48);
  EXPECT_EQ(decoded->backgroundColorText(), QStringLiteral("10,20,30"));
  ASSERT_EQ(decoded->layerCount(), original.layerCount());
  for (int i = 0; i < original.layerCount(); ++i) {
    const Layer& a = original.layer(i);
    const Layer& b = decoded->layer(i);
    EXPECT_EQ(b.name, a.name) << "layer " << i;
    EXPECT_EQ(b.rect(), a.rect()) << "layer " << i;
    EXPECT_EQ(b.visible, a.visible) << "layer " << i;
    EXPECT_EQ(b.transparency, a.transparency) << "layer " << i;
    EXPECT_EQ(b.picture.size(), a.picture.size()) << "layer " << i;
  }
  // Comparing the UTF-8 bytes as well catches any change to the mixed line ends that a loose
  // string comparison might hide.
  EXPECT_EQ(decoded->layer(1).name.toUtf8(), kXmlName.toUtf8());
  // The empty layer had no picture, so it decodes with a null picture rather than an empty image
  // of width zero.
  EXPECT_TRUE(decoded->layer(3).picture.isNull());
  EXPECT_EQ(decoded->objects(), original.objects());
  EXPECT_EQ(decoded->findObject(QStringLiteral("PageInfo0")), 1);
}

TEST(LayerStream, AlphaPicturesComeBackPixelExactAndOpaqueOnesWithinJpegLoss) {
  const LayeredImage original = sample();
  const auto decoded = decode(encodeLayerStream(original, 90));
  ASSERT_TRUE(decoded);

  const QImage& png = decoded->layer(2).picture;
  EXPECT_EQ(png.format(), QImage::Format_ARGB32_Premultiplied);
  // The picture with alpha comes back premultiplied, yet equal to the original converted to
  // premultiplied, so no pixel is lost.
  EXPECT_EQ(png, original.layer(2).picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));

  for (const int i : {0, 1}) {
    const QImage& jpeg = decoded->layer(i).picture;
    EXPECT_EQ(jpeg.format(), QImage::Format_RGB32);
    // Layer 0 is the background and layer 1 the photo; both are opaque, so they come back as RGB32
    // after JPEG storage at quality 90.
    EXPECT_LT(meanAbsoluteError(jpeg, original.layer(i).picture), 2.0) << "layer " << i;
  }
}

TEST(LayerStream, OpaquePicturesOfAnyFormatAreStoredAsJpegAtTheGivenQuality) {
  const QImage source = photo(96, 64);
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
        QImage::Format_RGBA8888, QImage::Format_RGB16, QImage::Format_Grayscale8}) {
    LayeredImage image;
    // A LayeredImage without newBlankImage has an empty background at index 0, so the added
    // picture is layer 1.
    image.addLayer(layerWith(source.convertToFormat(format)));
    const QByteArray high = encodeLayerStream(image, 95);
    const QByteArray low = encodeLayerStream(image, 20);
    // A smaller stream at quality 20 shows the quality argument reaches the JPEG encoder for each
    // source format, grayscale and 16-bit included.
    EXPECT_LT(low.size(), high.size()) << format;
    const auto decoded = decode(high);
    ASSERT_TRUE(decoded) << format;
    const QImage& picture = decoded->layer(1).picture;
    EXPECT_EQ(picture.format(), QImage::Format_RGB32) << format;
    EXPECT_LT(meanAbsoluteError(picture, source.convertToFormat(format)), 2.0) << format;
  }
}

TEST(LayerStream, ALoadedImageIsSavedBackByteForByteWithoutASecondJpegLoss) {
  const QByteArray stream = encodeLayerStream(sample(), 90);
  auto decoded = decode(stream);
  ASSERT_TRUE(decoded);
  // Quality 40 differs from the 90 the stream was made with, so an identical result shows the
  // stored bytes were reused, not re-encoded.
  EXPECT_EQ(encodeLayerStream(*decoded, 40), stream);

  // A changed picture is encoded afresh; its stale bytes are not used.
  decoded->layer(1).picture.fill(qRgb(255, 0, 255));
  // Filling the pictures changes them, so their stored bytes no longer match and both must be
  // encoded afresh: layer 1 comes back magenta within JPEG loss, and layer 2 fully transparent.
  decoded->layer(2).picture.fill(Qt::transparent);
  const auto changed = decode(encodeLayerStream(*decoded));
  ASSERT_TRUE(changed);
  EXPECT_LT(meanAbsoluteError(changed->layer(1).picture, decoded->layer(1).picture), 2.0);
  EXPECT_EQ(changed->layer(2).picture.pixel(3, 3), 0u);
  // The untouched background keeps the very bytes it was decoded from.
  EXPECT_EQ(changed->layer(0).stored.data, decoded->layer(0).stored.data);
}

TEST(LayerStream, TextsAreStoredAsCodePageBytesAfterTheirByteLength) {
  LayeredImage image;
  image.setLayerName(0, QStringLiteral("相册"));
  const int object = image.createObject(QStringLiteral("页"));
  image.setObjectProperty(object, QStringLiteral("TEXT"), QStringLiteral("扉页"));
  const QByteArray stream = encodeLayerStream(image);

  // The header is the signature, version 1, the colour of the default white background (each
  // channel 255, giving 0xffffff), then a count of one layer.
  QByteArray expected =
      layerStreamSignature() + le32(1) + le32(255 + 256 * 255 + 65536 * 255) + le32(1);
  // The name's length field counts code-page bytes, not characters: these two characters take 4
  // bytes.
  expected += le32(4) + vtl::platform::toCodePage(QStringLiteral("相册"));
  // Left, top, width and height of the default layer, visible as 1, transparency 255, then picture
  // encoding 0 for none, picture width and height 0 and a data length of 0.
  for (const int field : {0, 0, 0, 0, 1, 255, 0, 0, 0, 0}) expected += le32(field);
  expected += le32(1) + le32(2);  // one object, two properties
  // The NAME property that createObject adds comes first, before any property set afterwards.
  expected += le32(4) + QByteArray("NAME") + le32(2) + vtl::platform::toCodePage("页");
  expected += le32(4) + QByteArray("TEXT") + le32(4) + vtl::platform::toCodePage("扉页");
  EXPECT_EQ(stream, expected);
  EXPECT_EQ(decode(expected)->layerName(0), QStringLiteral("相册"));
}

TEST(LayerStream, EachPictureIsStoredInLayerOrderExactlyAsItsEncoderGivesIt) {
  // Pictures of every kind between one another: JPEGs, a PNG, none, and a
  // picture kept with the bytes it was decoded from.
  const auto loaded = decode(encodeLayerStream(sample(QSize(50, 40)), 90));
  ASSERT_TRUE(loaded);
  const Layer kept = loaded->layer(1);
  ASSERT_FALSE(kept.stored.data.isEmpty());
  LayeredImage image;
  image.layer(0).picture = photo(200, 120);
  image.addLayer(layerWith(photo(320, 240)));
  image.addLayer(layerWith(translucent(90, 70)));
  image.addLayer(layerWith(QImage()));
  image.addLayer(kept);
  image.addLayer(layerWith(photo(64, 300).convertToFormat(QImage::Format_RGB888)));
  image.addLayer(layerWith(photo(500, 400)));

  // The stream byte for byte: each layer's record with its picture's bytes.
  JpegCodec jpeg;
  // The expected stream is built with the same rule the encoder follows for each layer: reuse the
  // stored bytes while they still match the picture, otherwise let preparePicture choose PNG or
  // JPEG and encode at quality 80.
  QByteArray expected =
      layerStreamSignature() + le32(1) + le32(255 + 256 * 255 + 65536 * 255) + le32(image.layerCount());
  for (int i = 0; i < image.layerCount(); ++i) {
    const Layer& layer = image.layer(i);
    const QByteArray name = vtl::platform::toCodePage(layer.name);
    expected += le32(int(name.size())) + name;
    for (const int field :
         {layer.left, layer.top, layer.width, layer.height, int(layer.visible), layer.transparency}) {
      expected += le32(field);
    }
    QByteArray data;
    PictureEncoding encoding = PictureEncoding::None;
    if (layer.stored.matches(layer.picture)) {
      encoding = layer.stored.encoding;
      data = layer.stored.data;
    } else if (!layer.picture.isNull()) {
      const PreparedPicture prepared = preparePicture(layer.picture);
      encoding = prepared.encoding;
      ASSERT_TRUE(encoding == PictureEncoding::Png ? appendPng(data, prepared.image)
                                                   : jpeg.append(data, prepared.image, 80));
    }
    // A null picture gives encoding 0, a 0 by 0 size and empty data, so no data bytes follow its
    // length field.
    expected += le32(int(encoding)) + le32(layer.picture.width()) + le32(layer.picture.height());
    expected += le32(int(data.size())) + data;
  }
  // The stream ends with an object count of zero and has nothing after it.
  expected += le32(0);  // no objects

  EXPECT_EQ(encodeLayerStream(image, 80), expected);
}

TEST(LayerStream, AlphaPicturesLargerThanQtsReadLimitStillComeBack) {
  const int limit = QImageReader::allocationLimit();
  // The allocation limit is global to Qt, so it is put back before any assertion can end the test
  // early and leave later tests with a 1 MB limit; the 1024 by 1024 picture needs 4 MB at 4 bytes
  // a pixel.
  QImageReader::setAllocationLimit(1);  // megabytes; the picture needs 4
  LayeredImage image;
  image.addLayer(layerWith(translucent(1024, 1024)));
  const auto decoded = decode(encodeLayerStream(image));
  QImageReader::setAllocationLimit(limit);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->layer(1).picture.size(), QSize(1024, 1024));
}

TEST(LayerStream, PicturesLargerThanALayerMayHoldAreNotEncoded) {
  LayeredImage image;
  // The background is empty here, so the over-wide picture is layer 1, the layer the error must
  // name.
  image.addLayer(layerWith(QImage(kMaxPictureSide + 1, 1, QImage::Format_RGB32)));
  image.layer(1).picture.fill(Qt::red);
  QString error;
  // Encoding fails as a whole: the result is empty rather than a stream without that layer.
  EXPECT_TRUE(encodeLayerStream(image, 90, &error).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("layer 1"))) << error.toStdString();
}

TEST(LayerStream, OutOfRangeModelValuesAreWrittenWithinTheirRange) {
  LayeredImage image;
  Layer layer;
  layer.width = -5;
  layer.height = 3;
  layer.transparency = 999;
  image.addLayer(layer);
  const auto decoded = decode(encodeLayerStream(image));
  ASSERT_TRUE(decoded);
  // The negative width is written as 0 and the transparency of 999 as 255, so the stream decodes
  // instead of being refused for values out of range.
  EXPECT_EQ(decoded->layerRect(1), QRect(0, 0, 0, 3));
  EXPECT_EQ(decoded->layer(1).transparency, 255);
}

TEST(LayerStreamDecoder, RefusesEveryTruncation) {
  const QByteArray stream = encodeLayerStream(sample(QSize(6, 5)));
  ASSERT_TRUE(decode(stream));
  for (qsizetype length = 0; length < stream.size(); ++length) {
    // Every prefix shorter than the full stream is refused, down to the empty one, so no field may
    // be read past the end.
    EXPECT_FALSE(decodeLayerStream(stream.left(length))) << length;
  }
  // One trailing byte is also refused, so the decoder requires the object records to end exactly
  // at the end of the stream.
  EXPECT_FALSE(decode(stream + '\0')) << "a byte after the end";
}

TEST(LayerStreamDecoder, RefusesAWrongSignature) {
  const QByteArray stream = backgroundOnlyStream();
  for (int i = 0; i < kLayerStreamSignatureSize; ++i) {
    QByteArray damaged = stream;
    // Flipping bit 0x20 changes one signature byte at a time, so each of the 13 bytes is checked.
    damaged[i] = damaged[i] ^ 0x20;
    QString error;
    EXPECT_FALSE(decodeLayerStream(damaged, &error)) << i;
    EXPECT_TRUE(error.contains(QStringLiteral("signature"))) << error.toStdString();
  }
}

TEST(LayerStreamDecoder, RefusesUnknownVersionsWithAClearText) {
  const QByteArray stream = backgroundOnlyStream();
  QString error;
  EXPECT_FALSE(decodeLayerStream(patched(stream, kVersion, 2), &error));
  EXPECT_EQ(
      error,
      QStringLiteral("layered-image stream version 2 is newer than this program reads (up to 1)"));
  // Version 0 and negative versions are refused as well, not only versions newer than 1.
  EXPECT_FALSE(decode(patched(stream, kVersion, 0)));
  EXPECT_FALSE(decode(patched(stream, kVersion, -1)));
}

TEST(LayerStreamDecoder, RefusesImpossibleFieldValues) {
  const QByteArray stream = backgroundOnlyStream();
  ASSERT_TRUE(decode(stream));
  struct Case {
    const char* what;
    int at;
    int value;
  };
  // Each case breaks a single field of the background-only stream. Encoding 2 is the PNG code in a
  // slot holding JPEG bytes, and a picture width of 17 or 15 no longer matches the 16 pixels of
  // the stored data.
  const Case cases[] = {
      {"colour above 0xffffff", kColour, 0x1000000},
      {"negative colour", kColour, -1},
      {"no layers", kLayerCount, 0},
      {"negative layer count", kLayerCount, -1},
      {"huge layer count", kLayerCount, 0x7fffffff},
      {"one layer too many", kLayerCount, 2},
      {"negative name length", kNameLength, -1},
      {"name longer than the stream", kNameLength, 0x7fffffff},
      {"negative width", kWidth, -1},
      {"negative height", kHeight, -2},
      {"visibility 2", kVisible, 2},
      {"transparency 256", kTransparency, 256},
      {"negative transparency", kTransparency, -1},
      {"unknown encoding", kEncoding, 3},
      {"PNG data in a JPEG slot", kEncoding, 2},
      {"no picture but data", kEncoding, 0},
      {"picture wider than stored", kPictureWidth, 17},
      {"picture narrower than stored", kPictureWidth, 15},
      {"zero picture height", kPictureHeight, 0},
      {"picture bomb", kPictureWidth, 60000},
      {"negative data length", kDataLength, -1},
      {"data longer than the stream", kDataLength, 0x7fffffff},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decode(patched(stream, c.at, c.value))) << c.what;
  }
}

TEST(LayerStreamDecoder, RefusesDamagedPictureData) {
  LayeredImage image;
  image.newBlankImage(16, 8);
  image.addLayer(layerWith(translucent(16, 8)));
  for (QByteArray stream : {backgroundOnlyStream(), encodeLayerStream(image)}) {
    // Both streams start with the background's record and an empty name, so the offsets address
    // the background's JPEG data in each; the second stream differs only by having a layer after
    // it.
    const int length = vtl::platform::int32FromBytes(stream.constData() + kDataLength);
    // The length field is left unchanged and the data is overwritten with the letter x, so only
    // the picture decoder can find the damage.
    stream.replace(kData, length, QByteArray(length, 'x'));
    EXPECT_FALSE(decode(stream));
  }
}

TEST(LayerStreamDecoder, RefusesImpossibleObjectRecords) {
  // The background-only stream ends with a 4-byte object count of zero, so cutting it off lets
  // each case supply its own object records.
  const QByteArray head = backgroundOnlyStream().chopped(4);  // without the object count
  const QByteArray key = le32(4) + "KIND";
  const QByteArray value = le32(1) + "2";
  const QByteArray name = le32(4) + "NAME" + le32(1) + "x";
  ASSERT_TRUE(decode(head + le32(1) + le32(2) + name + key + value));
  // Negative and huge counts or lengths, a value length of 2 with only one byte after it, an empty
  // key, two keys differing only in case, and a second object that never arrives.
  const QByteArray cases[] = {
      le32(-1),
      le32(0x7fffffff),
      le32(1) + le32(-1),
      le32(1) + le32(0x7fffffff),
      le32(1) + le32(1) + key + le32(-1),
      le32(1) + le32(1) + key + le32(2) + "2",
      le32(1) + le32(1) + le32(0) + value,                         // empty key
      le32(1) + le32(2) + key + value + le32(4) + "kind" + value,  // repeated key
      le32(2) + le32(1) + key + value,                             // second object missing
  };
  for (const QByteArray& tail : cases) {
    EXPECT_FALSE(decode(head + tail)) << tail.toHex().toStdString();
  }
}
