/*
 * Tests JobWindow, the modal window that runs a JobRunner's current command on another thread and
 * closes when the job ends. The fixture sets a scripted prompter and the app folder, and describes
 * a five-spread album. Its JobWorkers block the fill step at spread 1 on a semaphore, so a test
 * can press Cancel while the job is surely running. Other tests check that a job's messages appear
 * only after the window has gone, how an output's place is offered, and that an unknown command
 * never runs.
 */
#include "jobs/ui/job_window.h"

#include "album/album_file.h"
#include "editor/editor_facade.h"
#include "jobs/job_commands.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace vtl::jobs::ui {
namespace {

// Records, with each message, whether a modal window was still up.
struct WatchingPrompter : platform::ScriptedPrompter {
  // Notes whether a modal widget is active when the message appears, then hands the call to the
  // scripted prompter.
  void info(const QString& text, const QString& title) override {
    modalWhenShown.push_back(QApplication::activeModalWidget() != nullptr);
    ScriptedPrompter::info(text, title);
  }
  // Same record for offers, keeping the scripted answer as the result.
  bool offer(const QString& text, const QString& title, const QString& action) override {
    modalWhenShown.push_back(QApplication::activeModalWidget() != nullptr);
    return ScriptedPrompter::offer(text, title, action);
  }
  std::vector<bool> modalWhenShown;
};

// A new album of five spreads built from two test templates; the fill worker
// holds the job at spread 1 until the test lets it go, so the test can act
// while the job is surely running.
class JobWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The code under test reaches the prompter and app folder through these process-wide setters,
    // which TearDown resets.
    platform::setPrompter(&prompter);
    platform::setAppFolder(folder.path("app"));
    ASSERT_TRUE(test::DescribeNewTestAlbum(s, folder.path("app"), folder.path("albums/新相册"), 5));
  }
  void TearDown() override {
    // Plenty of permits so a worker still blocked at spread 1 can return before the fixture's
    // members are destroyed.
    release.release(100);
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  JobWorkers holdingWorkers() {
    JobWorkers w;
    // Stubs: a selection count of one and a copy step that does nothing.
    w.selectedPhotoCount = [] { return 1; };
    w.copySelectedPhotos = [](editor::AlbumSession&, platform::Progress&) {};
    // Records every spread the fill step visits; at spread 1 it sets held and waits until the test
    // releases it.
    w.fillEmptyFrames = [this](editor::AlbumSession& session) {
      filled << session.currentSpread;
      if (session.currentSpread == 1) {
        held.store(true);
        release.acquire();
      }
    };
    return w;
  }

  test::TestFolder folder;
  WatchingPrompter prompter;
  editor::AlbumSession s;
  QList<int> filled;  // written by the job's thread, read after it ended
  std::atomic<bool> held{false};
  QSemaphore release;
};

TEST_F(JobWindowTest, CancelStopsARunningJobThatStillWritesTheAlbumWhileTheWindowKeepsTurning) {
  struct Case {
    const char* how;
    std::function<void(JobWindow&)> press;
  };
  // Cancel is tried two ways: the Escape key and a click on the cancel button.
  const std::vector<Case> cases = {
      {"Esc", [](JobWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"取消", [](JobWindow& w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    filled.clear();
    held.store(false);
    // Each case starts with no album folder, so the create job makes it anew.
    QDir(s.albumFolder).removeRecursively();
    JobRunner runner(s, holdingWorkers());
    runner.CurrentJobCommand = QString::fromUtf8(kCreateAlbumAuto);
    editor::EditorFacade facade(s);
    int ticks = 0;
    // A 5 ms timer on this thread counts ticks, to show the event loop keeps running while the job
    // is held.
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(5);

    JobWindow window(runner, nullptr, &facade);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("创建相册"));
    EXPECT_EQ(window.caption(), QString::fromUtf8(kCopyingCaption));
    EXPECT_TRUE(window.isModal());
    window.open();
    // Waits until the worker is blocked at spread 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 10000));

    // The job is held on its own thread; this one goes on turning.
    const int ticksWhenHeld = ticks;
    QTest::qWait(100);
    // More than three ticks in 100 ms show the GUI thread was not blocked by the job.
    EXPECT_GT(ticks, ticksWhenHeld + 3);
    EXPECT_TRUE(window.isRunning());
    EXPECT_TRUE(facade.isBusy());
    EXPECT_EQ(window.caption(), QString::fromUtf8(kCreatingCaption));

    // Pressing cancel only sets the request: the window stays up until the job ends, and its
    // cancel button is disabled.
    c.press(window);
    EXPECT_TRUE(runner.CancelRequested.load());
    EXPECT_TRUE(window.isVisible());  // the session is the job's until it ends
    EXPECT_FALSE(window.cancelButton()->isEnabled());

    // Releasing the worker lets the job see the request and finish.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    EXPECT_TRUE(window.hasFinished());
    EXPECT_EQ(window.result().outcome, JobOutcome::Cancelled);
    // Cancelled after spread 1, the job still wrote a valid album file, and spreads 2 to 4 were
    // never filled.
    EXPECT_TRUE(window.result().albumWritten);
    EXPECT_TRUE(album::IsAlbumFile(s.albumFilePath()));
    EXPECT_EQ(filled, QList<int>({0, 1}));
    EXPECT_FALSE(facade.isBusy());
    EXPECT_FALSE(runner.isBusy());
  }
}

TEST_F(JobWindowTest, RunClosesTheWindowWhenTheJobEndsThenShowsItsMessagesHere) {
  JobWorkers workers = holdingWorkers();
  // One permit in advance, so spread 1 passes without waiting.
  release.release(1);  // spread 1 passes at once
  // The auto fill reports half done, raises a message from the job's thread and returns false.
  workers.autoFillSpreads = [](editor::AlbumSession&, platform::Progress& progress) {
    progress.setPercent(50);
    platform::prompter().info(QStringLiteral("第 3 页不能保存"), QStringLiteral("提示"));
    return false;
  };
  JobRunner runner(s, workers);
  runner.CurrentJobCommand = QString::fromUtf8(kCreateAlbum);
  // A plain create without the window makes the album that the auto fill then works on.
  ASSERT_EQ(runner.Run(nullptr).outcome, JobOutcome::Done);  // an album to fill

  runner.CurrentJobCommand = QString::fromUtf8(kAutoFill);
  QString titleWhileRunning;
  // Runs once Run's event loop turns, capturing the modal window's title while the job runs.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) titleWhileRunning = modal->windowTitle();
  });
  const JobResult result = JobWindow::Run(runner, nullptr);

  EXPECT_EQ(titleWhileRunning, QStringLiteral("整本填充"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The message raised inside the job is shown once, on this thread, after the modal window has
  // closed; result.messages holds it too.
  ASSERT_EQ(prompter.texts(), QStringList({QStringLiteral("第 3 页不能保存")}));
  EXPECT_EQ(prompter.shown()[0].thread, QThread::currentThreadId());
  EXPECT_EQ(prompter.modalWhenShown, std::vector<bool>({false}));
  EXPECT_EQ(result.messages.size(), 1u);
}

// An output job that made its output: once the window has gone, the user is
// told where it is, with the button that opens the folder; a failed one
// tells only its failure.
TEST_F(JobWindowTest, AnOutputIsToldWhereItIsOnceTheWindowHasGone) {
  const QString made = folder.path("albums/新相册/book.pdf");
  JobWorkers workers;
  bool ok = true;
  workers.exportPdf = [&](editor::AlbumSession&, const QString& file, platform::Progress&,
                          OutputPlace& place) {
    if (!ok) {
      platform::prompter().info(QStringLiteral("不能写入"), QStringLiteral("错误"));
      return false;
    }
    place = PdfPlace(file);
    return true;
  };
  JobRunner runner(s, workers);
  runner.CurrentJobCommand = QString::fromUtf8(kExportPdf);
  runner.request.pdfFile = made;
  JobResult result = JobWindow::Run(runner, nullptr);
  EXPECT_EQ(result.outcome, JobOutcome::Done);
  ASSERT_EQ(prompter.shown().size(), 1u);
  // On success the only message is an offer with the place's text and the open-folder action,
  // shown after the window closed.
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Offer);
  EXPECT_EQ(prompter.shown()[0].text, PdfPlace(made).text);
  EXPECT_EQ(prompter.shown()[0].filter, QStringLiteral("打开文件夹"));
  EXPECT_EQ(prompter.modalWhenShown, std::vector<bool>({false}));

  prompter.clear();
  // A failed export shows only its own message and no offer.
  ok = false;
  result = JobWindow::Run(runner, nullptr);
  EXPECT_EQ(result.outcome, JobOutcome::Failed);
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("不能写入")}));
}

TEST_F(JobWindowTest, AnUnknownCommandEndsAtOnceAsNotRun) {
  JobRunner runner(s, holdingWorkers());
  // With an unknown command, Run returns NotRun without showing anything and leaves the runner
  // idle.
  runner.CurrentJobCommand = QStringLiteral("NOSUCHJOB");
  const JobResult result = JobWindow::Run(runner, nullptr);
  EXPECT_EQ(result.outcome, JobOutcome::NotRun);
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(runner.isBusy());
}

}  // namespace
}  // namespace vtl::jobs::ui
