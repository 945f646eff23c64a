/*
 * Checks how ParseViewerArguments turns a command line and the program's own path into a
 * ViewerLaunch. The result says which page to play, its title, and whether it runs as a
 * screensaver or a self-test, or else gives an Error, Usage or Help outcome. Each test writes its
 * files into a TestFolder first, because the parser looks for them on disk. The flash preview
 * helpers for progress text, PDF file names and the preview title are checked alongside.
 */
#include "jobs/flash_preview.h"
#include "jobs/viewer_launch.h"
#include "editor/album_session.h"
#include "support/test_folder.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vtl;
using vtl::test::TestFolder;

namespace {

using Outcome = jobs::ViewerLaunch::Outcome;

// The title is the program's file name with a trailing .exe dropped; an inner dot, a blank or
// Chinese characters stay, as My.Trip.exe giving My.Trip shows. The page is the INDEX.HTML found
// in the program's own folder, neither as a screensaver nor as a self-test.
TEST(ViewerLaunch, PlaysTheIndexBesideItselfUnderItsOwnName) {
  TestFolder folder;
  folder.write(QStringLiteral("eAlbum/INDEX.HTML"), "<html></html>");
  struct Case {
    const char* program;
    const char* title;
  };
  for (const Case& c : {Case{"eAlbum/海边 2024", "海边 2024"}, Case{"eAlbum/My.Trip.exe", "My.Trip"},
                        Case{"eAlbum/Viewer", "Viewer"}}) {
    SCOPED_TRACE(c.program);
    const jobs::ViewerLaunch launch =
        jobs::ParseViewerArguments({}, folder.path(QString::fromUtf8(c.program)));
    ASSERT_EQ(launch.outcome, Outcome::Play) << launch.error.toStdString();
    EXPECT_EQ(launch.title, QString::fromUtf8(c.title));
    EXPECT_EQ(launch.page.toLocalFile(), folder.path(QStringLiteral("eAlbum/INDEX.HTML")));
    EXPECT_FALSE(launch.screensaver);
    EXPECT_FALSE(launch.selfTest);
  }
}

TEST(ViewerLaunch, ScreensaverFolderFromTheArgumentTheAppFolderOrBesideFlash) {
  TestFolder folder;
  folder.write(QStringLiteral("app/Data/screensaver/screen.html"), "<html></html>");
  folder.write(QStringLiteral("other/Screen.html"), "<html></html>");
  const QString program = folder.path(QStringLiteral("app/Data/flash/Viewer"));
  QDir().mkpath(folder.path(QStringLiteral("app/Data/flash")));

  // With the app-folder variable cleared, the screensaver folder is found from the program's
  // location. For app/Data/flash/Viewer, that location yields app/Data/screensaver/screen.html.
  // The page URL carries saver=1, and the title is kScreensaverTitle.
  qunsetenv("VTL_APP_FOLDER");
  jobs::ViewerLaunch beside = jobs::ParseViewerArguments({QStringLiteral("--screensaver")}, program);
  ASSERT_EQ(beside.outcome, Outcome::Play) << beside.error.toStdString();
  EXPECT_TRUE(beside.screensaver);
  EXPECT_EQ(QUrlQuery(beside.page).queryItemValue(QStringLiteral("saver")), QStringLiteral("1"));
  EXPECT_EQ(QDir::cleanPath(beside.page.toLocalFile()),
            folder.path(QStringLiteral("app/Data/screensaver/screen.html")));
  EXPECT_EQ(beside.title, QString::fromUtf8(jobs::kScreensaverTitle));

  // A folder named right after --screensaver is used instead, and the Screen.html in it is found.
  // The --self-test that follows still takes effect, and the unknown -root flag does not stop the
  // launch.
  const jobs::ViewerLaunch given = jobs::ParseViewerArguments(
      {QStringLiteral("--screensaver"), folder.path(QStringLiteral("other")), QStringLiteral("--self-test"),
       QStringLiteral("-root")},
      program);
  ASSERT_EQ(given.outcome, Outcome::Play);
  EXPECT_EQ(given.page.toLocalFile(), folder.path(QStringLiteral("other/Screen.html")));
  EXPECT_TRUE(given.selfTest);

  // With VTL_APP_FOLDER set, the screensaver is looked for under that folder instead of beside the
  // program. Since other/ has no Data screensaver folder, the outcome is Error with text starting
  // with kScreensaverMissingText. The variable is unset straight after, so later parses see the
  // fallback again.
  qputenv("VTL_APP_FOLDER", folder.path(QStringLiteral("other")).toLocal8Bit());
  const jobs::ViewerLaunch fromEnvironment =
      jobs::ParseViewerArguments({QStringLiteral("--screensaver")}, program);
  qunsetenv("VTL_APP_FOLDER");
  EXPECT_EQ(fromEnvironment.outcome, Outcome::Error) << "other/ has no Data/ScreenSaver";
  EXPECT_TRUE(fromEnvironment.error.startsWith(QString::fromUtf8(jobs::kScreensaverMissingText)));
}

TEST(ViewerLaunch, RefusesWhatItCannotPlay) {
  TestFolder folder;
  const QString program = folder.path(QStringLiteral("Viewer"));
  struct Case {
    QStringList arguments;
    Outcome outcome;
  };
  // Usage is the outcome for an unknown option with a value, for a stray positional argument, and
  // for a second folder after --screensaver. With no arguments and no index page, the Error text
  // is kEAlbumMissingText followed by the lower-case index.html path that was looked for.
  const Case cases[] = {
      {{}, Outcome::Error},  // no index.html beside it
      {{QStringLiteral("--window-id"), QStringLiteral("12")}, Outcome::Usage},
      {{QStringLiteral("somewhere")}, Outcome::Usage},
      {{QStringLiteral("--screensaver"), QStringLiteral("a"), QStringLiteral("b")}, Outcome::Usage},
      {{QStringLiteral("--help")}, Outcome::Help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const jobs::ViewerLaunch launch = jobs::ParseViewerArguments(c.arguments, program);
    EXPECT_EQ(launch.outcome, c.outcome);
    if (c.outcome == Outcome::Error) {
      EXPECT_EQ(launch.error, QString::fromUtf8(jobs::kEAlbumMissingText) +
                                  folder.path(QStringLiteral("index.html")));
    }
  }
}

// GeneratingText clamps the percentage into 0..100, so 140 reads 100% and -3 reads 0%.
// WithPdfSuffix keeps .pdf in any case, appends .pdf after any other suffix, and leaves an empty
// path empty.
TEST(FlashPreview, TextsAndFileNames) {
  EXPECT_EQ(jobs::GeneratingText(40), QStringLiteral("正在生成相册，请稍候... 40%"));
  EXPECT_EQ(jobs::GeneratingText(140), QStringLiteral("正在生成相册，请稍候... 100%"));
  EXPECT_EQ(jobs::GeneratingText(-3), QStringLiteral("正在生成相册，请稍候... 0%"));

  EXPECT_EQ(jobs::WithPdfSuffix(QStringLiteral("/a/b")), QStringLiteral("/a/b.pdf"));
  EXPECT_EQ(jobs::WithPdfSuffix(QStringLiteral("/a/b.PDF")), QStringLiteral("/a/b.PDF"));
  EXPECT_EQ(jobs::WithPdfSuffix(QStringLiteral("/a/b.jpg")), QStringLiteral("/a/b.jpg.pdf"));
  EXPECT_EQ(jobs::WithPdfSuffix(QString()), QString());

  editor::AlbumSession s;
  s.record.Name = QStringLiteral("旅行/2024");
  s.albumFolder = QStringLiteral("/home/u/My Albums/旅行");
  // The suggested file sits in the album folder's parent, and its name 旅行_2024.pdf holds no slash
  // from the record name 旅行/2024. The window title keeps the name as it is.
  EXPECT_EQ(jobs::SuggestedPdfFile(s), QStringLiteral("/home/u/My Albums/旅行_2024.pdf"));
  EXPECT_EQ(jobs::PreviewWindowTitle(s), QStringLiteral("相册预览 - 旅行/2024"));
}

}  // namespace
