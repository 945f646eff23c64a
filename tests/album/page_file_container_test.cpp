/*
 * Checks the page file container: a three-byte magic, a little-endian 32-bit preview size and the
 * preview, then a 32-bit layers size and the layer stream. Files are written with WritePageFile
 * and read back part by part, or built by hand with pageBytes so that the sizes can disagree with
 * the bytes that follow. Each part reports success on its own, so a preview can still be read from
 * a file whose layers are damaged, and any output argument keeps its bytes on failure.
 * DescribePageFile reports the same layout as JSON, or a one-line error.
 */
#include "album/container_inspect.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream_signature.h"
#include "support/test_folder.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>

using namespace vtl::album;
using vtl::canvas::layerStreamSignature;
using vtl::test::le32;
using vtl::test::TestFolder;

namespace {

// The preview is 4 + 9 + 2 = 15 bytes long, so in a written file the layers size sits at 7 + 15 =
// 22 and the stream starts at 26.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray("jpeg body") + "\xFF\xD9";

// The canvas signature followed by bodySize bytes, each i × 37 cut to a byte, so a shifted or
// reordered body shows up in a comparison.
QByteArray layerStream(int bodySize) {
  QByteArray body(bodySize, Qt::Uninitialized);
  for (int i = 0; i < bodySize; ++i) body[i] = static_cast<char>(i * 37);
  return layerStreamSignature() + body;
}

// A page file laid out by hand, sizes as given.
QByteArray pageBytes(int previewSize, const QByteArray& preview, int layersSize,
                     const QByteArray& layers) {
  // The sizes are written exactly as given, so a test can make them disagree with the bytes
  // actually passed.
  return QByteArray("ALB") + le32(previewSize) + preview + le32(layersSize) + layers;
}

}  // namespace

TEST(PageFile, WrittenFileHasTheStoredLayoutAndReadsBack) {
  TestFolder dir;
  const QByteArray stream = layerStream(200);
  const QString path = dir.path("1.pag");
  ASSERT_TRUE(WritePageFile(path, kJpeg, stream));

  // On write, the first 13 bytes of the stream are replaced by a fixed stored signature. On read,
  // the canvas signature is put back, so the round trip returns the original stream.
  const QByteArray expected =
      pageBytes(kJpeg.size(), kJpeg, stream.size(), QByteArray("VANTORELALBUM") + stream.mid(13));
  EXPECT_EQ(dir.read("1.pag"), expected);

  QByteArray preview, thumb, layers;
  ASSERT_TRUE(ReadPagePreview(path, preview));
  EXPECT_EQ(preview, kJpeg);
  // Asking for the thumb part returns the same bytes as the preview.
  ASSERT_TRUE(ReadPagePart(path, "thumb", thumb));
  EXPECT_EQ(thumb, kJpeg);
  ASSERT_TRUE(ReadPageLayerStream(path, layers));
  EXPECT_EQ(layers, stream);
}

TEST(PageFile, OnlyStreamsLongerThanThirteenBytesCarryTheStoredSignature) {
  TestFolder dir;
  const QByteArray ownStart = "abcdefghijklmnop";  // not the canvas signature
  // Lengths around 13 show where the swap starts. A stream of up to 13 bytes is stored and read
  // unchanged. From 14 bytes on, the first 13 are replaced on write and come back as the canvas
  // signature on read, even though these streams never carried it.
  for (const int length : {0, 1, 12, 13, 14, 16}) {
    SCOPED_TRACE(length);
    const QByteArray stream = ownStart.left(length);
    const QString path = dir.path("s.pag");
    ASSERT_TRUE(WritePageFile(path, kJpeg, stream));

    // Skips the magic, the preview size, the 15-byte preview and the layers size: 3 + 4 + 15 + 4 =
    // 26 bytes.
    const QByteArray stored = dir.read("s.pag").mid(3 + 4 + kJpeg.size() + 4);
    const QByteArray loaded = [&] {
      QByteArray bytes;
      EXPECT_TRUE(ReadPageLayerStream(path, bytes));
      return bytes;
    }();
    if (length > 13) {
      EXPECT_EQ(stored, QByteArray("VANTORELALBUM") + stream.mid(13));
      EXPECT_EQ(loaded, layerStreamSignature() + stream.mid(13));
    } else {
      EXPECT_EQ(stored, stream);
      EXPECT_EQ(loaded, stream);
    }
  }
}

TEST(PageFile, ThumbIsTheOnlyPartAndNeedsAPreview) {
  TestFolder dir;
  const QString path = dir.path("p.pag");
  ASSERT_TRUE(WritePageFile(path, kJpeg, layerStream(5)));
  // The part name is matched without regard to case. Any other name, including the empty one,
  // fails and leaves the output as it was.
  for (const char* name : {"THUMB", "thumb", "Thumb"}) {
    QByteArray bytes;
    EXPECT_TRUE(ReadPagePart(path, name, bytes)) << name;
    EXPECT_EQ(bytes, kJpeg);
  }
  for (const char* name : {"PREVIEW", "THUMBS", "", "LYR"}) {
    QByteArray bytes("kept");
    EXPECT_FALSE(ReadPagePart(path, name, bytes)) << name;
    EXPECT_EQ(bytes, QByteArray("kept"));
  }

  const QString noPreview = dir.path("none.pag");
  // With an empty preview, the thumb part is refused. The preview read still succeeds with zero
  // bytes, and the layers size then sits at 7 with the stream at 11.
  ASSERT_TRUE(WritePageFile(noPreview, {}, layerStream(5)));
  QByteArray bytes("kept");
  EXPECT_FALSE(ReadPagePart(noPreview, "THUMB", bytes));
  EXPECT_EQ(bytes, QByteArray("kept"));
  EXPECT_TRUE(ReadPagePreview(noPreview, bytes));
  EXPECT_TRUE(bytes.isEmpty());
  ASSERT_TRUE(ReadPageLayerStream(noPreview, bytes));
  EXPECT_EQ(bytes, layerStream(5));
}

TEST(PageFile, RewritingReplacesTheWholeFile) {
  TestFolder dir;
  const QString path = dir.path("r.pag");
  ASSERT_TRUE(WritePageFile(path, kJpeg + kJpeg, layerStream(500)));
  ASSERT_TRUE(WritePageFile(path, kJpeg, layerStream(3)));
  // The second write leaves 3 + 4 + 15 + 4 + 16 = 42 bytes, so nothing of the longer first file
  // remains. A folder that does not exist makes the write fail.
  EXPECT_EQ(QFile(path).size(), 3 + 4 + kJpeg.size() + 4 + 16);
  EXPECT_FALSE(WritePageFile(dir.path("no/such/folder/x.pag"), kJpeg, layerStream(3)));
}

TEST(PageFile, DamagedFilesAreRefusedAndLeaveTheOutputAlone) {
  TestFolder dir;
  const QByteArray stream = layerStream(20);
  // Each case states which parts should still read. A preview size of 17 with a 15-byte preview
  // takes in two bytes of the layers size. The preview read then succeeds, but the layers size is
  // cut short. INT_MIN and INT_MAX sizes must be refused like any other size that does not fit.
  const struct {
    const char* name;
    QByteArray bytes;
    bool preview;
    bool layers;
  } cases[] = {
      {"empty file", QByteArray(), false, false},
      {"other magic", QByteArray("ALX") + le32(1) + "x" + le32(0), false, false},
      {"magic only", QByteArray("ALB"), false, false},
      {"negative preview size", pageBytes(-1, kJpeg, stream.size(), stream), false, false},
      {"smallest preview size", pageBytes(INT_MIN, kJpeg, stream.size(), stream), false, false},
      {"preview larger than the file", pageBytes(5000, kJpeg, 0, {}), false, false},
      {"preview size reaching into the layers size", pageBytes(kJpeg.size() + 2, kJpeg, 0, {}),
       true, false},
      {"negative layers size", pageBytes(kJpeg.size(), kJpeg, -20, stream), true, false},
      {"layers larger than the file", pageBytes(kJpeg.size(), kJpeg, stream.size() + 1, stream),
       true, false},
      {"largest layers size", pageBytes(kJpeg.size(), kJpeg, INT_MAX, stream), true, false},
      {"no layers size", QByteArray("ALB") + le32(kJpeg.size()) + kJpeg, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.write("d.pag", c.bytes);
    QByteArray preview("kept"), thumb("kept"), layers("kept");
    EXPECT_EQ(ReadPagePreview(path, preview), c.preview);
    EXPECT_EQ(ReadPagePart(path, "THUMB", thumb), c.preview);
    EXPECT_EQ(ReadPageLayerStream(path, layers), c.layers);
    if (!c.preview) {
      EXPECT_EQ(preview, QByteArray("kept"));
      EXPECT_EQ(thumb, QByteArray("kept"));
    }
    if (!c.layers) {
      EXPECT_EQ(layers, QByteArray("kept"));
    }
    // The description succeeds exactly when the layer stream can be read, and a null error pointer
    // is accepted.
    EXPECT_EQ(DescribePageFile(path, nullptr).has_value(), c.layers);
  }
  QByteArray bytes;
  EXPECT_FALSE(ReadPagePreview(dir.path("missing.pag"), bytes));
  EXPECT_FALSE(ReadPageLayerStream(dir.path("missing.pag"), bytes));
}

TEST(PageFile, EveryTruncationOfAValidFileIsHandled) {
  TestFolder dir;
  const QString source = dir.path("full.pag");
  ASSERT_TRUE(WritePageFile(source, kJpeg, layerStream(10)));
  const QByteArray full = dir.read("full.pag");
  // The preview ends after 7 + 15 = 22 bytes, so any cut of at least 22 bytes still yields it. The
  // layers need the whole file.
  const qsizetype previewEnd = 7 + kJpeg.size();
  for (qsizetype length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    const QString path = dir.write("cut.pag", full.left(length));
    QByteArray bytes;
    EXPECT_EQ(ReadPagePreview(path, bytes), length >= previewEnd);
    EXPECT_EQ(ReadPagePart(path, "THUMB", bytes), length >= previewEnd);
    EXPECT_EQ(ReadPageLayerStream(path, bytes), length == full.size());
    EXPECT_EQ(DescribePageFile(path, nullptr).has_value(), length == full.size());
  }
}

TEST(PageFileInspect, DescribesBothSectionsAndTheStoredSignature) {
  TestFolder dir;
  const QString path = dir.path("i.pag");
  ASSERT_TRUE(WritePageFile(path, kJpeg, layerStream(7)));
  QString error;
  const auto description = DescribePageFile(path, &error);
  ASSERT_TRUE(description.has_value()) << error.toStdString();
  const QJsonObject& d = *description;
  EXPECT_EQ(d["magic"].toString(), "ALB");
  const QJsonObject preview = d["preview"].toObject();
  // The offsets follow from the layout: preview at 7, layers size at 7 + 15 = 22, stream at 26.
  // The stream's 20 bytes are the 13-byte signature plus a 7-byte body.
  EXPECT_EQ(preview["offset"].toInteger(), 7);
  EXPECT_EQ(preview["size"].toInteger(), kJpeg.size());
  EXPECT_EQ(preview["kind"].toString(), "JPEG");
  const QJsonObject layers = d["layers"].toObject();
  EXPECT_EQ(layers["sizeOffset"].toInteger(), 7 + kJpeg.size());
  EXPECT_EQ(layers["offset"].toInteger(), 11 + kJpeg.size());
  EXPECT_EQ(layers["size"].toInteger(), 20);
  EXPECT_EQ(layers["storedSignature"].toString(), "VANTORELALBUM");
  EXPECT_TRUE(layers["signatureReplaced"].toBool());
  EXPECT_EQ(d["trailingBytes"].toInteger(), 0);
}

TEST(PageFileInspect, DamageIsNamedInOneLine) {
  TestFolder dir;
  // The expected messages follow from the sizes. A file of 3 + 4 + 116 + 4 = 127 bytes leaves 120
  // bytes after the preview size. A 2-byte preview ends at offset 9, where the layers size would
  // start. An unprintable magic byte is shown as an escape.
  const struct {
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {QByteArray("AL\x01", 3) + le32(0) + le32(0), "not a page file (magic \"AL\\x01\")"},
      {QByteArray("AL"), "not a page file (magic \"AL\")"},
      {pageBytes(5000, QByteArray(116, 'p'), 0, {}),
       "truncated: preview size 5000 exceeds the 120 bytes left"},
      {pageBytes(2, "pp", -3, {}), "layers size -3 is negative"},
      {QByteArray("ALB") + le32(2) + "pp",
       "truncated: no layers size at offset 9 (the file has 9 bytes)"},
  };
  for (const auto& c : cases) {
    const QString path = dir.write("d.pag", c.bytes);
    QString error;
    EXPECT_FALSE(DescribePageFile(path, &error).has_value());
    EXPECT_EQ(error, QString::fromUtf8(c.error));
  }
}
