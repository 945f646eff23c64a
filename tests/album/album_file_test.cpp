/*
 * Tests the album container. SaveAlbumFileFromParts writes magic ABUM, a 32-bit little-endian
 * thumbnail size, the thumbnail file's bytes, a document size and the document in code-page bytes.
 * IsAlbumFile checks the magic, and ReadAlbumPart returns the THUMB or XML part, either into its
 * outputs or appended to a target file. The tests cover round trips, missing inputs, replaced
 * files, large parts and every truncated or damaged header.
 */
#include "album/album_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include "platform/code_page.h"
#include "support/test_folder.h"

using namespace vtl::album;
using vtl::test::le32;
using vtl::test::TestFolder;

namespace {

// The expected bytes of a container holding these two parts, built without using the code under
// test.
QByteArray container(const QByteArray& thumbnail, const QByteArray& document) {
  return QByteArray("ABUM") + le32(static_cast<int>(thumbnail.size())) + thumbnail +
         le32(static_cast<int>(document.size())) + document;
}

struct Parts {
  bool thumbOk = false;
  QByteArray thumb;
  bool xmlOk = false;
  QString xml;
};

// The THUMB result is taken from bytes and the XML result from text; the other output of each call
// is scratch.
Parts readParts(const QString& path) {
  Parts parts;
  QString unusedText;
  QByteArray unusedBytes;
  parts.thumbOk = ReadAlbumPart(path, QStringLiteral("THUMB"), parts.thumb, unusedText);
  parts.xmlOk = ReadAlbumPart(path, QStringLiteral("XML"), unusedBytes, parts.xml);
  return parts;
}

// The Chinese characters make the code-page size differ from the character count.
const QString kDocument = QStringLiteral("<AlbumInfo><AlbumName>我的相册 2026</AlbumName></AlbumInfo>");

}  // namespace

TEST(AlbumFile, WritesTheLayoutAndReadsBothPartsBack) {
  TestFolder folder;
  // The explicit length 18 keeps the embedded NUL byte, where a C string would stop.
  const QByteArray thumbnail("\xFF\xD8 jpeg \x00 bytes \xFF\xD9", 18);
  const QString thumbFile = folder.write(QStringLiteral("thumb.jpg"), thumbnail);
  // Neither folder exists yet; saving creates them.
  const QString path = folder.path(QStringLiteral("deep/er/我的相册.alb"));

  ASSERT_TRUE(SaveAlbumFileFromParts(path, thumbFile, kDocument));
  const QByteArray stored = vtl::platform::toCodePage(kDocument);
  // X counts code-page bytes: two per Chinese character, not one per character.
  EXPECT_EQ(stored.size(), kDocument.size() + 4);
  EXPECT_EQ(folder.read(QStringLiteral("deep/er/我的相册.alb")), container(thumbnail, stored));

  EXPECT_TRUE(IsAlbumFile(path));
  const Parts parts = readParts(path);
  EXPECT_TRUE(parts.thumbOk);
  EXPECT_EQ(parts.thumb, thumbnail);
  EXPECT_TRUE(parts.xmlOk);
  EXPECT_EQ(parts.xml, kDocument);

  // Part names are compared upper-cased; "XML" also hands out the stored bytes.
  QByteArray bytes;
  QString text;
  EXPECT_TRUE(ReadAlbumPart(path, QStringLiteral("xml"), bytes, text));
  EXPECT_EQ(bytes, stored);
  EXPECT_TRUE(ReadAlbumPart(path, QStringLiteral("Thumb"), bytes, text));
  EXPECT_EQ(bytes, thumbnail);
  // An unknown part name fails.
  EXPECT_FALSE(ReadAlbumPart(path, QStringLiteral("PRE"), bytes, text));
}

TEST(AlbumFile, MissingThumbnailWritesSizeZeroAndOnlyTheDocumentReads) {
  TestFolder folder;
  const QString path = folder.path(QStringLiteral("a.abm"));
  // A thumbnail path that does not exist still saves, with a thumbnail size of 0.
  ASSERT_TRUE(SaveAlbumFileFromParts(path, folder.path(QStringLiteral("none.jpg")), kDocument));
  EXPECT_EQ(folder.read(QStringLiteral("a.abm")),
            container({}, vtl::platform::toCodePage(kDocument)));
  const Parts parts = readParts(path);
  // A zero-size thumbnail does not read as a part.
  EXPECT_FALSE(parts.thumbOk);
  EXPECT_TRUE(parts.xmlOk);
  EXPECT_EQ(parts.xml, kDocument);
}

TEST(AlbumFile, SavingReplacesTheWholeFileOrLeavesItAlone) {
  TestFolder folder;
  // A longer existing file is replaced whole: none of its 5000 bytes remain.
  const QString path = folder.write(QStringLiteral("a.alb"), QByteArray(5000, 'x'));
  ASSERT_TRUE(SaveAlbumFileFromParts(path, QString(), QStringLiteral("<a/>")));
  EXPECT_EQ(folder.read(QStringLiteral("a.alb")), container({}, "<a/>"));

  // A folder in the way of the target, a file in the way of its folder.
  folder.write(QStringLiteral("blocker"), "file");
  // The parent is a plain file, so no folder can be made for the target.
  EXPECT_FALSE(SaveAlbumFileFromParts(folder.path(QStringLiteral("blocker/x.alb")), QString(),
                                      QStringLiteral("<a/>")));
  QFile::remove(path);
  // The target itself is now a folder.
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_FALSE(SaveAlbumFileFromParts(path, QString(), QStringLiteral("<a/>")));
  // An empty path fails too.
  EXPECT_FALSE(SaveAlbumFileFromParts(QString(), QString(), QStringLiteral("<a/>")));
}

TEST(AlbumFile, PartsAppendToATargetFileInBlocks) {
  TestFolder folder;
  // 65536 bytes: two full 32768-byte blocks and an empty remainder.
  QByteArray document("<AlbumInfo>");
  // 11 bytes of opening tag, 65513 bytes of fill and 12 bytes of closing tag make exactly 65536.
  document += QByteArray(65536 - document.size() - 12, 'n');
  document += "</AlbumInfo>";
  ASSERT_EQ(document.size(), 65536);
  const QByteArray thumbnail(40000, 't');
  const QString path = folder.write(QStringLiteral("a.alb"), container(thumbnail, document));
  // The target already holds HEAD, which must stay in front of the appended part.
  const QString target = folder.write(QStringLiteral("out.bin"), "HEAD");

  QByteArray bytes("untouched");
  QString text = QStringLiteral("untouched");
  ASSERT_TRUE(ReadAlbumPart(path, QStringLiteral("XML"), bytes, text, target));
  EXPECT_EQ(folder.read(QStringLiteral("out.bin")), QByteArray("HEAD") + document);
  // With a target file, the outputs are left as they were.
  EXPECT_EQ(bytes, QByteArray("untouched"));
  EXPECT_EQ(text, QStringLiteral("untouched"));

  const QString fresh = folder.path(QStringLiteral("thumb.jpg"));
  // A target that does not exist is created.
  ASSERT_TRUE(ReadAlbumPart(path, QStringLiteral("THUMB"), bytes, text, fresh));
  EXPECT_EQ(folder.read(QStringLiteral("thumb.jpg")), thumbnail);
}

TEST(AlbumFile, EveryTruncationIsRefusedWithoutTouchingTheTarget) {
  TestFolder folder;
  const QByteArray thumbnail("PIC");
  const QByteArray document("<a>x</a>");
  const QByteArray whole = container(thumbnail, document);
  // Magic 4, size field 4 and the 3 thumbnail bytes: the thumbnail reads from length 11 on, before
  // any document size is present.
  const qsizetype thumbEnd = 8 + thumbnail.size();
  for (qsizetype length = 0; length <= whole.size(); ++length) {
    const QString path = folder.write(QStringLiteral("t.alb"), whole.left(length));
    const QString target = folder.path(QStringLiteral("out.bin"));
    QFile::remove(target);
    QByteArray bytes;
    QString text;
    // Only the 4-byte magic is needed for a file to count as an album file.
    EXPECT_EQ(IsAlbumFile(path), length >= 4) << length;
    EXPECT_EQ(ReadAlbumPart(path, QStringLiteral("THUMB"), bytes, text), length >= thumbEnd)
        << length;
    EXPECT_EQ(ReadAlbumPart(path, QStringLiteral("XML"), bytes, text), length == whole.size())
        << length;
    EXPECT_EQ(ReadAlbumPart(path, QStringLiteral("XML"), bytes, text, target),
              length == whole.size())
        << length;
    // A failed read creates no target file.
    EXPECT_EQ(QFileInfo::exists(target), length == whole.size()) << length;
  }
}

TEST(AlbumFile, BadSizesAndMagicsAreRefused) {
  TestFolder folder;
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // T is the thumbnail size and X the document size. A bad X still lets the thumbnail read, but a
  // zero document is refused like a bad one. Bytes after the document are ignored, and the magic
  // is compared case-sensitively.
  const struct {
    const char* what;
    QByteArray file;
    bool thumb;
    bool xml;
  } cases[] = {
      {"negative T", "ABUM" + le32(-1) + le32(3) + "abc", false, false},
      {"T = INT_MIN", "ABUM" + le32(kMin) + le32(3) + "abc", false, false},
      {"T = INT_MAX", "ABUM" + le32(kMax) + le32(3) + "abc", false, false},
      {"negative X", "ABUM" + le32(1) + "p" + le32(-3) + "abc", true, false},
      {"X = INT_MAX", "ABUM" + le32(1) + "p" + le32(kMax) + "abc", true, false},
      {"X = 0", "ABUM" + le32(1) + "p" + le32(0), true, false},
      {"X one past the end", "ABUM" + le32(1) + "p" + le32(4) + "abc", true, false},
      {"trailing bytes ignored", "ABUM" + le32(1) + "p" + le32(3) + "abc" + "rest", true, true},
      {"lower-case magic", "abum" + le32(1) + "p" + le32(3) + "abc", false, false},
      {"other magic", "ALBM" + le32(1) + "p" + le32(3) + "abc", false, false},
  };
  for (const auto& c : cases) {
    const QString path = folder.write(QStringLiteral("c.alb"), c.file);
    QByteArray bytes;
    QString text;
    EXPECT_EQ(ReadAlbumPart(path, QStringLiteral("THUMB"), bytes, text), c.thumb) << c.what;
    EXPECT_EQ(ReadAlbumPart(path, QStringLiteral("XML"), bytes, text), c.xml) << c.what;
  }
  QByteArray bytes;
  QString text;
  EXPECT_FALSE(IsAlbumFile(folder.path(QStringLiteral("missing.alb"))));
  // The folder itself is not an album file.
  EXPECT_FALSE(IsAlbumFile(folder.path()));
  EXPECT_FALSE(ReadAlbumPart(folder.path(QStringLiteral("missing.alb")), QStringLiteral("XML"),
                             bytes, text));
}
