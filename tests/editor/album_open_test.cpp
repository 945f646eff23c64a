#include "editor/album_open.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "editor/album_save.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/test_folder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

QByteArray previewOf(int spread) {
  QImage image(120, 44, QImage::Format_RGB32);
  image.fill(qRgb(40 * spread, 100, 200 - 30 * spread));
  return jpegOf(image);
}

struct Progress : ProgressSink {
  void progress(int percent) override { percents.push_back(percent); }
  void caption(const QString& text) override { captions << text; }
  std::vector<int> percents;
  QStringList captions;
};

class OpenAlbum : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    platform::setAppFolder(folder.path(QStringLiteral("app")));
    platform::setPrompter(&prompter);
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // An album of `spreads` spreads in `name`, each with a page file holding
  // previewOf(index), saved through SaveAlbumFile; returns the album file.
  QString makeAlbum(const QString& name, int spreads) {
    AlbumSession s;
    s.albumFolder = folder.path(name);
    album::AlbumRecord& r = s.record;
    r.Width = 681;
    r.Height = 500;
    r.RealPixelWidth = 3402;
    r.RealPixelHeight = 2500;
    r.RealWidth = 28.5f;
    r.RealHeight = 21;
    r.Size = 0;
    r.Unit = 1;
    r.Res = 300;
    r.CoverType = 2;
    r.CoverId = QStringLiteral("C-17");
    r.Type = 1;
    r.ProductId = 3001;
    r.Name = QStringLiteral("海边的夏天");
    r.MaxPage = 20;
    r.MinPage = 2;
    r.PhotoCount = 24;
    r.SourceId = 7001;
    for (int i = 0; i < spreads; ++i) {
      album::SpreadEntry e;
      e.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
      e.UsedFiles = QStringLiteral("*a%1.jpg*").arg(i);
      e.TemplateLeft = QStringLiteral("L%1").arg(i);
      e.TemplateRight = QStringLiteral("R%1").arg(i);
      e.CheckResult = i % 2 ? QStringLiteral("空白图框") : QStringLiteral("OK");
      r.Pages.push_back(e);
    }
    r.PageCount = spreads;
    folder.write(name + QStringLiteral("/page/.keep"), {});
    for (int i = 0; i < spreads; ++i) {
      EXPECT_TRUE(album::WritePageFile(s.pageFilePath(i), previewOf(i), QByteArray()));
    }
    saved = r;
    const QString path = s.albumFilePath();
    EXPECT_TRUE(SaveAlbumFile(s, path));
    return path;
  }

  test::TestFolder folder;
  platform::ScriptedPrompter prompter;
  album::AlbumRecord saved;
};

TEST_F(OpenAlbum, ReadsBackWhatWasSaved) {
  const QString path = makeAlbum(QStringLiteral("夏天"), 3);
  AlbumSession s;
  s.record.PhotoCount = 99;  // not stored in the document: it keeps its value
  s.strip.push_back({QByteArray("old"), QStringLiteral("old")});
  Progress progress;
  ASSERT_TRUE(ReadAlbum(s, path, &progress));

  album::AlbumRecord expected = saved;
  expected.PhotoCount = 99;
  EXPECT_EQ(s.record, expected);
  EXPECT_EQ(s.albumFolder, folder.path(QStringLiteral("夏天")));
  EXPECT_DOUBLE_EQ(s.displayScale, 5.0);  // the smaller of 2500 / 500 and 3402 / 500
  ASSERT_EQ(s.strip.size(), 3u);
  const QStringList captions = {QStringLiteral("封底 | 封面"), QStringLiteral("扉页 | 2"),
                                QStringLiteral("3 | 4")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.strip[i].caption, captions[i]);
    EXPECT_EQ(s.strip[i].preview, previewOf(i));
  }
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 33, 67}));
  EXPECT_EQ(progress.captions, QStringList{QStringLiteral("相册名：海边的夏天")});
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OpenAlbum, AbsolutePageFilesAreFoundAfterTheFolderMoved) {
  AlbumSession s;
  const QString path = makeAlbum(QStringLiteral("before"), 3);
  ASSERT_TRUE(ReadAlbum(s, path, nullptr));
  // Stored as older versions did: absolute, one in the folder's own case and
  // Windows separators, one native.
  const QString stored = folder.path(QStringLiteral("before")).replace('/', '\\').toUpper();
  s.record.Pages[1].PageFile = stored + QStringLiteral("\\PAGE\\2.pag");
  s.record.Pages[2].PageFile = folder.path(QStringLiteral("before/page/3.pag"));
  ASSERT_TRUE(SaveAlbumFile(s, path));
  ASSERT_TRUE(QDir().rename(folder.path(QStringLiteral("before")), folder.path(QStringLiteral("after"))));

  AlbumSession moved;
  ASSERT_TRUE(ReadAlbum(moved, folder.path(QStringLiteral("after/海边的夏天.alb")), nullptr));
  ASSERT_EQ(moved.record.PageCount, 3);
  EXPECT_EQ(moved.record.Pages[1].PageFile, QStringLiteral("page\\2.pag"));
  EXPECT_EQ(moved.record.Pages[2].PageFile, QStringLiteral("page\\3.pag"));
  EXPECT_EQ(moved.strip[1].preview, previewOf(1));
  EXPECT_EQ(moved.strip[2].preview, previewOf(2));
  EXPECT_EQ(moved.record.Pages[2].CheckResult, QStringLiteral("OK"));
}

TEST_F(OpenAlbum, PageFilesStayInsideTheAlbumFolder) {
  const QString album = QStringLiteral("/home/u/My Albums/Trip");
  struct Case { const char* stored; const char* kept; };
  const Case cases[] = {
      {"page\\3.pag", "page\\3.pag"},
      {"page/3.pag", "page/3.pag"},
      {"\\page\\3.pag", "page\\3.pag"},
      {"C:\\Albums\\Trip\\page\\3.pag", "page\\3.pag"},
      {"/HOME/U/MY ALBUMS/TRIP/page/4.pag", "page\\4.pag"},
      {"..\\..\\.bashrc", "page\\.bashrc"},
      {"page\\..\\..\\x.pag", "page\\x.pag"},
      {"/etc/passwd", "page\\passwd"},
      {"..", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RebasePageFile(QString::fromUtf8(c.stored), album), QString::fromUtf8(c.kept))
        << c.stored;
  }
}

TEST_F(OpenAlbum, DamagedPageFilesKeepTheirSpreads) {
  const QString path = makeAlbum(QStringLiteral("damaged"), 5);
  folder.write(QStringLiteral("damaged/page/2.pag"), "this is not a page file");
  folder.write(QStringLiteral("damaged/page/4.pag"), QByteArray("ALB") + test::le32(0));  // no preview
  QFile::remove(folder.path(QStringLiteral("damaged/page/5.pag")));

  AlbumSession s;
  Progress progress;
  ASSERT_TRUE(ReadAlbum(s, path, &progress));
  ASSERT_EQ(s.record.PageCount, 5);
  ASSERT_EQ(s.strip.size(), 5u);
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 20, 40, 60, 80}));
  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  for (int i : {1, 3, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.record.Pages[i].CheckResult, damaged);
    EXPECT_EQ(s.record.Pages[i].PageFile, saved.Pages[i].PageFile);
    EXPECT_EQ(s.strip[i].caption, album::SpreadCaption(i));
    const QImage placeholder = QImage::fromData(s.strip[i].preview, "JPEG");
    ASSERT_EQ(placeholder.size(), QSize(1362, 500));
    EXPECT_EQ(placeholder.pixelColor(681, 250).lightness(), QColor(224, 224, 224).lightness());
  }
  EXPECT_EQ(s.strip[2].preview, previewOf(2));
  EXPECT_EQ(s.record.Pages[2].CheckResult, saved.Pages[2].CheckResult);

  // The next save keeps every spread.
  ASSERT_TRUE(SaveAlbumFile(s, path));
  QByteArray bytes;
  QString document;
  ASSERT_TRUE(album::ReadAlbumPart(path, QStringLiteral("XML"), bytes, document));
  album::AlbumRecord reread;
  ASSERT_TRUE(album::ReadAlbumInfo(document, reread));
  EXPECT_EQ(reread.PageCount, 5);
  EXPECT_EQ(reread.Pages[4].PageFile, saved.Pages[4].PageFile);
}

TEST_F(OpenAlbum, AFileThatIsNoAlbumChangesNothing) {
  const QString good = makeAlbum(QStringLiteral("open"), 2);
  AlbumSession s;
  ASSERT_TRUE(ReadAlbum(s, good, nullptr));
  const album::AlbumRecord record = s.record;
  const QString albumFolder = s.albumFolder;

  const QString broken = folder.write(QStringLiteral("broken.alb"), QByteArray("ABUM") +
                                      test::le32(0) + test::le32(5) + QByteArray("<Albu"));
  const QString candidates[] = {folder.path(QStringLiteral("missing.alb")),
                                folder.write(QStringLiteral("other.alb"), "ALB not an album"),
                                broken};
  for (const QString& path : candidates) {
    SCOPED_TRACE(path.toStdString());
    Progress progress;
    EXPECT_FALSE(ReadAlbum(s, path, &progress));
    EXPECT_EQ(s.record, record);
    EXPECT_EQ(s.albumFolder, albumFolder);
    EXPECT_EQ(s.strip.size(), 2u);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(progress.captions.empty());
  }
}

}  // namespace
