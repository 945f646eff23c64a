/*
 * Checks that SaveAlbumFile writes an album file whose XML part equals BuildAlbumInfoXml of the
 * session record and whose THUMB part is a JPEG thumbnail of the front cover. It also checks that
 * an album with no spreads gets no THUMB part, and that a failed write returns false, leaves no
 * file and shows one error prompt. The fixture points the application folder and the prompter at
 * test doubles and writes spread 0's page file, which is where the thumbnail comes from. TearDown
 * resets both settings so later tests never reach this fixture's members.
 */
#include "editor/album_save.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/test_folder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

// Encodes the image as JPEG at quality 90 into memory, giving the picture bytes of a page file.
QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

class SaveAlbum : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the temporary folder every path below would be meaningless, so SetUp stops here.
    ASSERT_TRUE(folder.ok());
    // An application folder without mock-ups: the thumbnail is the front cover alone.
    platform::setAppFolder(folder.path(QStringLiteral("app")));
    // The scripted prompter records messages instead of showing them, so tests read them back
    // through shown().
    platform::setPrompter(&prompter);
    session.albumFolder = folder.path(QStringLiteral("旅行"));
    album::AlbumRecord& r = session.record;
    r.Name = QStringLiteral("旅行");
    r.Width = 681;
    r.Height = 500;
    r.RealPixelWidth = 3402;
    r.RealPixelHeight = 2500;
    r.MinPage = 3;
    r.MaxPage = 20;
    for (int i = 0; i < 3; ++i) {
      album::SpreadEntry e;
      e.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
      e.TemplateLeft = QStringLiteral("T%1L").arg(i);
      e.CheckResult = i == 2 ? QStringLiteral("空白图框") : QStringLiteral("OK");
      r.Pages.push_back(e);
    }
    r.PageCount = 3;
    // Two 681 x 500 pages side by side give the 1362 x 500 cover.
    QImage cover(1362, 500, QImage::Format_RGB32);
    cover.fill(qRgb(10, 120, 200));
    // Writing a file inside page/ makes that folder, so WritePageFile below has somewhere to
    // write.
    folder.write(QStringLiteral("旅行/page/.keep"), {});
    ASSERT_TRUE(album::WritePageFile(session.pageFilePath(0), jpegOf(cover), QByteArray()));
  }
  void TearDown() override {
    // Cleared before the fixture's prompter is destroyed.
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  test::TestFolder folder;
  platform::ScriptedPrompter prompter;
  AlbumSession session;
};

TEST_F(SaveAlbum, WritesTheDocumentAndACoverThumbnail) {
  const QString path = session.albumFilePath();
  ASSERT_TRUE(SaveAlbumFile(session, path));
  QByteArray bytes;
  QString document;
  ASSERT_TRUE(album::ReadAlbumPart(path, QStringLiteral("XML"), bytes, document));
  // The stored document must be exactly what the record builds, byte for byte as text.
  EXPECT_EQ(document, album::BuildAlbumInfoXml(session.record));
  ASSERT_TRUE(album::ReadAlbumPart(path, QStringLiteral("THUMB"), bytes, document));
  // FF D8 is the JPEG start-of-image marker.
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
  const QImage thumbnail = QImage::fromData(bytes, "JPEG");
  ASSERT_FALSE(thumbnail.isNull());
  // The thumbnail fits a 140 box with its longer side touching it; for the 1362 x 500 cover that
  // is 140 wide and about 51 high.
  EXPECT_LE(thumbnail.width(), 140);
  EXPECT_LE(thumbnail.height(), 140);
  EXPECT_TRUE(thumbnail.width() == 140 || thumbnail.height() == 140);
  // A successful save shows nothing.
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SaveAlbum, AnAlbumWithoutSpreadsKeepsItsDocumentAndHasNoThumbnail) {
  session.record.Pages.clear();
  session.record.PageCount = 0;
  const QString path = folder.path(QStringLiteral("empty.alb"));
  ASSERT_TRUE(SaveAlbumFile(session, path));
  QByteArray bytes;
  QString document;
  // ReadAlbumPart returns false when the part is absent.
  EXPECT_FALSE(album::ReadAlbumPart(path, QStringLiteral("THUMB"), bytes, document));
  ASSERT_TRUE(album::ReadAlbumPart(path, QStringLiteral("XML"), bytes, document));
  EXPECT_EQ(document, album::BuildAlbumInfoXml(session.record));
}

TEST_F(SaveAlbum, AFailedWriteIsReportedAndLeavesNoFile) {
  // A file stands where the album's folder would have to be made.
  folder.write(QStringLiteral("blocker"), "x");
  // The parent of this path is a file, so making the album's folder fails.
  const QString path = folder.path(QStringLiteral("blocker/旅行.alb"));
  EXPECT_FALSE(SaveAlbumFile(session, path));
  EXPECT_FALSE(QFileInfo::exists(path));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Info);
  // The message is the fixed prefix followed by the full target path.
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("保存相册失败：") + path);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
}

}  // namespace
