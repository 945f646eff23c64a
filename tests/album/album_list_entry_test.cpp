/*
 * Checks how an album file is turned into a list entry and how that entry is captioned. Each test
 * builds a container on disk, either through the album saver or by hand with the local helper,
 * then reads it back with ReadAlbumListEntry and compares the fields. The caption functions take
 * only the entry, so their test fills one directly. A file whose document cannot be read yields no
 * entry at all rather than a partial one.
 */
#include "album/album_list_entry.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "platform/code_page.h"
#include "support/test_folder.h"

using namespace vtl::album;
using vtl::test::le32;
using vtl::test::TestFolder;

namespace {

// Lays the container out by hand: the four-byte magic, the thumbnail's length as a little-endian
// 32-bit number and its bytes, then the document's length and bytes. The document's length is
// taken after code-page conversion, because the reader counts stored bytes, not characters.
QByteArray container(const QByteArray& thumbnail, const QString& document) {
  const QByteArray stored = vtl::platform::toCodePage(document);
  return QByteArray("ABUM") + le32(static_cast<int>(thumbnail.size())) + thumbnail +
         le32(static_cast<int>(stored.size())) + stored;
}

}  // namespace

TEST(AlbumListEntry, ReadsTheContainerOfASavedAlbum) {
  TestFolder folder;
  AlbumRecord record;
  record.Name = QStringLiteral("海边的夏天");
  record.Size = 2;
  record.PhotoCount = 36;
  record.Pages.resize(11);
  record.PageCount = 11;
  const QString thumb = folder.write(QStringLiteral("t.jpg"), "JPEGDATA");
  const QString path = folder.path(QStringLiteral("海边的夏天.alb"));
  ASSERT_TRUE(SaveAlbumFileFromParts(path, thumb, BuildAlbumInfoXml(record)));
  // The modification time is set after saving, since saving writes the file anew. The open-album
  // caption takes its time from this stamp and shows it only to the minute, so the 42 seconds are
  // dropped.
  const QDateTime stamp(QDate(2026, 3, 7), QTime(9, 5, 42));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }

  const auto entry = ReadAlbumListEntry(path);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, record.Name);
  EXPECT_EQ(entry->size, 2);
  EXPECT_EQ(entry->pageCount, 11);
  EXPECT_EQ(entry->photoCount, 36);
  EXPECT_EQ(entry->thumbnail, QByteArray("JPEGDATA"));
  // Eleven spreads give 2 × 11 − 1 = 21 numbered pages, and both captions show that figure instead
  // of the stored count.
  EXPECT_EQ(ProductListCaption(*entry), QStringLiteral("海边的夏天(21页)"));
  EXPECT_EQ(CatalogueCaption(*entry), QStringLiteral("竖册  21 页/36 张"));
  const OpenAlbumCaptionParts open = OpenAlbumCaption(*entry);
  EXPECT_EQ(open.name, record.Name);
  EXPECT_EQ(open.time, QStringLiteral("2026-03-07 09:05"));
}

TEST(AlbumListEntry, NamesMatchWithoutCaseAndOnlyBelowTheRoot) {
  TestFolder folder;
  // Tag names in mixed case still match, the text "1x" yields size 1, and a photo count nested
  // under a child element is not read.
  const QString path = folder.write(
      QStringLiteral("p.abm"),
      container({}, QStringLiteral("<AlbumInfo><ALBUMNAME>样册</ALBUMNAME><albumsize>1x</albumsize>"
                                   "<AlbumPageCount>4</AlbumPageCount>"
                                   "<TempLates><ALbumPhotoCount>9</ALbumPhotoCount></TempLates>"
                                   "</AlbumInfo>")));
  const auto entry = ReadAlbumListEntry(path);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, QStringLiteral("样册"));
  EXPECT_EQ(entry->size, 1);
  EXPECT_EQ(entry->pageCount, 4);
  EXPECT_EQ(entry->photoCount, 0);  // only a grandchild has it
  EXPECT_TRUE(entry->thumbnail.isEmpty());  // T = 0: the entry still stands
}

TEST(AlbumListEntry, FilesWithoutAReadableDocumentAreLeftOut) {
  TestFolder folder;
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"no album file", QByteArray("JUNK") + le32(0) + le32(4) + "<a/>"},
      {"empty document", QByteArray("ABUM") + le32(0) + le32(0)},
      {"document not XML", container("pic", QStringLiteral("<AlbumInfo><AlbumName>"))},
      {"document cut short", QByteArray("ABUM") + le32(3) + "pic" + le32(100) + "<a/>"},
  };
  for (const auto& c : cases) {
    const QString path = folder.write(QStringLiteral("x.alb"), c.file);
    EXPECT_FALSE(ReadAlbumListEntry(path)) << c.what;
  }
  // A path with no file behaves like a damaged one and gives no entry.
  EXPECT_FALSE(ReadAlbumListEntry(folder.path(QStringLiteral("missing.alb"))));
}

TEST(AlbumListEntry, Captions) {
  const struct {
    const char* name;
    int size;
    int pages;
    int photos;
    const char* product;
    const char* catalogue;
  } cases[] = {
      {"旅行", 0, 10, 40, "旅行(19页)", "横册  19 页/40 张"},
      {"Baby", 1, 1, 0, "Baby(1页)", "方册  1 页/0 张"},
      {"", 2, 0, 5, "(0页)", "竖册  0 页/5 张"},
      {"X", 3, 2, 1, "X(3页)", "3 页/1 张"},
      {"Y", -1, 2, 1, "Y(3页)", "3 页/1 张"},
  };
  // Sizes 0, 1 and 2 each put their own leading word in the catalogue caption. Sizes 3 and −1 have
  // none, so that caption starts with the page count. An empty name still gets the bracketed
  // count, and zero spreads give zero pages rather than −1.
  for (const auto& c : cases) {
    AlbumListEntry entry;
    entry.name = QString::fromUtf8(c.name);
    entry.size = c.size;
    entry.pageCount = c.pages;
    entry.photoCount = c.photos;
    EXPECT_EQ(ProductListCaption(entry), QString::fromUtf8(c.product));
    EXPECT_EQ(CatalogueCaption(entry), QString::fromUtf8(c.catalogue));
  }
  // An entry whose time was never set gives an empty time text, not a formatted default.
  AlbumListEntry unknownTime;
  unknownTime.name = QStringLiteral("n");
  EXPECT_EQ(OpenAlbumCaption(unknownTime).time, QString());
}
