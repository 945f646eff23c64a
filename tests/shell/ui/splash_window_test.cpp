/*
 * Tests the splash window's start-up run. Steps added with addStep run one per event-loop turn
 * after show(), each after the label shows its text; then a font listing adds a dot to its status
 * for every full ten fonts; and an Updater in the application folder is started only when it is
 * executable. Each test prepares the splash with a folder and a font source, records every
 * statusChanged text, and waits in runToEnd until the splash has accepted and hidden. Esc sets the
 * cancel flag, keeps the splash open and cuts the font listing short.
 */
#include "shell/ui/splash_window.h"

#include "support/test_folder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// Names run from "Font 0" to "Font count-1", so comparing with fontFamilies also checks their
// order.
QStringList FakeFonts(int count) {
  QStringList fonts;
  for (int i = 0; i < count; ++i) fonts << QStringLiteral("Font %1").arg(i);
  return fonts;
}

const QStringList kCallerSteps = {
    SplashWindow::kLoadingWindows, SplashWindow::kLoadingTemplates, SplashWindow::kLoadingAlbum,
    SplashWindow::kLoadingPhotos,  SplashWindow::kLoadingPreview,   SplashWindow::kLoadingTools,
    SplashWindow::kLoadingMenus};

// A splash with no updater to find and `fonts` fake fonts; every status text
// it shows is recorded.
class SplashWindowTest : public ::testing::Test {
 protected:
  void prepare(SplashWindow& splash, int fonts) {
    splash.setApplicationFolder(folder.path(QStringLiteral("app")));
    // The count is captured by value, so each case's splash gets its own number of fonts.
    splash.setFontSource([fonts] { return FakeFonts(fonts); });
    QObject::connect(&splash, &SplashWindow::statusChanged,
                     [this](const QString& text) { statuses << text; });
  }
  static bool runToEnd(SplashWindow& splash) {
    // Both conditions are needed: the splash accepted and no longer visible.
    return QTest::qWaitFor([&] { return splash.result() == QDialog::Accepted && !splash.isVisible(); },
                           10000);
  }

  test::TestFolder folder;
  QStringList statuses;
};

TEST_F(SplashWindowTest, ShowsEachTextBeforeItsStepAndCountsTheFontsInDots) {
  SplashWindow splash;
  prepare(splash, 25);
  QStringList ran;         // the label's text as each step began
  bool turnBetween = true;  // a turn of the event loop between each two steps
  bool posted = false;
  for (const QString& text : kCallerSteps) {
    splash.addStep(text, [&, text] {
      // Each step posts a zero timer; if the next step starts before that timer has fired, no
      // event-loop turn came between the two steps.
      if (!ran.isEmpty() && !posted) turnBetween = false;
      ran << splash.statusLabel()->text();
      posted = false;
      QTimer::singleShot(0, [&] { posted = true; });
      EXPECT_TRUE(splash.isVisible()) << text.toStdString();
    });
  }
  splash.show();
  EXPECT_TRUE(ran.isEmpty()) << "the work starts from the event loop, not inside show()";
  ASSERT_TRUE(runToEnd(splash));

  EXPECT_EQ(ran, kCallerSteps) << "in order, each after its own text was set";
  EXPECT_TRUE(turnBetween);
  // 25 fonts give the font text itself and then one more dot at 10 fonts and at 20 fonts, so three
  // statuses follow the seven step texts.
  EXPECT_EQ(statuses, kCallerSteps + QStringList({QStringLiteral("正在加载字体..."),
                                                  QStringLiteral("正在加载字体...."),
                                                  QStringLiteral("正在加载字体.....")}));
  EXPECT_EQ(splash.fontFamilies(), FakeFonts(25));
  EXPECT_EQ(splash.progressBar()->value(), splash.progressBar()->maximum());
  EXPECT_FALSE(splash.updaterStarted());
}

TEST_F(SplashWindowTest, DotsFollowEveryFullTenFonts) {
  struct Case {
    int fonts;
    int dots;
  };
  // Only full tens count: 9 fonts give no dot, 10 give one, and 31 give three.
  for (const Case& c : std::vector<Case>{{0, 0}, {9, 0}, {10, 1}, {20, 2}, {31, 3}}) {
    statuses.clear();
    SplashWindow splash;
    prepare(splash, c.fonts);
    splash.show();
    ASSERT_TRUE(runToEnd(splash)) << c.fonts;
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.back(), SplashWindow::kLoadingFonts + QString(c.dots, QLatin1Char('.')))
        << c.fonts << " fonts";
    // One status when the listing starts, plus one for each dot.
    EXPECT_EQ(statuses.size(), 1 + c.dots) << c.fonts << " fonts";
    EXPECT_EQ(splash.fontFamilies().size(), c.fonts);
  }
}

TEST_F(SplashWindowTest, EscSetsTheCancelFlagKeepsTheSplashAndStopsTheFontListing) {
  std::atomic<bool> cancel{false};
  SplashWindow splash;
  // 1000 fonts make the listing long enough to be interrupted part way.
  prepare(splash, 1000);
  splash.setCancelFlag(&cancel);
  bool stayedAfterEsc = false;
  bool secondStepRan = false;
  splash.addStep(SplashWindow::kLoadingTemplates, [&] { secondStepRan = true; });
  // Esc from the keyboard once the listing has reached 20 fonts.
  QObject::connect(&splash, &SplashWindow::statusChanged, [&](const QString& text) {
    // The font text with two more dots appears once 20 fonts are listed.
    if (text != SplashWindow::kLoadingFonts + QStringLiteral("..")) return;
    // The key click is sent from the event loop after this handler returns, rather than inside the
    // signal.
    QTimer::singleShot(0, [&] {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &splash,
                      Qt::Key_Escape);
      stayedAfterEsc = splash.isVisible();
    });
  });
  splash.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
  ASSERT_TRUE(runToEnd(splash));

  EXPECT_TRUE(cancel.load());
  EXPECT_TRUE(stayedAfterEsc);
  // Esc does not skip the caller's steps; the step added here still runs.
  EXPECT_TRUE(secondStepRan);
  EXPECT_GE(splash.fontFamilies().size(), 20);
  // At least the 20 fonts listed before Esc, and far fewer than the 1000 on offer.
  EXPECT_LT(splash.fontFamilies().size(), 100) << "the listing stopped soon after Esc";
}

TEST_F(SplashWindowTest, StartsTheUpdaterOnlyWhenTheApplicationFolderHoldsAProgram) {
  struct Case {
    const char* name;
    bool write;
    bool executable;
    bool started;
  };
  for (const Case& c : std::vector<Case>{{"missing", false, false, false},
                                         {"not executable", true, false, false},
                                         {"executable", true, true, true}}) {
    test::TestFolder app;
    const QString marker = app.path(QStringLiteral("updater-ran"));
    if (c.write) {
      const QString updater =
          app.write(QStringLiteral("Updater"), "#!/bin/sh\ntouch \"" + marker.toUtf8() + "\"\n");
      QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
      if (c.executable) mode |= QFile::ExeOwner;
      ASSERT_TRUE(QFile::setPermissions(updater, mode));
    }
    SplashWindow splash;
    splash.setFontSource([] { return FakeFonts(3); });
    splash.setApplicationFolder(app.path());
    splash.show();
    ASSERT_TRUE(runToEnd(splash)) << c.name;
    EXPECT_EQ(splash.updaterStarted(), c.started) << c.name;
    if (c.started) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000)) << c.name;
    } else {
      // Gives an updater that was wrongly started time to create the marker before the check.
      QTest::qWait(100);
      EXPECT_FALSE(QFileInfo::exists(marker)) << c.name;
    }
  }
}

}  // namespace
}  // namespace vtl::shell::ui
