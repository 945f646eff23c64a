/*
 * Checks the resource container: a four-byte magic, a fixed-width identifier padded with blanks,
 * three signed 32-bit values, a 32-bit payload size and then the payload. Header and payload are
 * read separately. The header needs only the first 4 + 32 + 12 = 48 bytes, while the payload also
 * needs its size to fit the bytes after it. The payload reader either fills a byte array or, given
 * a target path, appends to that file instead. On failure it leaves both the array and the target
 * alone. DescribeResourceFile reports the same fields as JSON, or a one-line error.
 */
#include "album/container_inspect.h"
#include "album/resource_file.h"
#include "platform/code_page.h"
#include "support/test_folder.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace vtl::album;
using vtl::test::le32;
using vtl::test::TestFolder;

namespace {

// Bytes that differ from block to block, so a misplaced block shows.
QByteArray pattern(int size) {
  QByteArray out(size, Qt::Uninitialized);
  // The i × 131 term repeats every 256 bytes. The (i >> 15) × 7 term shifts it once every 32768
  // bytes, so blocks at different 32 KiB offsets also differ: byte 0 is 0, while byte 32768 is 7.
  for (int i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + (i >> 15) * 7) & 0xff);
  return out;
}

QByteArray identifierField(const QByteArray& text) {
  // Pads the text with blanks to the full identifier width, as the container stores it.
  return text + QByteArray(kResourceIdentifierSize - text.size(), ' ');
}

// A container as the authoring side stores it; `storedSize` overrides S.
QByteArray container(const QByteArray& payload, std::optional<int> storedSize = std::nullopt,
                     const QByteArray& identifier = identifierField("FLOWER-BORDER-07")) {
  // The values 11, −22 and 33 make sign and order visible in the header. storedSize replaces the
  // true payload length when a test needs a size that does not match the payload.
  return QByteArray("MRES") + identifier + le32(11) + le32(-22) + le32(33) +
         le32(storedSize.value_or(static_cast<int>(payload.size()))) + payload;
}

}  // namespace

TEST(ResourceFile, HeaderAndPayloadAreReadAsStored) {
  TestFolder dir;
  const QByteArray payload = pattern(300);
  const QString path = dir.write("deco.MRS", container(payload));

  ResourceHeader header;
  ASSERT_TRUE(ReadResourceHeader(path, header));
  EXPECT_EQ(header.identifier, identifierField("FLOWER-BORDER-07"));
  // identifierText decodes the whole field and keeps the trailing blanks.
  EXPECT_EQ(header.identifierText(), QStringLiteral("FLOWER-BORDER-07").leftJustified(32, ' '));
  EXPECT_EQ(header.value1, 11);
  EXPECT_EQ(header.value2, -22);
  EXPECT_EQ(header.value3, 33);

  QByteArray bytes;
  ASSERT_TRUE(ReadResourcePayload(path, bytes));
  EXPECT_EQ(bytes, payload);
}

TEST(ResourceFile, ChineseIdentifierIsDecodedWithItsBlanks) {
  TestFolder dir;
  const QByteArray name = vtl::platform::toCodePage(QStringLiteral("花边"));
  // Two characters take four bytes in the code page, so the 32-byte field holds 28 blanks after
  // them. Decoding gives the 2 characters plus those 28 blanks.
  ASSERT_EQ(name.size(), 4);
  const QString path = dir.write("a.mrs", container("x", std::nullopt, identifierField(name)));
  ResourceHeader header;
  ASSERT_TRUE(ReadResourceHeader(path, header));
  EXPECT_EQ(header.identifierText(), QStringLiteral("花边") + QString(28, QLatin1Char(' ')));
}

TEST(ResourceFile, EmptyPayloadHasAHeaderButNoPayload) {
  TestFolder dir;
  const QString path = dir.write("empty.MRS", container({}));
  ResourceHeader header;
  EXPECT_TRUE(ReadResourceHeader(path, header));
  QByteArray bytes("kept");
  // A zero payload size counts as no payload. Both forms of the read fail, the array keeps its
  // bytes and no target file is created.
  EXPECT_FALSE(ReadResourcePayload(path, bytes));
  EXPECT_FALSE(ReadResourcePayload(path, bytes, dir.path("out.png")));
  EXPECT_EQ(bytes, QByteArray("kept"));
  EXPECT_FALSE(QFile::exists(dir.path("out.png")));
}

TEST(ResourceFile, NotAContainerLeavesTheHeaderAsItWas) {
  TestFolder dir;
  const QByteArray valid = container("payload");
  // The magic is compared byte for byte, so lower case fails. A 47-byte file is one short of the
  // 48 bytes the header needs.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"wrong magic", QByteArray("MREX") + valid.mid(4)},
      {"lower-case magic", QByteArray("mres") + valid.mid(4)},
      {"empty file", QByteArray()},
      {"header cut short", valid.left(47)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.write("bad.MRS", c.bytes);
    // Sentinel values show that a failed read writes nothing into the header.
    ResourceHeader header{QByteArray("sentinel"), 1, 2, 3};
    EXPECT_FALSE(ReadResourceHeader(path, header));
    EXPECT_EQ(header.identifier, QByteArray("sentinel"));
    EXPECT_EQ(header.value1 + header.value2 + header.value3, 6);
    QByteArray bytes;
    EXPECT_FALSE(ReadResourcePayload(path, bytes));
  }
  ResourceHeader header;
  EXPECT_FALSE(ReadResourceHeader(dir.path("missing.MRS"), header));
  QByteArray bytes;
  EXPECT_FALSE(ReadResourcePayload(dir.path("missing.MRS"), bytes));
}

TEST(ResourceFile, PayloadSizesThatDoNotFitTheFileAreRefused) {
  TestFolder dir;
  const QByteArray payload = pattern(100);
  // Negative sizes and sizes past the 100 bytes on disk are refused, INT_MIN and INT_MAX included.
  // A size of 99 reads the first 99 bytes and leaves one trailing byte unread.
  const struct {
    int storedSize;
    bool readable;
  } cases[] = {{-1, false}, {INT_MIN, false}, {101, false}, {INT_MAX, false},
               {100, true}, {99, true}};  // a shorter payload leaves trailing bytes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedSize);
    const QString path = dir.write("r.MRS", container(payload, c.storedSize));
    QByteArray bytes("kept");
    EXPECT_EQ(ReadResourcePayload(path, bytes), c.readable);
    EXPECT_EQ(bytes, c.readable ? payload.left(c.storedSize) : QByteArray("kept"));

    const QString target = dir.write("target.bin", "old");
    // With a target, the payload is added after the file's existing "old" bytes. A refused read
    // leaves the target as it was.
    EXPECT_EQ(ReadResourcePayload(path, bytes, target), c.readable);
    EXPECT_EQ(dir.read("target.bin"),
              c.readable ? QByteArray("old") + payload.left(c.storedSize) : QByteArray("old"));
  }
}

TEST(ResourceFile, PayloadIsAppendedToTheTargetBlockByBlock) {
  TestFolder dir;
  // The sizes sit at and around 32768 and 65536, where the pattern's second term changes, so a
  // block copied twice or out of place would not match. When a target is given, the byte array
  // passed in stays untouched.
  for (const int size : {1, 32767, 32768, 65536, 65537}) {
    SCOPED_TRACE(size);
    const QByteArray payload = pattern(size);
    const QString path = dir.write("big.MRS", container(payload));
    const QByteArray existing = "existing content\n";
    const QString target = dir.write("copy.bin", existing);
    QByteArray bytes("untouched");
    ASSERT_TRUE(ReadResourcePayload(path, bytes, target));
    EXPECT_EQ(bytes, QByteArray("untouched"));
    EXPECT_EQ(dir.read("copy.bin"), existing + payload);
  }
  // A missing target is created.
  const QString path = dir.write("small.MRS", container("abc"));
  QByteArray bytes;
  ASSERT_TRUE(ReadResourcePayload(path, bytes, dir.path("new.bin")));
  EXPECT_EQ(dir.read("new.bin"), QByteArray("abc"));
}

TEST(ResourceFile, EveryTruncationIsRefusedWithoutHarm) {
  TestFolder dir;
  const QByteArray full = container(pattern(40));
  // Every proper prefix of the 52 + 40 = 92-byte file is tried. From 48 bytes on, the header
  // reads, but the payload never does, the target is never created and the description always
  // fails with a message.
  for (qsizetype length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    const QString path = dir.write("cut.MRS", full.left(length));
    ResourceHeader header;
    EXPECT_EQ(ReadResourceHeader(path, header), length >= kResourcePayloadSizeOffset);
    QByteArray bytes;
    EXPECT_FALSE(ReadResourcePayload(path, bytes));
    EXPECT_FALSE(ReadResourcePayload(path, bytes, dir.path("never.bin")));
    EXPECT_FALSE(QFile::exists(dir.path("never.bin")));
    QString error;
    EXPECT_FALSE(DescribeResourceFile(path, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(ResourceFile, FileNamesAreRecognisedByTheirExtension) {
  // A name counts as a resource file when it ends in ".mrs" in any case, even with nothing before
  // the dot. A longer extension, a trailing suffix or a missing dot does not count.
  const struct {
    const char* path;
    bool resource;
  } cases[] = {
      {"deco.MRS", true},      {"deco.mrs", true},   {"/a/b/Deco.Mrs", true},
      {".mrs", true},          {"deco.MRES", false}, {"decoMRES", false},
      {"deco.MRS.bak", false}, {"decoMRS", false},   {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsResourceFileName(QString::fromUtf8(c.path)), c.resource) << c.path;
  }
}

TEST(ResourceFileInspect, DescribesEveryFieldAndWhereThePayloadLies) {
  TestFolder dir;
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pattern(20);
  const QString path = dir.write("p.MRS", container(png) + "tail");
  QString error;
  const auto description = DescribeResourceFile(path, &error);
  ASSERT_TRUE(description.has_value()) << error.toStdString();
  const QJsonObject& d = *description;
  EXPECT_EQ(d["magic"].toString(), "MRES");
  // The file holds 52 header bytes, a 28-byte payload (8 signature bytes plus 20 pattern bytes)
  // and the 4-byte tail appended after the payload.
  EXPECT_EQ(d["fileSize"].toInteger(), 52 + 28 + 4);
  EXPECT_EQ(d["identifier"].toString(), QStringLiteral("FLOWER-BORDER-07").leftJustified(32));
  EXPECT_EQ(d["value1"].toInt(), 11);
  EXPECT_EQ(d["value2"].toInt(), -22);
  EXPECT_EQ(d["value3"].toInt(), 33);
  const QJsonObject payload = d["payload"].toObject();
  // The size field sits at 4 + 32 + 3 × 4 = 48, with the payload right after it at 52. Bytes past
  // the payload are counted as trailing rather than refused.
  EXPECT_EQ(payload["sizeOffset"].toInteger(), 48);
  EXPECT_EQ(payload["offset"].toInteger(), 52);
  EXPECT_EQ(payload["size"].toInteger(), 28);
  EXPECT_EQ(payload["kind"].toString(), "PNG");
  EXPECT_EQ(d["trailingBytes"].toInteger(), 4);
}

TEST(ResourceFileInspect, DamageIsNamedInOneLine) {
  TestFolder dir;
  // The messages follow from the layout. A file cut to 50 bytes has the 48-byte header but only 2
  // of the 4 size bytes. A 120-byte payload leaves 120 bytes after the size field, fewer than the
  // claimed 5000. A zero magic byte is shown escaped.
  const struct {
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {QByteArray("MRE\0", 4) + pattern(60), "not a resource container (magic \"MRE\\x00\")"},
      {QByteArray(), "not a resource container (empty file)"},
      {container(pattern(10)).left(40), "truncated: the header needs 48 bytes, the file has 40"},
      {container(pattern(10)).left(50),
       "truncated: no payload size at offset 48 (the file has 50 bytes)"},
      {container(pattern(120), 5000), "truncated: payload size 5000 exceeds the 120 bytes left"},
      {container(pattern(10), -7), "payload size -7 is negative"},
  };
  for (const auto& c : cases) {
    const QString path = dir.write("d.MRS", c.bytes);
    QString error;
    EXPECT_FALSE(DescribeResourceFile(path, &error).has_value());
    EXPECT_EQ(error, QString::fromUtf8(c.error));
  }
  QString error;
  EXPECT_FALSE(DescribeResourceFile(dir.path("none.MRS"), &error).has_value());
  // A path that cannot be read gives an error starting with "cannot read", and only that prefix is
  // checked.
  EXPECT_TRUE(error.startsWith("cannot read"));
}
