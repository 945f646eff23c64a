/*
 * Tests the template file format against offsets worked out by hand. WriteTemplateFile output is
 * checked byte by byte and read back through the header, name, section and layer-stream readers.
 * RawTemplate builds files the writer would never produce, to check that bad magic, truncation and
 * section sizes that do not fit are refused without touching the outputs. The layout assumed
 * throughout: magic at 0, checksum at 4, a 32-byte name at 8, seven ints from 40 (version, kind,
 * four extras, frame count), two zero ints at 68 and 72, then size-prefixed preview and layer
 * sections from 76.
 */
#include "template/template_file.h"
#include "template/template_load.h"
#include "template/template_writer.h"

#include "canvas/layer_stream.h"
#include "canvas/layer_stream_signature.h"
#include "platform/code_page.h"
#include "support/test_folder.h"
#include "template_bytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace vtl::templates;
using vtl::canvas::layerStreamSignature;
using vtl::platform::toCodePage;
using vtl::test::le32;
using vtl::test::pattern;
using vtl::test::RawTemplate;
using vtl::test::TestFolder;

namespace {

// Distinct extras, partly negative, so a swapped field or a lost sign shows in byte comparisons.
// The name is stored as code-page bytes, as the writer keeps it.
TemplateHeader header(const QString& name, int frames = 3) {
  TemplateHeader h;
  h.name = toCodePage(name);
  h.version = 3;
  h.kind = 2;
  h.extra = {10, -20, 30, -40};
  h.frameCount = frames;
  return h;
}

// CRC-32 bit by bit (reflected polynomial 0xEDB88320), apart from zlib's.
std::uint32_t referenceCrc32(const QByteArray& bytes) {
  // Each bit step shifts right and applies the polynomial only when the low bit was set. 0u - (crc
  // & 1u) is either all ones or zero, which serves as a mask. The start value and the final
  // inversion are the standard CRC-32 ones.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// QByteArray::mid clamps to the bytes that exist, so a file that is too short compares as a
// shorter array instead of failing.
QByteArray stored(const QByteArray& file, qint64 offset, qint64 count) {
  return file.mid(offset, count);
}

}  // namespace

TEST(TemplateFile, WrittenTemplateHasTheStoredLayoutAndReadsBack) {
  TestFolder dir;
  const QString name = QStringLiteral("春天的花园");
  const QByteArray nameBytes = toCodePage(name);
  ASSERT_EQ(nameBytes.size(), 10);  // two bytes per character in GB18030
  const QByteArray preview = pattern(50);
  const QByteArray stream = layerStreamSignature() + pattern(30);
  const QString path = dir.path("spring.tpt");
  ASSERT_TRUE(WriteTemplateFile(path, header(name), preview, stream));

  const QByteArray file = dir.read("spring.tpt");
  // 84 bytes of header and size fields (68 of header, 8 zero bytes, two 4-byte sizes), plus 50
  // preview bytes, plus a 43-byte layer section made of a 13-byte signature and 30 pattern bytes.
  // The preview therefore sits at 80..130, the layers size at 130 and the layers at 134.
  EXPECT_EQ(file.size(), 84 + 50 + 43);
  EXPECT_EQ(stored(file, 0, 4), QByteArray("TPLT"));
  // The checksum is CRC-32 of everything from offset 44 on. It leaves out the magic, the checksum
  // itself, the name and the version at 40.
  EXPECT_EQ(stored(file, 4, 4), le32(static_cast<int>(referenceCrc32(file.mid(44)))));
  // Ten code-page bytes are padded with 22 spaces to fill the 32-byte field.
  EXPECT_EQ(stored(file, 8, 32), nameBytes + QByteArray(22, ' '));
  EXPECT_EQ(stored(file, 40, 28),
            le32(3) + le32(2) + le32(10) + le32(-20) + le32(30) + le32(-40) + le32(3));
  EXPECT_EQ(stored(file, 68, 12), le32(0) + le32(0) + le32(50));
  EXPECT_EQ(stored(file, 130, 4), le32(43));
  // On disk the layer section starts with a fixed 13-byte signature in place of the
  // layerStreamSignature() the stream began with. ReadTemplateLayerStream below puts the original
  // back.
  EXPECT_EQ(stored(file, 134, 13), QByteArray("VANTORELTEMPL"));

  TemplateHeader read;
  ASSERT_TRUE(ReadTemplateHeader(path, read));
  TemplateHeader expected = header(name);
  // The header keeps the whole padded 32-byte field, and only ReadTemplateName trims it.
  expected.name = nameBytes + QByteArray(22, ' ');
  EXPECT_EQ(read, expected);
  EXPECT_EQ(ReadTemplateVersion(path), 3);
  EXPECT_EQ(ReadTemplateName(path), name);

  QByteArray bytes;
  ASSERT_TRUE(ReadTemplateSection(path, "PRE", bytes));
  EXPECT_EQ(bytes, preview);
  ASSERT_TRUE(ReadTemplateLayerStream(path, bytes));
  EXPECT_EQ(bytes, stream);
}

TEST(TemplateFile, NameFieldHoldsThirtyTwoCodePageBytes) {
  TestFolder dir;
  const QString path = dir.path("n.tpt");
  const QString sixteen = QString(16, QChar(0x82b1));  // 花, two bytes each
  // Sixteen two-byte characters fill the 32-byte field exactly.
  ASSERT_TRUE(WriteTemplateFile(path, header(sixteen), "p", "s"));
  EXPECT_EQ(ReadTemplateName(path), sixteen);

  const QString mixed = QStringLiteral("A😀 B");  // the emoji takes four bytes
  // 1 + 4 + 1 + 1 bytes: "A", the emoji, the space and "B".
  ASSERT_EQ(toCodePage(mixed).size(), 7);
  ASSERT_TRUE(WriteTemplateFile(path, header(mixed), "p", "s"));
  EXPECT_EQ(ReadTemplateName(path), mixed);

  const QByteArray before = dir.read("n.tpt");
  // Seventeen characters need 34 bytes, so the write fails and the existing file stays byte for
  // byte as it was.
  EXPECT_FALSE(WriteTemplateFile(path, header(sixteen + QStringLiteral("x")), "p", "s"));
  EXPECT_EQ(dir.read("n.tpt"), before);
}

TEST(TemplateFile, DisplayNameDropsTrailingBlanksAndNulsOnly) {
  TestFolder dir;
  const struct {
    QByteArray field;
    QString name;
  } cases[] = {
      {QByteArray("  Lake") + QByteArray(26, ' '), QStringLiteral("  Lake")},
      {QByteArray("Lake") + QByteArray(28, '\0'), QStringLiteral("Lake")},
      {QByteArray("Lake side") + QByteArray(3, '\0') + QByteArray(20, ' '),
       QStringLiteral("Lake side")},
      {toCodePage(QStringLiteral("湖")) + QByteArray(30, '\0'), QStringLiteral("湖")},
      {QByteArray(32, ' '), QString()},
  };
  for (const auto& c : cases) {
    RawTemplate raw;
    raw.nameField = c.field;
    const QString path = dir.write("d.tpt", raw.bytes());
    TemplateHeader h;
    ASSERT_TRUE(ReadTemplateHeader(path, h));
    // The header holds the raw field, including leading blanks and padding of any kind.
    EXPECT_EQ(h.name, c.field);
    // Leading blanks stay, a trailing run of NULs and spaces mixed is dropped, and an all-blank
    // field gives an empty name.
    EXPECT_EQ(ReadTemplateName(path), c.name);
  }
}

TEST(TemplateFile, OnlyStreamsLongerThanThirteenBytesAreLoadable) {
  TestFolder dir;
  const QByteArray ownStart = "abcdefghijklmnop";
  for (const int length : {1, 12, 13, 14, 16}) {
    SCOPED_TRACE(length);
    const QByteArray stream = ownStart.left(length);
    const QString path = dir.path("l.tpt");
    ASSERT_TRUE(WriteTemplateFile(path, header("x"), "p", stream));

    QByteArray section, loaded("kept");
    ASSERT_TRUE(ReadTemplateSection(path, "LYR", section));
    const bool loadable = ReadTemplateLayerStream(path, loaded);
    // Streams of 13 bytes or fewer are stored unchanged and cannot be loaded. Longer ones have
    // their first 13 bytes replaced by the fixed signature. Example with length 14: the section is
    // the signature plus "n", and the loaded stream is layerStreamSignature() plus "n".
    if (length > 13) {
      EXPECT_EQ(section, QByteArray("VANTORELTEMPL") + stream.mid(13));
      EXPECT_TRUE(loadable);
      EXPECT_EQ(loaded, layerStreamSignature() + stream.mid(13));
    } else {
      EXPECT_EQ(section, stream);
      EXPECT_FALSE(loadable);
      // A refused load leaves the output as it was.
      EXPECT_EQ(loaded, QByteArray("kept"));
    }
  }
}

TEST(TemplateFile, AnyStoredSignatureIsReplacedOnLoading) {
  TestFolder dir;
  RawTemplate raw;
  // Thirteen arbitrary bytes in front of the data: the loader never checks what signature was
  // stored, it only replaces it.
  raw.layers = QByteArray(13, '\xEE') + "layer data";
  const QString path = dir.write("any.tpt", raw.bytes());
  QByteArray bytes;
  ASSERT_TRUE(ReadTemplateLayerStream(path, bytes));
  EXPECT_EQ(bytes, layerStreamSignature() + "layer data");
}

TEST(TemplateFile, SectionNamesAreCaseInsensitiveAndEmptySectionsAbsent) {
  TestFolder dir;
  RawTemplate raw;
  const QString path = dir.write("s.tpt", raw.bytes());
  for (const char* name : {"PRE", "pre", "Pre"}) {
    QByteArray bytes;
    EXPECT_TRUE(ReadTemplateSection(path, name, bytes)) << name;
    EXPECT_EQ(bytes, raw.preview);
  }
  for (const char* name : {"LYR", "lyr"}) {
    QByteArray bytes;
    EXPECT_TRUE(ReadTemplateSection(path, name, bytes)) << name;
    EXPECT_EQ(bytes, raw.layers);
  }
  // Only the names PRE and LYR are known, in any case. A longer name beginning with PRE, an empty
  // name and other names are all refused.
  for (const char* name : {"THUMB", "", "PREV"}) {
    QByteArray bytes;
    EXPECT_FALSE(ReadTemplateSection(path, name, bytes)) << name;
  }

  // Without a preview the layers section starts at offset 84.
  raw.preview.clear();
  // With an empty preview the stored preview size is 0 at 76, the layers size sits at 80 and the
  // layers begin at 84.
  const QString noPreview = dir.write("np.tpt", raw.bytes());
  EXPECT_EQ(dir.read("np.tpt").mid(84), raw.layers);
  QByteArray bytes("kept");
  // An empty preview counts as absent: the read fails, and it neither fills the array nor creates
  // the target file.
  EXPECT_FALSE(ReadTemplateSection(noPreview, "PRE", bytes));
  EXPECT_FALSE(ReadTemplateSection(noPreview, "PRE", bytes, dir.path("pre.bin")));
  EXPECT_EQ(bytes, QByteArray("kept"));
  EXPECT_FALSE(QFile::exists(dir.path("pre.bin")));
  ASSERT_TRUE(ReadTemplateSection(noPreview, "LYR", bytes));
  EXPECT_EQ(bytes, raw.layers);

  raw.layers.clear();
  const QString noLayers = dir.write("nl.tpt", raw.bytes());
  EXPECT_FALSE(ReadTemplateSection(noLayers, "LYR", bytes));
  // Without layers both layer reads are refused, while the header still reads.
  EXPECT_FALSE(ReadTemplateLayerStream(noLayers, bytes));
  EXPECT_EQ(ReadTemplateVersion(noLayers), 3);
}

TEST(TemplateFile, SectionsAreAppendedToATargetBlockByBlock) {
  TestFolder dir;
  // Sizes straddle 32768 and 65536: one short of, exactly on, and one past each boundary.
  for (const int size : {1, 32767, 32768, 65536, 65537}) {
    SCOPED_TRACE(size);
    RawTemplate raw;
    raw.preview = pattern(size);
    // The shifted pattern makes preview and layer bytes differ at equal positions, so a section
    // copied from the wrong place shows.
    raw.layers = pattern(size + 3).mid(3);
    const QString path = dir.write("big.tpt", raw.bytes());
    const QByteArray existing = "existing\n";
    dir.write("pre.bin", existing);
    QByteArray bytes("untouched");
    // With a target path the section is appended after what the file already holds, and the
    // in-memory output is not written.
    ASSERT_TRUE(ReadTemplateSection(path, "PRE", bytes, dir.path("pre.bin")));
    ASSERT_TRUE(ReadTemplateSection(path, "lyr", bytes, dir.path("pre.bin")));
    EXPECT_EQ(bytes, QByteArray("untouched"));
    EXPECT_EQ(dir.read("pre.bin"), existing + raw.preview + raw.layers);
  }
}

TEST(TemplateFile, FilesThatAreNotTemplates) {
  TestFolder dir;
  const QByteArray valid = RawTemplate().bytes();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"TPL and a NUL", QByteArray("TPL\0", 4) + valid.mid(4)},
      {"TPL and another letter", QByteArray("TPLX") + valid.mid(4)},
      {"lower-case magic", QByteArray("tplt") + valid.mid(4)},
      {"empty file", QByteArray()},
      {"header cut short", valid.left(67)},
  };
  // For every case the version reads as -1, the name as empty, the header stays as it was and both
  // sections are refused. The magic must be exactly "TPLT" in upper case, and 67 bytes is one
  // short of the 68-byte header.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.write("x.tpt", c.bytes);
    EXPECT_EQ(ReadTemplateVersion(path), -1);
    EXPECT_EQ(ReadTemplateName(path), QString());
    TemplateHeader h = header("kept");
    EXPECT_FALSE(ReadTemplateHeader(path, h));
    EXPECT_EQ(h, header("kept"));
    QByteArray bytes;
    EXPECT_FALSE(ReadTemplateSection(path, "PRE", bytes));
    EXPECT_FALSE(ReadTemplateSection(path, "LYR", bytes));
  }
  // A missing file is treated the same as a file that is not a template.
  EXPECT_EQ(ReadTemplateVersion(dir.path("missing.tpt")), -1);
  EXPECT_EQ(ReadTemplateName(dir.path("missing.tpt")), QString());
  QByteArray bytes;
  EXPECT_FALSE(ReadTemplateSection(dir.path("missing.tpt"), "PRE", bytes));
}

TEST(TemplateFile, SizesThatDoNotFitTheFileAreRefused) {
  TestFolder dir;
  const struct {
    const char* name;
    std::optional<int> previewSize;
    std::optional<int> layersSize;
    bool preview;
    bool layers;
  } cases[] = {
      {"negative preview size", -1, {}, false, false},
      {"smallest preview size", INT_MIN, {}, false, false},
      {"largest preview size", INT_MAX, {}, false, false},
      {"preview one byte beyond the file", 13 + 4 + 20 + 1, {}, false, false},
      {"preview covering the layers size", 13 + 2, {}, true, false},
      {"negative layers size", {}, -5, true, false},
      {"layers one byte beyond the file", {}, 21, true, false},
      {"largest layers size", {}, INT_MAX, true, false},
      {"shorter layers size leaves trailing bytes", {}, 19, true, true},
  };
  // RawTemplate's preview is 13 bytes and its layers 20, so the file is 117 bytes: the preview at
  // 80..93, the layers size at 93 and the layers at 97..117. A preview size of 38 would end at
  // 118. A size of 15 ends at 95, inside the layers size, so the layers size is read from the
  // wrong bytes and refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawTemplate raw;
    raw.previewSize = c.previewSize;
    raw.layersSize = c.layersSize;
    const QString path = dir.write("b.tpt", raw.bytes());
    EXPECT_EQ(ReadTemplateVersion(path), 3);  // the header itself is sound
    QByteArray bytes("kept");
    EXPECT_EQ(ReadTemplateSection(path, "PRE", bytes), c.preview);
    if (!c.preview) {
      EXPECT_EQ(bytes, QByteArray("kept"));
    }
    bytes = "kept";
    EXPECT_EQ(ReadTemplateSection(path, "LYR", bytes), c.layers);
    EXPECT_EQ(ReadTemplateLayerStream(path, bytes), c.layers);
    if (!c.layers) {
      EXPECT_EQ(bytes, QByteArray("kept"));
    }
    dir.write("t.bin", "old");
    // A refused layer section must not append anything to the target file either.
    EXPECT_EQ(ReadTemplateSection(path, "LYR", bytes, dir.path("t.bin")), c.layers);
    if (!c.layers) {
      EXPECT_EQ(dir.read("t.bin"), QByteArray("old"));
    }
  }
}

TEST(TemplateFile, EveryTruncationOfAValidFileIsHandled) {
  TestFolder dir;
  RawTemplate raw;
  const QByteArray full = raw.bytes();
  // The preview ends at 80 + 13 = 93. PRE is readable from that length on, while the layers need
  // all 117 bytes.
  const qsizetype previewEnd = 80 + raw.preview.size();
  for (qsizetype length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    const QString path = dir.write("cut.tpt", full.left(length));
    // 68 bytes hold the whole fixed header, so the version reads from that length on.
    EXPECT_EQ(ReadTemplateVersion(path), length >= 68 ? 3 : -1);
    QByteArray bytes;
    EXPECT_EQ(ReadTemplateSection(path, "PRE", bytes), length >= previewEnd);
    EXPECT_EQ(ReadTemplateSection(path, "LYR", bytes), length == full.size());
    EXPECT_EQ(ReadTemplateLayerStream(path, bytes), length == full.size());
    EXPECT_EQ(ReadTemplateSection(path, "LYR", bytes, dir.path("never.bin")),
              length == full.size());
  }
}

TEST(TemplateFile, ChecksumCoversEverythingFromOffset44) {
  TestFolder dir;
  const QString path = dir.path("c.tpt");
  ASSERT_TRUE(WriteTemplateFile(path, header(QStringLiteral("c")), pattern(3000),
                                layerStreamSignature() + pattern(70000)));
  QByteArray file = dir.read("c.tpt");
  // The 3000-byte preview and a stream of over 70000 bytes make the checksummed range far longer
  // than in the first test.
  EXPECT_EQ(TemplateChecksum(file), referenceCrc32(file.mid(44)));
  EXPECT_EQ(stored(file, 4, 4), le32(static_cast<int>(TemplateChecksum(file))));
  // A byte changed behind offset 44 changes it; the name field (before 44) does not.
  QByteArray damaged = file;
  // Flips the lowest bit of the last layer byte, which lies inside the checksummed range.
  damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x01);
  EXPECT_NE(TemplateChecksum(damaged), TemplateChecksum(file));
  QByteArray renamed = file;
  // Offset 8 lies in the name field, outside the checksummed range.
  renamed[8] = 'X';
  EXPECT_EQ(TemplateChecksum(renamed), TemplateChecksum(file));
  // A four-byte file has nothing from offset 44 on, and the expected 0 matches CRC-32 of no bytes.
  EXPECT_EQ(TemplateChecksum(QByteArray("TPLT")), 0u);
}

TEST(TemplateFile, OlderFilesWithoutChecksumStillReadAndLoad) {
  TestFolder dir;
  const QString path = dir.path("old.tpt");
  vtl::canvas::LayeredImage image;
  image.newBlankImage(40, 30);
  const QByteArray stream = vtl::canvas::encodeLayerStream(image);
  ASSERT_TRUE(WriteTemplateFile(path, header(QStringLiteral("old")), "p", stream));
  QByteArray file = dir.read("old.tpt");
  file.replace(4, 4, le32(0));  // as written before the checksum was stored
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The block closes the QFile so that everything is written before the readers open the path.
    ASSERT_EQ(out.write(file), file.size());
  }
  TemplateHeader read;
  EXPECT_TRUE(ReadTemplateHeader(path, read));
  QByteArray bytes;
  EXPECT_TRUE(ReadTemplateLayerStream(path, bytes));
  EXPECT_EQ(bytes, stream);
  // The full load, decoding the layers, also accepts a stored checksum of zero.
  const LoadedTemplate loaded = LoadTemplate(path);
  EXPECT_EQ(loaded.state, TemplateLoadState::Loaded);
  EXPECT_TRUE(loaded.layers.has_value());
}
