// The e-album player's window in this process: the book plays with its music
// and no click, and the screensaver face ends its host on a key, on Esc and
// on the quit title.
#include "jobs/ui/web/player_window.h"
#include "jobs/viewer_launch.h"
#include "support/test_folder.h"
#include "ui/player_fixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace vtl;
using vtl::test::TestFolder;

namespace {

// Hue steps by 40 so neighbouring pages differ, repeating after nine pages (9 × 40 = 360). 250 ×
// 184 is half the 500 × 367 page in WriteBookData's settings, rounded up.
QList<QImage> pictures(int count) {
  QList<QImage> pages;
  for (int i = 0; i < count; ++i) {
    QImage page(250, 184, QImage::Format_RGB32);
    page.fill(QColor::fromHsv(i * 40 % 360, 160, 220));
    pages << page;
  }
  return pages;
}

// Both tests below use this query on their local page. Only the window's screensaver flag differs
// between them.
QUrl saverUrl(const QString& page) {
  QUrl url = QUrl::fromLocalFile(page);
  url.setQuery(QStringLiteral("saver=1"));
  return url;
}

TEST(PlayerWindow, PlaysAnEAlbumWithItsMusicWithoutAClick) {
  TestFolder folder;
  ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Book.html"), folder.path(),
                                   QStringLiteral("index.html")));
  ASSERT_TRUE(test::WriteBookData(folder.path(), QStringLiteral("Photo"), pictures(6)));
  // 30 seconds of silence in mp3/1.mp3 beside the copied index.html and its Photo data.
  folder.write(QStringLiteral("mp3/1.mp3"), test::SilentMp3(30));

  jobs::ui::PlayerWindow window(false);
  QSignalSpy loaded(&window, &jobs::ui::PlayerWindow::loaded);
  window.resize(800, 600);
  window.show();
  window.play(QUrl::fromLocalFile(folder.path(QStringLiteral("index.html"))));
  ASSERT_TRUE(loaded.wait(20000));
  EXPECT_TRUE(loaded.first().first().toBool());
  // The player reports 6 pages, one per picture written.
  EXPECT_EQ(test::WaitForPlayerPages(window.view()), 6);

  // The web engine decodes MP3 itself and plays it before any gesture.
  QString music;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        music = test::EvaluateInPage(window.view(), QStringLiteral("document.body.dataset.music || ''"))
                    .toString();
        return music == QStringLiteral("playing");
      },
      15000))
      << "music state: " << music.toStdString();
}

TEST(PlayerWindow, ScreensaverEndsOnAKeyOfThePlayersOwn) {
  TestFolder folder;
  ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Screen.html"), folder.path(),
                                   QStringLiteral("Screen.html")));
  ASSERT_TRUE(test::WriteBookData(folder.path(), QStringLiteral("Photo"), pictures(4)));

  jobs::ui::PlayerWindow window(true);
  QSignalSpy quit(&window, &jobs::ui::PlayerWindow::quitRequested);
  window.resize(640, 480);
  window.show();
  window.play(saverUrl(folder.path(QStringLiteral("Screen.html"))));
  ASSERT_EQ(test::WaitForPlayerPages(window.view()), 4);
  EXPECT_TRUE(quit.isEmpty());

  // A key the host does not handle reaches the page, which sets the quit title.
  ASSERT_NE(window.view()->focusProxy(), nullptr);
  // Keys reach the page through the view's focus proxy, so the click goes there rather than to the
  // window.
  QTest::keyClick(window.view()->focusProxy(), Qt::Key_Space);
  // The signal may already have fired before wait() starts, and wait() would then wait for a
  // second one. So the size is checked first.
  EXPECT_TRUE(quit.size() == 1 || quit.wait(10000));
  EXPECT_EQ(quit.size(), 1);
  EXPECT_FALSE(window.isVisible());
}

TEST(PlayerWindow, ScreensaverEndsOnEscAndOnTheQuitTitleOnly) {
  TestFolder folder;
  // A page that sets the quit title when asked, and otherwise stays.
  const QString page = folder.write(
      QStringLiteral("Screen.html"),
      "<html><head><title>x</title></head><body>"
      "<script>window.quitSoon = function (t) { document.title = t; };</script></body></html>");

  // The same page runs in both modes. Only the screensaver window may end on the quit title.
  for (const bool screensaver : {true, false}) {
    SCOPED_TRACE(screensaver ? "screensaver" : "e-album");
    jobs::ui::PlayerWindow window(screensaver);
    QSignalSpy loaded(&window, &jobs::ui::PlayerWindow::loaded);
    QSignalSpy quit(&window, &jobs::ui::PlayerWindow::quitRequested);
    window.show();
    window.play(saverUrl(page));
    ASSERT_TRUE(loaded.wait(20000));

    test::EvaluateInPage(window.view(), QStringLiteral("quitSoon('folimora:quitting')"));
    // EvaluateInPage returns once the script has run; the 300 ms pause gives the title change time
    // to reach the window.
    QTest::qWait(300);
    // Only an exact title counts; "folimora:quitting" begins like the quit title but must be
    // ignored.
    EXPECT_TRUE(quit.isEmpty()) << "a title that only looks alike";

    test::EvaluateInPage(window.view(), QStringLiteral("quitSoon('folimora:quit')"));
    if (screensaver) {
      EXPECT_TRUE(quit.size() == 1 || quit.wait(5000));
      EXPECT_FALSE(window.isVisible());
    } else {
      QTest::qWait(300);
      EXPECT_TRUE(quit.isEmpty()) << "an e-album ends only when its window closes";
      EXPECT_TRUE(window.isVisible());
    }
  }

  jobs::ui::PlayerWindow saver(true);
  QSignalSpy loaded(&saver, &jobs::ui::PlayerWindow::loaded);
  QSignalSpy quit(&saver, &jobs::ui::PlayerWindow::quitRequested);
  saver.show();
  QApplication::setActiveWindow(&saver);  // a window shortcut needs its window active
  saver.play(saverUrl(page));
  ASSERT_TRUE(loaded.wait(20000));
  // Esc on the active screensaver window ends it at once, with no page script involved.
  QTest::keyClick(&saver, Qt::Key_Escape);
  EXPECT_EQ(quit.size(), 1);
  EXPECT_FALSE(saver.isVisible());
}

}  // namespace
