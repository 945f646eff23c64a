/*
 * Tests JobRunner, which runs a named job command against an album session and uses injectable
 * JobWorkers for the photo steps. Most tests give it counting workers that append a tag to
 * `calls`, set CurrentJobCommand, run it with a RecordingProgress, and then check the outcome, the
 * captions and percents, the order of worker calls and the album on disk, often by reading it
 * back. Other tests cancel through Cancel, through the progress sink or through SharedJobProgress,
 * start jobs in the background with results delivered as signals, and use the program's real
 * workers. The last test checks that a user message from a non-user-interface thread without its
 * own prompter ends the program.
 */
#include "jobs/job_runner.h"

#include "album/album_file.h"
#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"
#include "jobs/job_commands.h"
#include "jobs/job_workers.h"
#include "jobs/photo_load.h"
#include "jobs/shared_job_progress.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/gui_application.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace vtl::jobs {
namespace {

using test::TestFolder;

// Records what the job reports.
struct RecordingProgress : platform::Progress {
  // Keeps every percent in order so a test can compare the whole sequence, e.g. {0, 25, 50, 75}
  // for a four-spread create.
  void setPercent(int p) override { percents.push_back(p); }
  void setCaption(const QString& text) override { captions << text; }
  std::vector<int> percents;
  QStringList captions;
};

// An application folder with two templates (one and two photo frames per
// page) and a new album's session for a landscape product of `spreads`
// spreads: spread 1 (the flyleaf) has a right page only.
class JobRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scripted prompter records messages instead of showing them. TearDown resets it to null
    // so later tests do not write into this fixture.
    platform::setPrompter(&prompter);
    // Template files resolve under the app folder's Data/template, as the AlbumTemplateFiles test
    // checks, so the app folder must be set before any job builds spreads.
    platform::setAppFolder(folder.path("app"));
    const QString templates = folder.path("app/Data/template");
    ASSERT_TRUE(QDir().mkpath(templates));
    // The template page size 681x500 equals the Width and Height that newAlbum gives the record.
    // one.tpt holds one frame and two.tpt holds two.
    ASSERT_TRUE(test::WriteTestTemplate(templates + "/one.tpt", QSize(681, 500),
                                        {QRect(50, 50, 300, 200)}));
    ASSERT_TRUE(test::WriteTestTemplate(templates + "/two.tpt", QSize(681, 500),
                                        {QRect(20, 20, 200, 200), QRect(300, 20, 200, 200)}));
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // Sets only the in-memory record and the album folder path; no file or folder is created here,
  // so a job that writes nothing leaves the disk untouched.
  void newAlbum(int spreads) {
    album::AlbumRecord& r = s.record;
    r.Name = QStringLiteral("新相册");
    r.Width = 681;
    r.Height = 500;
    r.RealPixelWidth = 3010;
    r.RealPixelHeight = 2210;
    r.MinPage = 2;
    r.MaxPage = 30;
    r.PageCount = spreads;
    r.Pages.resize(spreads);
    for (int i = 0; i < spreads; ++i) {
      // Spread 1 has no left template, so it gets only the right page's single frame. Every other
      // spread gets two frames on the left and one on the right, three in all, as frameCountOf(0)
      // == 3 checks.
      r.Pages[i].TemplateLeft = i == 1 ? QString() : QStringLiteral("two");
      r.Pages[i].TemplateRight = QStringLiteral("one");
    }
    s.albumFolder = folder.path("albums/新相册");
  }

  // Workers that count their calls; the selection holds `selected` photos.
  JobWorkers countingWorkers(int selected) {
    // Each worker appends a tag to `calls`, so a test can assert exactly which workers ran and in
    // what order. The copy tag is 1 when the session has pages, and the fill tag is the spread
    // currently being built.
    JobWorkers w;
    w.selectedPhotoCount = [selected] { return selected; };
    w.copySelectedPhotos = [this](editor::AlbumSession& session, platform::Progress&) {
      calls << QStringLiteral("copy:%1").arg(session.record.Pages.empty() ? 0 : 1);
    };
    w.fillEmptyFrames = [this](editor::AlbumSession& session) {
      calls << QStringLiteral("fill:%1").arg(session.currentSpread);
    };
    w.importFolderToPool = [this](editor::AlbumSession&, const QString& f, bool emptyFirst,
                                  platform::Progress&) {
      // The import tag is the folder's last name plus "+empty" when the pool is emptied first;
      // opening an album yields "import:image+empty" for its image folder.
      calls << QStringLiteral("import:") + QFileInfo(f).fileName() + (emptyFirst ? "+empty" : "");
    };
    w.refreshPhotoPool = [this](editor::AlbumSession&) { calls << QStringLiteral("refresh"); };
    w.autoFillSpreads = [this](editor::AlbumSession&, platform::Progress&) {
      calls << QStringLiteral("autofill");
      return true;
    };
    w.loadSelectedPhotos = [this](const QString& source, platform::Progress&) {
      calls << QStringLiteral("load:") + source;
    };
    return w;
  }

  // CurrentJobCommand stays on the runner between calls, so one runner can be reused for several
  // commands, as ImportRowsHandTheSourceToTheirWorker does.
  JobResult run(JobRunner& runner, const char* command) {
    runner.CurrentJobCommand = QString::fromUtf8(command);
    return runner.Run(&progress);
  }

  // Reads the album back from disk into a fresh session, so the count reflects what was saved and
  // not what is left in `s.canvas`.
  int frameCountOf(int spread) {
    editor::AlbumSession reopened;
    EXPECT_TRUE(editor::ReadAlbum(reopened, s.albumFilePath(), nullptr));
    editor::OpenSpread(reopened, spread);
    return editor::FrameCount(reopened.canvas);
  }

  TestFolder folder;
  platform::ScriptedPrompter prompter;
  editor::AlbumSession s;
  RecordingProgress progress;
  QStringList calls;
};

TEST_F(JobRunnerTest, TheTableHoldsEveryCommandWithItsTitleAndCaptions) {
  struct Row {
    const char* name;
    const char* title;
    QStringList captions;
  };
  const QString importing = QStringLiteral("正在导入照片,请稍候...");
  const QString creating = QStringLiteral("正在创建相册，请稍候...");
  const QString copying = QStringLiteral("正在复制照片，请稍候...");
  const std::vector<Row> rows = {
      {"OPENPHOTO", "导入照片", {importing}},
      {"OPENFOLDER", "导入照片", {importing}},
      {"OPENFOLDER2", "导入照片", {importing}},
      {"ADDPHOTO", "导入照片", {importing}},
      {"SAVETEMPLATE", "Save Template to My Favourite", {"Saving template,please wait..."}},
      {"OPENALBUM", "开启相册", {"正在开启相册,请稍候...", importing}},
      {"CREATEALBUM", "创建相册", {creating, copying}},
      {"COPYPICTURE", "读取照片", {copying}},
      {"CREATEALBUMAUTO", "创建相册", {copying, creating}},
      {"ROTATEPHOTO", "旋转照片", {"正在旋转照片，请稍候..."}},
      {"MAKESCR", "制作屏保", {"正在制作屏保，请稍候..."}},
      {"MAKEEALBUM", "制作电子相册", {"正在制作电子相册，请稍候..."}},
      {"UPLOADALBUM", "准备上传文件", {"正在准备上传文件，请稍候..."}},
      {"AUTOFILL", "整本填充", {"正在自动填充整本相册，请稍候..."}},
      {"EXPORTPDF", "导出PDF", {"正在导出PDF，请稍候..."}},
  };
  // The table is compared index by index, so a command must sit at the same position in both the
  // table and `rows`.
  ASSERT_EQ(JobCommandTable().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const JobCommand& c = JobCommandTable()[i];
    EXPECT_EQ(c.name, QString::fromUtf8(rows[i].name));
    EXPECT_EQ(c.title, QString::fromUtf8(rows[i].title)) << rows[i].name;
    EXPECT_EQ(c.captions, rows[i].captions) << rows[i].name;
  }
  // Lookup is case-sensitive: the lowercase name finds no command.
  EXPECT_EQ(FindJobCommand("openalbum"), nullptr);  // names match exactly
}

TEST_F(JobRunnerTest, CreateAlbumBuildsEverySpreadFromTheTemplatesThenCopiesAndWritesTheAlbum) {
  newAlbum(4);
  JobRunner runner(s, countingWorkers(3));
  const JobResult result = run(runner, kCreateAlbum);

  EXPECT_EQ(result.outcome, JobOutcome::Done);
  EXPECT_TRUE(result.albumWritten);
  EXPECT_EQ(runner.title(), QStringLiteral("创建相册"));
  // The creating caption is reported twice before the copying caption, so copying follows the
  // building of the spreads.
  EXPECT_EQ(progress.captions, QStringList({kCreatingCaption, kCreatingCaption, kCopyingCaption}));
  EXPECT_EQ(calls, QStringList({"copy:1"}));  // after the build, no filling
  // Each percent is the built spread's index over the spread count: 0/4, 1/4, 2/4 and 3/4 give 0,
  // 25, 50 and 75. No 100 is reported in this run.
  EXPECT_EQ(progress.percents, std::vector<int>({0, 25, 50, 75}));
  ASSERT_TRUE(album::IsAlbumFile(s.albumFilePath()));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(QFileInfo::exists(s.albumFolder + QStringLiteral("/page/%1.pag").arg(i)));
  }
  EXPECT_EQ(frameCountOf(0), 3);
  EXPECT_EQ(frameCountOf(1), 1);  // the flyleaf: right page only
  // Spread 3 has frames but no photos, so its check result is the blank-frame text rather than OK.
  EXPECT_EQ(s.record.Pages[3].CheckResult, QStringLiteral("空白图框"));
  EXPECT_EQ(s.currentSpread, 0);
}

TEST_F(JobRunnerTest, AnEmptySelectionCreatesWithoutCopying) {
  for (const char* command : {kCreateAlbum, kCreateAlbumAuto}) {
    newAlbum(3);
    calls.clear();
    progress.captions.clear();
    JobWorkers workers = countingWorkers(0);
    // Without a fill worker, CREATEALBUMAUTO is still expected to finish Done and write the album.
    workers.fillEmptyFrames = nullptr;
    JobRunner runner(s, workers);
    const JobResult result = run(runner, command);
    EXPECT_EQ(result.outcome, JobOutcome::Done) << command;
    EXPECT_TRUE(calls.isEmpty()) << command << calls.join(",").toStdString();
    // Copying may appear as the first caption (CREATEALBUMAUTO's row lists it first) but must not
    // appear later, which would mean a copy phase ran.
    EXPECT_FALSE(progress.captions.contains(kCopyingCaption) &&
                 progress.captions.indexOf(kCopyingCaption) > 0)
        << command;
    EXPECT_TRUE(album::IsAlbumFile(s.albumFilePath())) << command;
  }
  calls.clear();
  // COPYPICTURE calls no worker when the selection is empty; with two selected photos it copies
  // once.
  JobRunner copier(s, countingWorkers(0));
  EXPECT_EQ(run(copier, kCopyPicture).outcome, JobOutcome::Done);
  EXPECT_TRUE(calls.isEmpty());
  JobRunner copier2(s, countingWorkers(2));
  run(copier2, kCopyPicture);
  EXPECT_EQ(calls, QStringList({"copy:1"}));
}

TEST_F(JobRunnerTest, CreateAlbumAutoCopiesFirstThenFillsEachSpreadAsItIsBuilt) {
  newAlbum(3);
  JobRunner runner(s, countingWorkers(5));
  const JobResult result = run(runner, kCreateAlbumAuto);
  EXPECT_EQ(result.outcome, JobOutcome::Done);
  // The copy precedes every fill, and each fill sees currentSpread set to the spread just built:
  // 0, then 1, then 2.
  EXPECT_EQ(calls, QStringList({"copy:1", "fill:0", "fill:1", "fill:2"}));
  EXPECT_EQ(progress.captions.mid(0, 3),
            QStringList({kCopyingCaption, kCopyingCaption, kCreatingCaption}));
  EXPECT_TRUE(result.albumWritten);
}

TEST_F(JobRunnerTest, CancelDuringCreateAlbumAutoStopsThePlacingAndStillWritesTheAlbum) {
  newAlbum(5);
  JobWorkers workers = countingWorkers(5);
  JobRunner* self = nullptr;
  // Cancels from inside the fill of spread 1, so spreads 2 to 4 are built but never filled.
  workers.fillEmptyFrames = [&](editor::AlbumSession& session) {
    calls << QStringLiteral("fill:%1").arg(session.currentSpread);
    // `self` is assigned only after the runner exists; the worker runs only inside Run, by which
    // time it is set.
    if (session.currentSpread == 1) self->Cancel();
  };
  JobRunner runner(s, workers);
  self = &runner;
  const JobResult result = run(runner, kCreateAlbumAuto);

  EXPECT_EQ(result.outcome, JobOutcome::Cancelled);
  EXPECT_TRUE(result.albumWritten);
  EXPECT_EQ(calls, QStringList({"copy:1", "fill:0", "fill:1"}));
  // Every spread is there; those after the cancel are blank.
  editor::AlbumSession reopened;
  ASSERT_TRUE(editor::ReadAlbum(reopened, s.albumFilePath(), nullptr));
  // All five spreads are written even though the job was cancelled.
  EXPECT_EQ(reopened.record.PageCount, 5);
  EXPECT_EQ(frameCountOf(1), 1);
  EXPECT_EQ(frameCountOf(2), 0);
  EXPECT_EQ(frameCountOf(4), 0);
}

TEST_F(JobRunnerTest, CancelFromTheSinkCountsAsTheCancelButton) {
  struct CancellingSink : RecordingProgress {
    // Cancels once two percents (0 and 25) have been reported, that is during the build. The copy
    // step, which follows the build, therefore never runs.
    bool cancelRequested() const override { return percents.size() >= 2; }
  } sink;
  newAlbum(4);
  JobRunner runner(s, countingWorkers(2));
  runner.CurrentJobCommand = QString::fromUtf8(kCreateAlbum);
  const JobResult result = runner.Run(&sink);
  EXPECT_EQ(result.outcome, JobOutcome::Cancelled);
  EXPECT_TRUE(result.albumWritten);
  EXPECT_TRUE(calls.isEmpty());  // a cancelled create copies nothing
  // The flag stays set after Run returns; the following Run clears it at its start, so COPYPICTURE
  // completes.
  EXPECT_TRUE(runner.CancelRequested.load());
  // The next job starts with the flag cleared.
  runner.CurrentJobCommand = QString::fromUtf8(kCopyPicture);
  EXPECT_EQ(runner.Run(&progress).outcome, JobOutcome::Done);
  EXPECT_EQ(calls, QStringList({"copy:1"}));
}

TEST_F(JobRunnerTest, AutoFillWritesTheAlbumFileEvenWhenCancelled) {
  test::AlbumFixture album({.spreads = 3});
  JobWorkers workers = countingWorkers(0);
  JobRunner* self = nullptr;
  // Cancel from inside the worker must show at once through the progress it was handed.
  workers.autoFillSpreads = [&](editor::AlbumSession&, platform::Progress& p) {
    self->Cancel();
    EXPECT_TRUE(p.cancelRequested());
    return true;
  };
  JobRunner runner(album.session, workers);
  self = &runner;
  runner.CurrentJobCommand = QString::fromUtf8(kAutoFill);
  const JobResult result = runner.Run(&progress);
  EXPECT_EQ(result.outcome, JobOutcome::Cancelled);
  EXPECT_TRUE(result.albumWritten);
  EXPECT_TRUE(album::IsAlbumFile(album.session.albumFilePath()));
  EXPECT_EQ(progress.captions.value(0), QStringLiteral("正在自动填充整本相册，请稍候..."));
}

TEST_F(JobRunnerTest, OpenAlbumReadsTheAlbumThenImportsItsImageFolderIntoAnEmptiedPool) {
  test::AlbumFixture album({.spreads = 3});
  ASSERT_TRUE(editor::SaveAlbumFile(album.session, album.session.albumFilePath()));
  // A stale pool entry that opening the album must clear before importing.
  s.pool.store.push_back({QStringLiteral("/old.jpg")});
  JobRunner runner(s, countingWorkers(0));
  runner.request.albumFile = album.session.albumFilePath();
  const JobResult result = run(runner, kOpenAlbum);

  EXPECT_EQ(result.outcome, JobOutcome::Done);
  EXPECT_FALSE(result.albumWritten);
  EXPECT_EQ(s.record.Name, album.session.record.Name);
  EXPECT_EQ(s.strip.size(), 3u);
  EXPECT_TRUE(s.pool.store.empty());
  // The album's image folder is imported into an emptied pool, and then the pool is refreshed.
  EXPECT_EQ(calls, QStringList({"import:image+empty", "refresh"}));
  EXPECT_EQ(progress.captions.first(), QStringLiteral("正在开启相册,请稍候..."));
  EXPECT_EQ(progress.captions.last(), QStringLiteral("正在导入照片,请稍候..."));

  calls.clear();
  runner.request.albumFile = folder.path("missing.alb");
  // A missing album file fails before any worker is called.
  EXPECT_EQ(run(runner, kOpenAlbum).outcome, JobOutcome::Failed);
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(JobRunnerTest, ImportRowsHandTheSourceToTheirWorker) {
  JobRunner runner(s, countingWorkers(0));
  runner.request.photoSource = QStringLiteral("/photos");
  run(runner, kOpenPhoto);
  run(runner, kAddPhoto);
  run(runner, kOpenFolder);
  // The photo rows hand their source to the load worker; OPENFOLDER imports it into the pool,
  // which is emptied first.
  EXPECT_EQ(calls, QStringList({"load:/photos", "load:/photos", "import:photos+empty"}));
}

TEST_F(JobRunnerTest, RowsWithoutWorkOnlyOpenAndCloseAndUnknownCommandsRunNothing) {
  newAlbum(2);
  const album::AlbumRecord before = s.record;
  JobRunner runner(s, countingWorkers(4));
  // Each of these rows reports a single caption and calls no worker.
  for (const char* command : {kOpenFolder2, kSaveTemplate, kRotatePhoto}) {
    progress.captions.clear();
    EXPECT_EQ(run(runner, command).outcome, JobOutcome::Done) << command;
    EXPECT_EQ(progress.captions.size(), 1) << command;
  }
  // An unknown command reports NotRun rather than Failed.
  EXPECT_EQ(run(runner, "NOSUCHJOB").outcome, JobOutcome::NotRun);
  // The output jobs need their parts; without them nothing runs.
  for (const char* command : {kMakeScreensaver, kMakeEAlbum, kUploadAlbum}) {
    EXPECT_EQ(run(runner, command).outcome, JobOutcome::NotRun) << command;
  }
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(s.record, before);
  // Nothing was written: the record is unchanged and the album folder was never created.
  EXPECT_FALSE(QFileInfo::exists(s.albumFolder));
}

TEST_F(JobRunnerTest, AJobStartedInTheBackgroundLeavesTheCallingThreadFreeAndHonoursCancel) {
  newAlbum(6);
  // reachedSpread2 tells this thread that the job is parked inside spread 2; mayGoOn releases it
  // again.
  QSemaphore reachedSpread2;
  QSemaphore mayGoOn;
  JobWorkers workers = countingWorkers(1);
  Qt::HANDLE jobThread = nullptr;
  workers.fillEmptyFrames = [&](editor::AlbumSession& session) {
    jobThread = QThread::currentThreadId();
    if (session.currentSpread == 2) {
      reachedSpread2.release();
      mayGoOn.acquire();
    }
  };
  JobRunner runner(s, workers);
  runner.CurrentJobCommand = QString::fromUtf8(kCreateAlbumAuto);
  SharedJobProgress shared;
  QFuture<JobResult> job = runner.Start(&shared);

  // The job waits inside spread 2 while this thread reads its progress.
  ASSERT_TRUE(reachedSpread2.tryAcquire(1, 60000));
  EXPECT_FALSE(job.isFinished());
  EXPECT_EQ(shared.caption(), QStringLiteral("正在创建相册，请稍候..."));
  EXPECT_EQ(shared.percent(), 17);  // after spread 1 of 6: 1 / 6, rounded
  // The cancel is seen after spread 2's fill returns, so later spreads stay blank, as
  // frameCountOf(5) == 0 checks.
  shared.cancel();                  // the Cancel button
  mayGoOn.release();
  job.waitForFinished();

  EXPECT_NE(jobThread, QThread::currentThreadId());
  EXPECT_EQ(job.result().outcome, JobOutcome::Cancelled);
  EXPECT_TRUE(job.result().albumWritten);
  EXPECT_TRUE(album::IsAlbumFile(s.albumFilePath()));
  EXPECT_EQ(frameCountOf(5), 0);
}

TEST_F(JobRunnerTest, AStartedJobReportsThroughSignalsOnTheCallingThreadAndShowsNothingItself) {
  test::EnsureGuiApplication();
  newAlbum(4);
  JobWorkers workers = countingWorkers(1);
  // A worker that has something to tell, as a failed photo copy does.
  workers.copySelectedPhotos = [](editor::AlbumSession&, platform::Progress&) {
    platform::prompter().info(QStringLiteral("以下照片未能复制到相册：\na.jpg"), QStringLiteral("错误"));
  };
  JobRunner runner(s, workers);
  runner.CurrentJobCommand = QString::fromUtf8(kCreateAlbumAuto);

  const Qt::HANDLE self = QThread::currentThreadId();
  // Any message put to the user from the job's thread would end the test.
  platform::setUserInterfaceThread(self);
  std::vector<int> percents;
  QStringList captions;
  QList<bool> busy;
  std::vector<JobResult> finished;
  bool offThread = false;
  // Connected with the loop as context: delivered on this thread, queued.
  QEventLoop loop;
  QObject::connect(&runner, &JobRunner::progressChanged, &loop, [&](int p) {
    offThread |= QThread::currentThreadId() != self;
    percents.push_back(p);
  });
  QObject::connect(&runner, &JobRunner::captionChanged, &loop, [&](const QString& c) {
    offThread |= QThread::currentThreadId() != self;
    captions << c;
  });
  // Records busy so the test can check it turns true on Start and false after the job finishes.
  QObject::connect(&runner, &JobRunner::busyChanged, &loop, [&](bool b) { busy << b; });
  QObject::connect(&runner, &JobRunner::finished, &loop, [&](const JobResult& r) {
    offThread |= QThread::currentThreadId() != self;
    finished.push_back(r);
    loop.quit();
  });
  // Safety timeout: if finished never arrives, the loop ends after 60 seconds and the size check
  // below fails.
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  runner.Start(nullptr);
  // Start sets busy synchronously, before the event loop runs.
  EXPECT_TRUE(runner.isBusy());
  loop.exec();

  ASSERT_EQ(finished.size(), 1u);
  EXPECT_FALSE(offThread);
  EXPECT_FALSE(runner.isBusy());
  EXPECT_EQ(busy, QList<bool>({true, false}));
  EXPECT_EQ(finished[0].outcome, JobOutcome::Done);
  EXPECT_TRUE(finished[0].albumWritten);
  EXPECT_EQ(percents, std::vector<int>({0, 25, 50, 75}));
  EXPECT_TRUE(captions.contains(QStringLiteral("正在创建相册，请稍候..."))) << captions.join(' ').toStdString();
  // What the worker told comes back in the result; nothing was shown off this thread.
  EXPECT_EQ(finished[0].messages,
            (std::vector<platform::Notice>{{QStringLiteral("以下照片未能复制到相册：\na.jpg"),
                                            QStringLiteral("错误")}}));
  // The prompter shows nothing, because the message was collected into the result rather than
  // displayed.
  EXPECT_TRUE(prompter.shown().empty());

  // Run() on the calling thread shows the same message at once, and signals too.
  prompter.clear();
  finished.clear();
  const JobResult direct = run(runner, kCreateAlbumAuto);
  EXPECT_TRUE(direct.messages.empty());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].thread, self);
  EXPECT_EQ(finished.size(), 1u);
  // Clears the user-interface thread so later tests are not bound to this one.
  platform::setUserInterfaceThread(nullptr);
}

TEST_F(JobRunnerTest, WithTheProgramsWorkersCreateAlbumAutoPlacesTheSelectedPhotos) {
  QStringList photos;
  for (int i = 0; i < 5; ++i) {
    const QString path = folder.path(QStringLiteral("photos/p%1.jpg").arg(i));
    ASSERT_TRUE(test::WriteJpeg(path, test::SolidImage(QSize(400, 300), QColor(40 * i, 90, 200))));
    photos << path;
  }
  PhotoSelection selection;
  platform::Progress quiet;
  // Five photos are selected and copied by the real workers below.
  ASSERT_EQ(LoadSelectedPhotos(selection, photos, true, quiet).added, 5);

  newAlbum(3);  // frames: 3 on the cover, 1 on the flyleaf, 3 on spread 2
  JobRunner runner(s, StandardJobWorkers(selection));
  const JobResult result = run(runner, kCreateAlbumAuto);
  EXPECT_EQ(result.outcome, JobOutcome::Done);
  // All five photos are copied into the album's image folder.
  EXPECT_EQ(QDir(s.imageFolder()).entryList(QDir::Files).size(), 5);
  EXPECT_EQ(editor::PanelCounterText(s.pool), QStringLiteral("已用照片：5 张，总计：5 张"));
  EXPECT_EQ(s.record.Pages[0].CheckResult, QStringLiteral("OK"));
  EXPECT_EQ(s.record.Pages[1].CheckResult, QStringLiteral("OK"));
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("空白图框"));  // photos ran out

  // The whole album filled once more photos come: AUTOFILL after COPYPICTURE.
  selection = PhotoSelection();
  const QString more = folder.path("photos/more.jpg");
  ASSERT_TRUE(test::WriteJpeg(more, test::GradientImage(QSize(400, 300))));
  const QString more2 = folder.path("photos/more2.jpg");
  ASSERT_TRUE(test::WriteJpeg(more2, test::SolidImage(QSize(300, 400), Qt::green)));
  ASSERT_EQ(LoadSelectedPhotos(selection, {more, more2}, true, quiet).added, 2);
  // COPYPICTURE copies the two new photos, and AUTOFILL then fills the frames of spread 2 that are
  // still blank.
  EXPECT_EQ(run(runner, kCopyPicture).outcome, JobOutcome::Done);
  EXPECT_EQ(run(runner, kAutoFill).outcome, JobOutcome::Done);
  editor::AlbumSession reopened;
  ASSERT_TRUE(editor::ReadAlbum(reopened, s.albumFilePath(), nullptr));
  EXPECT_EQ(reopened.record.Pages[2].CheckResult, QStringLiteral("OK"));
}

// Esc in the progress window part way through creating an album, and again
// while it opens: the editor (its facade following the runner's busy state,
// as the progress window connects them) shows what the album on disk holds.
TEST_F(JobRunnerTest, ACancelPartWayThroughLeavesTheEditorShowingTheSavedAlbum) {
  test::EnsureGuiApplication();
  QStringList photos;
  for (int i = 0; i < 12; ++i) {
    const QString path = folder.path(QStringLiteral("photos/p%1.jpg").arg(i));
    ASSERT_TRUE(test::WriteJpeg(path, test::SolidImage(QSize(400, 300), QColor(20 * i, 90, 200))));
    photos << path;
  }
  // Cancels once `caption` shows and the bar has reached `percent`, or
  // with a folder, once the folder holds `files` photos.
  struct CancelAt : RecordingProgress {
    CancelAt(const char* c, int p, QString f = {})
        : caption(QString::fromUtf8(c)), at(p), folder(std::move(f)) {}
    bool cancelRequested() const override {
      // Checks only while the named caption is the latest one, so an earlier phase is never cut
      // short.
      if (captions.isEmpty() || captions.last() != caption) return false;
      if (!folder.isEmpty()) {
        // Counts jpg files on disk, so the cancel lands only after at least `at` photos have been
        // copied.
        return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size() >= at;
      }
      // Without a folder, the cancel comes once the latest percent reaches `at`.
      return !percents.empty() && percents.back() >= at;
    }
    QString caption;
    int at;
    QString folder;
  };
  struct Case {
    const char* name;
    int copied;  // cancelled once the album holds this many photos; 0: while building
  };
  // Two cases: a cancel while spreads are built and a cancel once four photos have been copied.
  for (const Case& c : {Case{"while building", 0}, Case{"while copying", 4}}) {
    SCOPED_TRACE(c.name);
    // A fresh session and a folder per case keep the second case from seeing the first case's
    // files.
    s = editor::AlbumSession();
    newAlbum(4);
    s.albumFolder = folder.path(QStringLiteral("albums/%1").arg(QString::fromUtf8(c.name)));
    PhotoSelection selection;
    platform::Progress quiet;
    ASSERT_EQ(LoadSelectedPhotos(selection, photos, true, quiet).added, 12);
    JobRunner create(s, StandardJobWorkers(selection));
    create.CurrentJobCommand = QString::fromUtf8(kCreateAlbum);
    // While building, the first percent at or above 60 among 0, 25, 50 and 75 is 75, so the cancel
    // comes during the last spread.
    CancelAt createSink = c.copied > 0 ? CancelAt(kCopyingCaption, c.copied, s.imageFolder())
                                       : CancelAt(kCreatingCaption, 60);
    const JobResult made = create.Run(&createSink);
    ASSERT_EQ(made.outcome, JobOutcome::Cancelled);
    ASSERT_TRUE(made.albumWritten);
    const int onDisk =
        QDir(s.imageFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    // The copy may pass the threshold before the cancel is noticed, but it must not reach all 12
    // photos.
    EXPECT_GE(onDisk, c.copied);
    EXPECT_LT(onDisk, 12);

    editor::AlbumSession shown;
    editor::EditorFacade facade(shown);
    editor::PhotoPoolModel pool(facade);
    editor::PageStripModel strip(facade);
    PhotoSelection none;
    JobRunner open(shown, StandardJobWorkers(none));
    // Connected as the progress window does, so the facade's busy state follows the open job.
    QObject::connect(&open, &JobRunner::busyChanged, &facade, &editor::EditorFacade::setBusy);
    open.CurrentJobCommand = QString::fromUtf8(kOpenAlbum);
    open.request.albumFile = s.albumFilePath();
    // No folder is given, so the import is cancelled once its percent reaches 12.
    CancelAt openSink(kImportingCaption, 12);
    const JobOutcome opened = open.Run(&openSink).outcome;
    // With no photos on disk the import can finish before any percent reaches 12, so Done is
    // accepted only in that case.
    EXPECT_TRUE(opened == JobOutcome::Cancelled || (onDisk == 0 && opened == JobOutcome::Done));

    editor::AlbumSession saved;
    ASSERT_TRUE(editor::ReadAlbum(saved, s.albumFilePath(), nullptr));
    // The editor must match the saved album: the same spread count in the record and the strip,
    // and a pool holding exactly the photos on disk, none of them used.
    EXPECT_EQ(shown.record.PageCount, saved.record.PageCount);
    EXPECT_EQ(strip.rowCount(), saved.record.PageCount);
    EXPECT_EQ(static_cast<int>(shown.pool.store.size()), onDisk);
    EXPECT_EQ(pool.counterText(), QStringLiteral("已用：0/%1").arg(onDisk));
    EXPECT_EQ(editor::PanelCounterText(shown.pool),
              QStringLiteral("已用照片：0 张，总计：%1 张").arg(onDisk));
  }
}

TEST_F(JobRunnerTest, TemplateFilesComeTwoPerSpreadAndOnlyFromPlainIdentifiers) {
  album::AlbumRecord r;
  r.PageCount = 2;
  r.Pages.resize(3);
  // A template name that holds path parts yields an empty entry instead of a path outside the
  // template folder.
  r.Pages[0] = {{}, {}, QStringLiteral("two"), QStringLiteral("../../etc/passwd"), {}};
  r.Pages[1] = {{}, {}, QString(), QStringLiteral("one"), {}};
  const QStringList files = AlbumTemplateFiles(r);
  // There are two entries per spread for PageCount spreads (2 × 2 = 4); the third Pages element is
  // not used.
  ASSERT_EQ(files.size(), 4);
  EXPECT_EQ(files[0], folder.path("app/Data/template/two.tpt"));
  // An empty left template gives an empty entry, just as an invalid name does.
  EXPECT_EQ(files[1], QString());
  EXPECT_EQ(files[2], QString());
  EXPECT_EQ(files[3], folder.path("app/Data/template/one.tpt"));
}

}  // namespace
}  // namespace vtl::jobs

namespace vtl::jobs {
namespace {

TEST(UserInterfaceThread, AMessageFromAnotherThreadEndsTheProgramUnlessThatThreadHasItsOwnPrompter) {
  // The threadsafe style re-runs the test binary for the death test, which gtest recommends when
  // threads are in use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Marks this thread as the user-interface thread; messages from any other thread are then
  // checked.
  platform::setUserInterfaceThread(QThread::currentThreadId());
  // A job's thread collects its messages: allowed.
  std::thread([] {
    platform::ScriptedPrompter own;
    const platform::ScopedThreadPrompter scope(&own);
    platform::prompter().info(QStringLiteral("x"), QStringLiteral("y"));
  }).join();
  // A message on the user-interface thread itself goes through with no special prompter.
  platform::prompter().info(QStringLiteral("on this thread"), QStringLiteral("y"));
  // A plain thread without its own prompter must end the program with this message.
  EXPECT_DEATH(std::thread([] { platform::prompter().info(QStringLiteral("x"), QStringLiteral("y")); }).join(),
               "off the user-interface thread");
  // Clears the user-interface thread so other tests run without the check.
  platform::setUserInterfaceThread(nullptr);
}

}  // namespace
}  // namespace vtl::jobs
