// The output rows of the job runner (MAKEEALBUM, MAKESCR and our EXPORTPDF)
// with the program's workers.
#include "jobs/ealbum_result.h"
#include "jobs/export_fixture.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/music_folder.h"
#include "jobs/screensaver_install.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

using test::RecordingProgress;

// Installs the scripted prompter for the lifetime of each test and removes it in the destructor;
// selection is declared before runner, so it already exists when StandardJobWorkers receives it.
class OutputJobsTest : public test::ExportTest {
 protected:
  OutputJobsTest() { platform::setPrompter(&prompter); }
  ~OutputJobsTest() override { platform::setPrompter(nullptr); }

  // Sets the command and runs the job on the calling thread; the tests that go through Start get
  // their result back from result() instead.
  JobResult run(const char* command, platform::Progress* sink) {
    runner.CurrentJobCommand = QString::fromUtf8(command);
    return runner.Run(sink);
  }
  QString eAlbum(const QString& relative) const {
    return album.session.albumFolder + QStringLiteral("/eAlbum/") + relative;
  }

  platform::ScriptedPrompter prompter;
  PhotoSelection selection;
  JobRunner runner{album.session, StandardJobWorkers(selection)};
};

// The two songs are given in the order b, a, so 1.mp3 must hold "b"; the run must show no prompt
// and open nothing on the desktop, and only the output place comes back in the result.
TEST_F(OutputJobsTest, MakeEAlbumRunsWithTheRequestsMusicUnderItsTitleAndCaption) {
  runner.CurrentJobCommand = QString::fromUtf8(kMakeEAlbum);
  EXPECT_EQ(runner.title(), QStringLiteral("制作电子相册"));
  runner.request.musicFiles = {song(QStringLiteral("b.mp3"), "b"), song(QStringLiteral("a.mp3"), "a")};
  RecordingProgress progress;
  const JobResult r = run(kMakeEAlbum, &progress);
  EXPECT_EQ(r.outcome, JobOutcome::Done);
  EXPECT_FALSE(r.albumWritten);
  EXPECT_EQ(progress.captions, QStringList{QStringLiteral("正在制作电子相册，请稍候...")});
  EXPECT_EQ(progress.percents.back(), 100);
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/1.mp3"))), "b");
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/mp3player.xml"))), MusicPlaylistBytes(2));
  EXPECT_TRUE(prompter.shown().empty());
  // Where it is comes back for the window to tell; nothing opens by itself.
  EXPECT_TRUE(desktop.requests.isEmpty());
  // The output names the eAlbum entry called after the album's title, and its text names that
  // entry's folder.
  EXPECT_EQ(r.output.file, eAlbum(QStringLiteral("测试相册")));
  EXPECT_TRUE(r.output.text.contains(QFileInfo(r.output.file).absolutePath()))
      << r.output.text.toStdString();

  // A song that is not there: the job fails and says so once.
  runner.request.musicFiles = {album.folder.path(QStringLiteral("music/gone.mp3"))};
  // The same progress object is reused, and prompter.shown() was empty before this run, so the
  // size check of 1 proves that the failure produced exactly one error message.
  const JobResult failed = run(kMakeEAlbum, &progress);
  EXPECT_EQ(failed.outcome, JobOutcome::Failed);
  EXPECT_TRUE(failed.output.isEmpty());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].title, kErrorTitle);
  EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("gone.mp3")));
}

// Start runs the job in the background and result() waits for it; the installation's words come
// back at the start of output.text, and nothing is shown as a message or a prompt.
TEST_F(OutputJobsTest, MakeScreensaverInTheBackgroundBringsItsMessageBackInTheResult) {
  runner.CurrentJobCommand = QString::fromUtf8(kMakeScreensaver);
  EXPECT_EQ(runner.title(), QStringLiteral("制作屏保"));
  RecordingProgress progress;
  JobResult r = runner.Start(&progress).result();
  EXPECT_EQ(r.outcome, JobOutcome::Done);
  EXPECT_EQ(progress.captions, QStringList{QStringLiteral("正在制作屏保，请稍候...")});
  const QString program = app(QStringLiteral("Data/ScreenSaver/vantorel.scr"));
  EXPECT_TRUE(QFileInfo::exists(program));
  // Nothing was shown from the job's thread; what the installation said is
  // the one message that tells where the screensaver is.
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.output.file, program);
  EXPECT_TRUE(r.output.text.startsWith(ScreensaverHowToStart(program)))
      << r.output.text.toStdString();

  // The request's install flag off: only where it is.
  runner.request.installScreensaver = false;
  // With installation turned off, the text still names the screensaver's folder, written with
  // native separators.
  r = runner.Start(&progress).result();
  EXPECT_EQ(r.outcome, JobOutcome::Done);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.output.file, program);
  EXPECT_TRUE(r.output.text.contains(QDir::toNativeSeparators(QFileInfo(program).absolutePath())));
}

// A good run writes a file that starts with the PDF signature and leaves no message; a target
// folder that does not exist gives Failed, exactly one error message in the result and no file.
TEST_F(OutputJobsTest, ExportPdfWritesTheRequestsFileOrSaysWhyNot) {
  runner.CurrentJobCommand = QString::fromUtf8(kExportPdf);
  EXPECT_EQ(runner.title(), QStringLiteral("导出PDF"));
  runner.request.pdfFile = album.folder.path(QStringLiteral("book.pdf"));
  RecordingProgress progress;
  JobResult r = runner.Start(&progress).result();
  EXPECT_EQ(r.outcome, JobOutcome::Done);
  EXPECT_EQ(progress.captions.value(0), QStringLiteral("正在导出PDF，请稍候..."));
  EXPECT_EQ(bytes(runner.request.pdfFile).left(5), "%PDF-");
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.output.file, runner.request.pdfFile);
  EXPECT_TRUE(r.output.text.contains(QStringLiteral("book.pdf")));

  // A folder that is not there: the job fails, and its one message comes back.
  runner.request.pdfFile = album.folder.path(QStringLiteral("none/book.pdf"));
  r = runner.Start(&progress).result();
  EXPECT_EQ(r.outcome, JobOutcome::Failed);
  EXPECT_TRUE(r.output.isEmpty());
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].title, kErrorTitle);
  EXPECT_FALSE(QFileInfo::exists(runner.request.pdfFile));
}

TEST_F(OutputJobsTest, CancelEndsBothAsCancelled) {
  // Only cancelRequested is overridden, so every other Progress call keeps the base behaviour.
  struct Always : platform::Progress {
    bool cancelRequested() const override { return true; }
  } always;
  // Both commands must end Cancelled with an empty output, and afterwards neither may have
  // prompted or left an eAlbum folder behind.
  for (const char* command : {kMakeEAlbum, kMakeScreensaver}) {
    const JobResult r = run(command, &always);
    EXPECT_EQ(r.outcome, JobOutcome::Cancelled) << command;
    EXPECT_TRUE(r.output.isEmpty()) << command;
  }
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(QFileInfo::exists(album.session.albumFolder + QStringLiteral("/eAlbum")));
}

}  // namespace
}  // namespace vtl::jobs
