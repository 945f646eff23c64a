/*
 * Tests ReadAlbum, which loads an album file into an AlbumSession: the record from its XML part,
 * the album folder from the file's location, and one strip preview per spread from its page file.
 * It then opens spread 0 on the canvas and reports progress as it goes. makeAlbum builds albums
 * with SetBlankSpread, SavePageFile and SaveAlbumFile, so each test checks a round trip. Stored
 * page paths are kept inside the album folder by RebasePageFile. Damaged page files get a
 * placeholder preview and the damage text. A file that is no album leaves the session as it was.
 */
#include "editor/album_open.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "editor/album_save.h"
#include "platform/prompter.h"
#include "editor/page_file.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

// A different background for each spread shows which spread the canvas opened. For spreads 0 to 4
// the channels stay in range; spread 4 gives red 160 and blue 80.
QColor colourOf(int spread) { return QColor(40 * spread, 100, 200 - 30 * spread); }

// Records every percent and caption ReadAlbum reports, in order.
struct Progress : ProgressSink {
  void setPercent(int percent) override { percents.push_back(percent); }
  void setCaption(const QString& text) override { captions << text; }
  std::vector<int> percents;
  QStringList captions;
};

class OpenAlbum : public ::testing::Test {
 protected:
  void SetUp() override { platform::setPrompter(&prompter); }
  void TearDown() override { platform::setPrompter(nullptr); }

  // An album of `spreads` spreads whose page files hold blank spreads of
  // colourOf(index), saved through SaveAlbumFile; returns the album file.
  QString makeAlbum(int spreads) {
    fixture.emplace(test::AlbumOptions{.spreads = spreads, .minPage = 2, .currentSpread = -1,
                                       .name = QStringLiteral("海边的夏天")});
    EXPECT_TRUE(fixture->ok());
    AlbumSession& s = fixture->session;
    album::AlbumRecord& r = s.record;
    // Values other than the defaults, so comparing whole records shows each field was read back.
    r.RealPixelWidth = 3402;
    r.RealPixelHeight = 2500;
    r.RealWidth = 28.5f;
    r.RealHeight = 21;
    r.Unit = 1;
    r.CoverType = 2;
    r.CoverId = QStringLiteral("C-17");
    r.Type = 1;
    r.ProductId = 3001;
    r.PhotoCount = 24;
    r.SourceId = 7001;
    previews.clear();
    for (int i = 0; i < spreads; ++i) {
      album::SpreadEntry& e = r.Pages[i];
      e.UsedFiles = QStringLiteral("*a%1.jpg*").arg(i);
      e.TemplateLeft = QStringLiteral("L%1").arg(i);
      e.TemplateRight = QStringLiteral("R%1").arg(i);
      // Each spread is made current in turn, so SetBlankSpread and SavePageFile act on it. Its
      // strip preview is kept for comparison.
      s.currentSpread = i;
      SetBlankSpread(s);
      s.canvas.setBackgroundColor(colourOf(i));
      EXPECT_TRUE(SavePageFile(s, s.pageFilePath(i)));
      previews.push_back(s.strip[i].preview);
    }
    s.currentSpread = -1;
    saved = r;
    const QString path = s.albumFilePath();
    EXPECT_TRUE(SaveAlbumFile(s, path));
    return path;
  }
  QString albumPath(const QString& relative) const { return fixture->folder.path(relative); }

  platform::ScriptedPrompter prompter;
  std::optional<test::AlbumFixture> fixture;
  album::AlbumRecord saved;
  std::vector<QByteArray> previews;
};

TEST_F(OpenAlbum, ReadsBackWhatWasSavedAndShowsTheFirstSpread) {
  const QString path = makeAlbum(3);
  AlbumSession s;
  s.record.PhotoCount = 99;  // not stored in the document: it keeps its value
  // The stale strip entry must be replaced, not added to; the strip later holds exactly 3 entries.
  s.strip.push_back({QByteArray("old")});
  Progress progress;
  ASSERT_TRUE(ReadAlbum(s, path, &progress));

  album::AlbumRecord expected = saved;
  expected.PhotoCount = 99;
  EXPECT_EQ(s.record, expected);
  EXPECT_EQ(s.albumFolder, albumPath(QStringLiteral("album")));
  EXPECT_DOUBLE_EQ(s.displayScale, 5.0);  // the smaller of 2500 / 500 and 3402 / 500
  ASSERT_EQ(s.strip.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.strip[i].preview, previews[i]);
  EXPECT_EQ(s.currentSpread, 0);
  EXPECT_EQ(s.canvas.backgroundColor(), colourOf(0));
  EXPECT_EQ(s.canvas.width(), 1000);
  // A percent is reported before each spread i of n, as i * 100 / n rounded: 0, 33 and 67 for n =
  // 3, and steps of 20 for n = 5.
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 33, 67}));
  EXPECT_EQ(progress.captions, QStringList{QStringLiteral("相册名：海边的夏天")});
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OpenAlbum, AbsolutePageFilesAreFoundAfterTheFolderMoved) {
  const QString path = makeAlbum(3);
  AlbumSession& s = fixture->session;
  // Stored as older versions did: absolute, one in Windows form and another
  // letter case, one native.
  const QString windowsForm = s.albumFolder.toUpper().replace('/', '\\');
  s.record.Pages[1].PageFile = windowsForm + QStringLiteral("\\PAGE\\2.pag");
  s.record.Pages[2].PageFile = s.albumFolder + QStringLiteral("/page/3.pag");
  ASSERT_TRUE(SaveAlbumFile(s, path));
  // Renaming the folder means the stored absolute paths no longer exist. Reading reduces them to
  // page\N.pag under the new folder.
  ASSERT_TRUE(QDir().rename(albumPath(QStringLiteral("album")), albumPath(QStringLiteral("moved"))));

  AlbumSession moved;
  ASSERT_TRUE(ReadAlbum(moved, albumPath(QStringLiteral("moved/海边的夏天.alb")), nullptr));
  ASSERT_EQ(moved.record.PageCount, 3);
  EXPECT_EQ(moved.record.Pages[1].PageFile, QStringLiteral("page\\2.pag"));
  EXPECT_EQ(moved.record.Pages[2].PageFile, QStringLiteral("page\\3.pag"));
  EXPECT_EQ(moved.strip[1].preview, previews[1]);
  EXPECT_EQ(moved.strip[2].preview, previews[2]);
  EXPECT_EQ(moved.record.Pages[2].CheckResult, saved.Pages[2].CheckResult);
}

TEST_F(OpenAlbum, PageFilesStayInsideTheAlbumFolder) {
  const QString album = QStringLiteral("/home/u/My Albums/Trip");
  struct Case { const char* stored; const char* kept; };
  // Plain relative paths stay as written. Anything with a leading separator, a drive, an absolute
  // root or ".." ends up as "page\" plus its file name, whatever folder it named. A path with no
  // file name gives an empty string.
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
  const QString path = makeAlbum(5);
  test::TestFolder& folder = fixture->folder;
  // Page files 1 and 4 (spreads 0 and 3) are overwritten, the second as a container with no
  // preview. Page file 5 (spread 4) is removed.
  folder.write(QStringLiteral("album/page/1.pag"), "this is not a page file");
  folder.write(QStringLiteral("album/page/4.pag"), QByteArray("ALB") + test::le32(0));  // no preview
  QFile::remove(albumPath(QStringLiteral("album/page/5.pag")));

  AlbumSession s;
  Progress progress;
  ASSERT_TRUE(ReadAlbum(s, path, &progress));
  ASSERT_EQ(s.record.PageCount, 5);
  ASSERT_EQ(s.strip.size(), 5u);
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 20, 40, 60, 80}));
  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  for (int i : {0, 3, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.record.Pages[i].CheckResult, damaged);
    EXPECT_EQ(s.record.Pages[i].PageFile, saved.Pages[i].PageFile);
    // Each damaged spread gets a generated placeholder: a 1000 x 400 JPEG that is light grey at
    // its centre.
    const QImage placeholder = QImage::fromData(s.strip[i].preview, "JPEG");
    ASSERT_EQ(placeholder.size(), QSize(1000, 400));
    EXPECT_NEAR(placeholder.pixelColor(500, 200).lightness(), 224, 2);
  }
  for (int i : {1, 2}) {
    EXPECT_EQ(s.strip[i].preview, previews[i]);
    EXPECT_EQ(s.record.Pages[i].CheckResult, saved.Pages[i].CheckResult);
  }
  // The damaged cover is shown as a blank spread.
  EXPECT_EQ(s.currentSpread, 0);
  EXPECT_EQ(s.canvas.width(), 1000);

  // The next save keeps every spread.
  ASSERT_TRUE(SaveAlbumFile(s, path));
  QByteArray bytes;
  QString document;
  ASSERT_TRUE(album::ReadAlbumPart(path, QStringLiteral("XML"), bytes, document));
  album::AlbumRecord reread;
  ASSERT_TRUE(album::ReadAlbumInfo(document, reread));
  EXPECT_EQ(reread.PageCount, 5);
  EXPECT_EQ(reread.Pages, s.record.Pages);
}

TEST_F(OpenAlbum, AFileThatIsNoAlbumChangesNothing) {
  const QString good = makeAlbum(2);
  AlbumSession s;
  ASSERT_TRUE(ReadAlbum(s, good, nullptr));
  const album::AlbumRecord record = s.record;
  const QString albumFolder = s.albumFolder;

  test::TestFolder& folder = fixture->folder;
  // The three candidates are a file that does not exist, one with other content, and one that
  // starts like an album but holds no complete document.
  const QString candidates[] = {
      folder.path(QStringLiteral("missing.alb")),
      folder.write(QStringLiteral("other.alb"), "ALB not an album"),
      folder.write(QStringLiteral("broken.alb"),
                   QByteArray("ABUM") + test::le32(0) + test::le32(5) + QByteArray("<Albu")),
  };
  for (const QString& path : candidates) {
    SCOPED_TRACE(path.toStdString());
    Progress progress;
    // Each failure is found before any session field is replaced or any progress reported.
    EXPECT_FALSE(ReadAlbum(s, path, &progress));
    EXPECT_EQ(s.record, record);
    EXPECT_EQ(s.albumFolder, albumFolder);
    EXPECT_EQ(s.strip.size(), 2u);
    EXPECT_EQ(s.currentSpread, 0);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(progress.captions.empty());
  }
}

}  // namespace
