/*
 * Tests DescribeAlbumFile, which reads an album container and reports as JSON its layout (magic,
 * sizes, offsets, trailing bytes), the document text and the record parsed from it. On failure it
 * returns nothing and puts the first problem it finds in the error text. A document that does not
 * parse is still reported, with documentError in place of the record.
 */
#include "album/album_file_inspect.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "platform/code_page.h"
#include "support/test_folder.h"

using namespace vtl::album;
using vtl::test::le32;
using vtl::test::TestFolder;

TEST(AlbumFileInspect, DescribesLayoutDocumentAndRecord) {
  TestFolder folder;
  AlbumRecord record;
  record.Name = QStringLiteral("产品");
  record.PhotoCount = 30;
  record.RealWidth = 20.5f;
  record.Pages = {{QStringLiteral("page\\1.pag"), {}, QStringLiteral("L"), QStringLiteral("R"),
                   QStringLiteral("OK")}};
  record.PageCount = 1;
  QString document = BuildAlbumInfoXml(record);
  // BuildAlbumInfoXml writes no AlbumID, so one is spliced in to show that the record reports it.
  document.replace(QStringLiteral("</AlbumInfo>"), QStringLiteral("<AlbumID>1234</AlbumID></AlbumInfo>"));
  const QString path = folder.path(QStringLiteral("1234.abm"));
  ASSERT_TRUE(SaveAlbumFileFromParts(path, folder.write(QStringLiteral("t"), "12345"), document));
  // The stored document size counts code-page bytes, not characters.
  const qint64 x = vtl::platform::toCodePage(document).size();

  QString error;
  const auto described = DescribeAlbumFile(path, &error);
  ASSERT_TRUE(described) << error.toStdString();
  const QJsonObject& d = *described;
  EXPECT_EQ(d[QStringLiteral("magic")].toString(), QStringLiteral("ABUM"));
  EXPECT_EQ(d[QStringLiteral("thumbnailSize")].toInteger(), 5);
  // The 4 magic bytes, 4 size bytes and 5 thumbnail bytes put the document size field at 13 and
  // the document at 13 + 4 = 17.
  EXPECT_EQ(d[QStringLiteral("documentSizeOffset")].toInteger(), 13);
  EXPECT_EQ(d[QStringLiteral("documentOffset")].toInteger(), 17);
  EXPECT_EQ(d[QStringLiteral("documentSize")].toInteger(), x);
  EXPECT_EQ(d[QStringLiteral("fileSize")].toInteger(), 17 + x);
  EXPECT_EQ(d[QStringLiteral("trailingBytes")].toInteger(), 0);
  EXPECT_EQ(d[QStringLiteral("document")].toString(), document);
  const QJsonObject fields = d[QStringLiteral("record")].toObject();
  EXPECT_EQ(fields[QStringLiteral("Name")].toString(), record.Name);
  EXPECT_EQ(fields[QStringLiteral("PhotoCount")].toInt(), 30);
  EXPECT_EQ(fields[QStringLiteral("RealWidth")].toDouble(), 20.5);
  EXPECT_EQ(fields[QStringLiteral("AlbumID")].toString(), QStringLiteral("1234"));
  const QJsonArray pages = fields[QStringLiteral("Pages")].toArray();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].toObject()[QStringLiteral("TemplateRight")].toString(), QStringLiteral("R"));
}

TEST(AlbumFileInspect, ExplainsWhyAFileIsNoContainer) {
  TestFolder folder;
  // The checks follow file order: magic, thumbnail size, thumbnail bytes, document size, document
  // bytes. Offsets count from the file's start, for example 4 + 4 + 2 = 10 after a two-byte
  // thumbnail.
  const struct {
    QByteArray file;
    const char* error;
  } cases[] = {
      {"ABUN" + le32(0) + le32(0), "not an album file"},
      {"AB", "not an album file"},
      {"ABUM\x01", "truncated: no thumbnail size at offset 4"},
      {"ABUM" + le32(-2) + le32(0), "negative thumbnail size -2"},
      {"ABUM" + le32(50) + QByteArray(10, 'p'), "truncated: thumbnail size 50 exceeds the 10 bytes left"},
      {"ABUM" + le32(2) + "pp", "truncated: no document size at offset 10"},
      {"ABUM" + le32(0) + le32(900) + QByteArray(20, 'x'),
       "truncated: document size 900 exceeds the 20 bytes left"},
      {"ABUM" + le32(0) + le32(-7), "negative document size -7"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(DescribeAlbumFile(folder.write(QStringLiteral("f"), c.file), &error)) << c.error;
    EXPECT_EQ(error, QString::fromLatin1(c.error));
  }
  QString error;
  // A file that cannot be opened fails with some error text.
  EXPECT_FALSE(DescribeAlbumFile(folder.path(QStringLiteral("missing")), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(AlbumFileInspect, ADocumentThatDoesNotParseIsStillShown) {
  TestFolder folder;
  // The document size 5 covers only "<a><b", so "tail" makes the 4 trailing bytes.
  const QString path =
      folder.write(QStringLiteral("f"), "ABUM" + le32(0) + le32(5) + "<a><b" + "tail");
  // The error pointer may be null.
  const auto described = DescribeAlbumFile(path, nullptr);
  ASSERT_TRUE(described);
  EXPECT_EQ((*described)[QStringLiteral("document")].toString(), QStringLiteral("<a><b"));
  EXPECT_EQ((*described)[QStringLiteral("trailingBytes")].toInteger(), 4);
  EXPECT_TRUE(described->contains(QStringLiteral("documentError")));
  EXPECT_FALSE(described->contains(QStringLiteral("record")));
}
