// The editor facade: what each operation announces, undo and redo of every
// kind of canvas edit back to the same bytes, a drag merged into one step,
// the item models that follow the announcements, and the work done on the
// editor's own thread while the calling thread goes on.
#include "editor/editor_facade.h"

#include "canvas/layer_stream.h"
#include "editor/album_save.h"
#include "editor/frames.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"
#include "editor/page_guides.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_selection.h"
#include "platform/prompter.h"
#include "platform/write_faults.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace vtl::editor {
namespace {

// Every signal of the facade, as "name(arguments)", in order.
class SignalLog {
 public:
  explicit SignalLog(EditorFacade& f) {
    const auto add = [this](const QString& entry) { entries << entry; };
    QObject::connect(&f, &EditorFacade::albumOpened, [add] { add("albumOpened"); });
    QObject::connect(&f, &EditorFacade::spreadOpened, [add](int i) { add(QString("spreadOpened(%1)").arg(i)); });
    QObject::connect(&f, &EditorFacade::spreadsInserted,
                     [add](int a, int n) { add(QString("spreadsInserted(%1,%2)").arg(a).arg(n)); });
    QObject::connect(&f, &EditorFacade::spreadsRemoved,
                     [add](int a, int n) { add(QString("spreadsRemoved(%1,%2)").arg(a).arg(n)); });
    QObject::connect(&f, &EditorFacade::spreadMoved,
                     [add](int a, int b) { add(QString("spreadMoved(%1,%2)").arg(a).arg(b)); });
    QObject::connect(&f, &EditorFacade::spreadChanged, [add](int i) { add(QString("spreadChanged(%1)").arg(i)); });
    QObject::connect(&f, &EditorFacade::frameChanged, [add](int n) { add(QString("frameChanged(%1)").arg(n)); });
    QObject::connect(&f, &EditorFacade::selectionChanged,
                     [add](int n) { add(QString("selectionChanged(%1)").arg(n)); });
    QObject::connect(&f, &EditorFacade::sideSelected,
                     [add](int n) { add(QString("sideSelected(%1)").arg(n)); });
    QObject::connect(&f, &EditorFacade::poolChanged, [add] { add("poolChanged"); });
    QObject::connect(&f, &EditorFacade::modifiedChanged,
                     [add](bool m) { add(QString("modifiedChanged(%1)").arg(m)); });
    QObject::connect(&f, &EditorFacade::busyChanged, [add](bool b) { add(QString("busyChanged(%1)").arg(b)); });
  }
  QStringList take() {
    QStringList out = entries;
    entries.clear();
    return out;
  }
  QStringList entries;
};

class EditorFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    AlbumSession& s = album.session;
    ASSERT_TRUE(album.ok());
    // Two photo frames on each side of the template.
    templatePath = album.folder.path(QStringLiteral("two.tpt"));
    ASSERT_TRUE(test::WriteTestTemplate(templatePath, QSize(s.pageWidth(), s.pageHeight()),
                                        {QRect(20, 20, 200, 150), QRect(250, 20, 200, 150)}));
    for (const char* name : {"a.jpg", "b.jpg"}) {
      PoolPhoto photo;
      photo.path = album.writePhoto(QString::fromUtf8(name), QSize(640, 480));
      AddPhotoToPool(s, photo);
    }
    ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
    log.take();
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  QByteArray stream() const { return canvas::encodeLayerStream(album.session.canvas, 90); }

  test::AlbumFixture album{{.spreads = 5, .minPage = 3}};
  platform::ScriptedPrompter prompter;
  EditorFacade facade{album.session};
  SignalLog log{facade};
  QString templatePath;
};

TEST_F(EditorFacadeTest, SpreadOperationsAnnounceWhatChanged) {
  ASSERT_TRUE(facade.selectSpread(2));
  EXPECT_EQ(log.take(), QStringList({"spreadChanged(0)", "spreadOpened(2)"}));

  ASSERT_TRUE(facade.addSpread());
  EXPECT_EQ(log.take(), QStringList({"spreadsInserted(3,1)", "spreadChanged(2)", "spreadOpened(3)"}));
  EXPECT_EQ(album.session.record.PageCount, 6);

  prompter.answerQuestions({true});
  ASSERT_TRUE(facade.deleteSpread(3));
  EXPECT_EQ(log.take(), QStringList({"spreadsRemoved(3,1)", "spreadOpened(3)", "poolChanged"}));
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("确定要删除页面 5 和 6 吗?")}));

  ASSERT_TRUE(facade.moveSpread(2, 5));
  EXPECT_EQ(log.take(), QStringList({"spreadMoved(2,5)"}));

  // Refused or answered No: nothing changes, nothing is announced.
  prompter.clear();
  EXPECT_FALSE(facade.deleteSpread(0));
  EXPECT_FALSE(facade.deleteSpread(3));  // No is the default answer
  EXPECT_EQ(prompter.texts(),
            QStringList({QStringLiteral("封底和封面不能删除"), QStringLiteral("确定要删除页面 5 和 6 吗?")}));
  EXPECT_TRUE(log.take().isEmpty());

  // A job holds the session: every change is refused until it gives it back.
  facade.setBusy(true);
  EXPECT_FALSE(facade.selectSpread(1));
  EXPECT_FALSE(facade.dropTemplate(templatePath, 1));
  facade.setBusy(false);
  EXPECT_EQ(log.take(), QStringList({"busyChanged(1)", "busyChanged(0)", "albumOpened",
                                     QString("spreadOpened(%1)").arg(album.session.currentSpread),
                                     "poolChanged"}));
}

TEST_F(EditorFacadeTest, EveryCanvasEditUndoesAndRedoesToTheSameBytes) {
  ASSERT_TRUE(facade.selectSpread(2));
  const auto frameOf = [&](int n) { return n; };
  struct Edit {
    const char* name;
    std::function<bool()> run;
  };
  const std::vector<Edit> edits = {
      {"drop template", [&] { return facade.dropTemplate(templatePath, 1); }},
      {"drop photo", [&] { return facade.dropPhoto(frameOf(1), QStringLiteral("a.jpg")); }},
      {"zoom", [&] { return facade.zoomPhoto(1, true); }},
      {"rotate", [&] { return facade.rotatePhoto(1, 90); }},
      {"colour", [&] { return facade.setColourOptimisation(1, true); }},
      {"fill", [&] { return facade.fillEmptyFrames() > 0; }},
      {"empty", [&] { return facade.emptyFrame(1); }},
      {"swap", [&] { return facade.swapPageSides(); }},
      {"add text", [&] { return facade.addTextItem() > 0; }},
  };
  std::vector<QByteArray> states{stream()};
  for (const Edit& edit : edits) {
    ASSERT_TRUE(edit.run()) << edit.name;
    states.push_back(stream());
    EXPECT_NE(states.back(), states[states.size() - 2]) << edit.name;
  }
  ASSERT_EQ(facade.undoStack()->count(), static_cast<int>(edits.size()));
  for (int i = static_cast<int>(edits.size()) - 1; i >= 0; --i) {
    facade.undoStack()->undo();
    EXPECT_EQ(stream(), states[i]) << "undo " << edits[i].name;
  }
  for (size_t i = 0; i < edits.size(); ++i) {
    facade.undoStack()->redo();
    EXPECT_EQ(stream(), states[i + 1]) << "redo " << edits[i].name;
  }
  EXPECT_TRUE(facade.isModified());

  // A change of spread starts a new history.
  ASSERT_TRUE(facade.selectSpread(3));
  EXPECT_EQ(facade.undoStack()->count(), 0);
  EXPECT_FALSE(facade.isModified());
}

TEST_F(EditorFacadeTest, ADragIsOneStepAndEachMoveIsAnnounced) {
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  ASSERT_TRUE(facade.zoomPhoto(1, true));  // room to pan
  facade.selectFrame(1);  // false when the drop selected it already
  ASSERT_EQ(album.session.selectedFrame, 1);
  const int before = facade.undoStack()->count();
  const QByteArray start = stream();
  log.take();
  // Small steps both ways: the zoomed photo has only a few pixels to spare.
  for (const QPoint step : {QPoint(1, 1), QPoint(-2, -2), QPoint(1, 0)}) {
    ASSERT_TRUE(facade.dragSelectedFrame(step.x(), step.y(), 1.0)) << step.x() << "," << step.y();
  }
  EXPECT_EQ(log.take(), QStringList({"frameChanged(1)", "frameChanged(1)", "frameChanged(1)"}));
  EXPECT_EQ(facade.undoStack()->count(), before + 1);
  const QByteArray moved = stream();
  facade.undoStack()->undo();
  EXPECT_EQ(stream(), start);
  facade.undoStack()->redo();
  EXPECT_EQ(stream(), moved);
}

TEST_F(EditorFacadeTest, TheModelsFollowTheAlbum) {
  PageStripModel strip(facade);
  PhotoPoolModel pool(facade);
  QAbstractItemModelTester stripTester(&strip, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester poolTester(&pool, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto captions = [&] {
    QStringList out;
    for (int i = 0; i < strip.rowCount(); ++i) out << strip.index(i).data().toString();
    return out;
  };
  const auto files = [&] {
    QStringList out;
    for (int i = 0; i < strip.rowCount(); ++i) {
      out << strip.index(i).data(PageStripModel::PageFileRole).toString();
    }
    return out;
  };
  EXPECT_EQ(captions(), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6", "7 | 8"}));
  ASSERT_TRUE(facade.selectSpread(2));
  EXPECT_TRUE(strip.index(2).data(PageStripModel::CurrentRole).toBool());
  EXPECT_FALSE(strip.index(0).data(PageStripModel::CurrentRole).toBool());
  ASSERT_TRUE(facade.addSpread());
  EXPECT_EQ(captions(), QStringList({"封底 | 封面", "扉页 | 2", "3 | 4", "5 | 6", "7 | 8", "9 | 10"}));
  EXPECT_EQ(files(), [&] {
    QStringList out;
    for (const auto& entry : album.session.record.Pages) out << entry.PageFile;
    return out;
  }());
  ASSERT_TRUE(facade.moveSpread(3, 6));
  EXPECT_EQ(files().last(), album.session.record.Pages.back().PageFile);
  EXPECT_EQ(captions().last(), QStringLiteral("9 | 10"));

  EXPECT_EQ(pool.rowCount(), 2);
  EXPECT_EQ(pool.counterText(), QStringLiteral("已用：0/2"));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  EXPECT_EQ(pool.counterText(), QStringLiteral("已用：1/2"));
  EXPECT_TRUE(pool.index(0).data(PhotoPoolModel::UsedRole).toBool() ||
              pool.index(1).data(PhotoPoolModel::UsedRole).toBool());
}

TEST_F(EditorFacadeTest, SeveralSpreadsAreAddedAfterTheOpenOneUpToTheMaximum) {
  AlbumSession& s = album.session;
  s.record.MaxPage = 8;
  ASSERT_TRUE(facade.selectSpread(2));
  log.take();
  ASSERT_TRUE(facade.addSpreads(2));
  EXPECT_EQ(log.take(), QStringList({"spreadsInserted(3,2)", "spreadChanged(2)", "spreadOpened(4)"}));
  EXPECT_EQ(s.record.PageCount, 7);
  // One place left: one spread is added of the three asked for.
  ASSERT_TRUE(facade.addSpreads(3));
  EXPECT_EQ(log.take(), QStringList({"spreadsInserted(5,1)", "spreadChanged(4)", "spreadOpened(5)"}));
  EXPECT_EQ(s.record.PageCount, 8);
  EXPECT_FALSE(facade.addSpreads(1));
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("相册页数已经达到最大数量")}));
  EXPECT_TRUE(log.take().isEmpty());
  // The album file lists every spread added.
  AlbumSession reread;
  EditorFacade other(reread);
  ASSERT_TRUE(other.openAlbum(s.albumFilePath()));
  EXPECT_EQ(reread.record.PageCount, 8);
}

TEST_F(EditorFacadeTest, UnusedPhotosLeaveThePoolWithTheirFiles) {
  AlbumSession& s = album.session;
  const QString a = album.photoPath(QStringLiteral("a.jpg"));
  const QString b = album.photoPath(QStringLiteral("b.jpg"));
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  log.take();

  // Only the used photo selected: nothing goes, and the user is told.
  EXPECT_FALSE(facade.deleteUnusedPhotos({a}));
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("只能删除还未使用过的照片")}));
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_EQ(log.take(), QStringList({"poolChanged"}));

  // Clearing answered No keeps everything.
  prompter.clear();
  EXPECT_FALSE(facade.clearUnusedPhotos());
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("确定要清空所有未使用的照片吗?")}));
  EXPECT_EQ(s.pool.store.size(), 2u);
  EXPECT_TRUE(log.take().isEmpty());

  // Yes: the unused photo goes, the used one stays.
  prompter.clear();
  prompter.answerQuestions({true});
  EXPECT_TRUE(facade.clearUnusedPhotos());
  EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("确定要清空所有未使用的照片吗?")}));
  ASSERT_EQ(s.pool.store.size(), 1u);
  EXPECT_EQ(s.pool.store[0].path, a);
  EXPECT_FALSE(QFileInfo::exists(b));
  EXPECT_TRUE(QFileInfo::exists(a));
  EXPECT_EQ(log.take(), QStringList({"poolChanged"}));
}

TEST_F(EditorFacadeTest, HidingUsedPhotosRenewsTheVisibleList) {
  AlbumSession& s = album.session;
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  log.take();
  ASSERT_TRUE(facade.setHideUsedPhotos(true));
  EXPECT_EQ(log.take(), QStringList({"poolChanged"}));
  ASSERT_EQ(s.pool.visible.size(), 1u);
  EXPECT_EQ(s.pool.store[s.pool.visible[0]].path, album.photoPath(QStringLiteral("b.jpg")));
  EXPECT_FALSE(facade.setHideUsedPhotos(true));  // no change, nothing said
  EXPECT_TRUE(log.take().isEmpty());
  facade.setBusy(true);
  EXPECT_FALSE(facade.setHideUsedPhotos(false));
  facade.setBusy(false);
  ASSERT_TRUE(facade.setHideUsedPhotos(false));
  EXPECT_EQ(s.pool.visible.size(), 2u);
}

// The file's inode: a durable write replaces the file, so it changes.
ino_t InodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(EditorFacadeTest, AnEndedGestureIsOneStepAndTheNextStartsAnother) {
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  ASSERT_TRUE(facade.zoomPhoto(1, true));
  ASSERT_TRUE(facade.zoomPhoto(1, true));  // one held button so far
  facade.endGesture();
  const int before = facade.undoStack()->count();
  ASSERT_TRUE(facade.zoomPhoto(1, true));  // pressed again: a step of its own
  EXPECT_EQ(facade.undoStack()->count(), before + 1);
  facade.selectFrame(1);
  ASSERT_TRUE(facade.dragSelectedFrame(1, 0, 1.0));
  ASSERT_TRUE(facade.dragSelectedFrame(-1, 0, 1.0));
  facade.endGesture();
  ASSERT_TRUE(facade.dragSelectedFrame(-1, 0, 1.0));
  EXPECT_EQ(facade.undoStack()->count(), before + 3);
}

TEST_F(EditorFacadeTest, SelectingASideOutlinesItsPage) {
  ASSERT_TRUE(facade.selectSpread(2));
  log.take();
  ASSERT_TRUE(facade.selectSide(1));
  EXPECT_EQ(album.session.selectedSide, 1);
  const canvas::LayeredImage& c = album.session.canvas;
  EXPECT_EQ(c.objectProperty(c.findObject(QString::fromLatin1(kGuidePageRight)), QStringLiteral("VISIBLE")),
            QStringLiteral("1"));
  EXPECT_EQ(c.objectProperty(c.findObject(QString::fromLatin1(kGuidePageLeft)), QStringLiteral("VISIBLE")),
            QStringLiteral("0"));
  EXPECT_FALSE(facade.selectSide(2));
  EXPECT_EQ(log.take(), QStringList({"sideSelected(1)"}));
}

// Every file of the album folder (pages, album file) with its bytes.
QMap<QString, QByteArray> AlbumFiles(const AlbumSession& s) {
  QMap<QString, QByteArray> files;
  const QDir pages(s.pageFolder());
  for (const QString& name : pages.entryList(QDir::Files)) {
    QFile file(pages.filePath(name));
    if (file.open(QIODevice::ReadOnly)) files.insert(name, file.readAll());
  }
  QFile albumFile(s.albumFilePath());
  if (albumFile.open(QIODevice::ReadOnly)) {
    files.insert(QStringLiteral("album"), albumFile.readAll());
  }
  return files;
}

// A job run as the progress window runs it: the facade is busy meanwhile.
jobs::JobResult RunJob(EditorFacade& facade, AlbumSession& s, const char* command,
                       const QString& pdfFile = {}) {
  jobs::PhotoSelection selection;
  jobs::JobRunner runner(s, jobs::StandardJobWorkers(selection));
  QObject::connect(&runner, &jobs::JobRunner::busyChanged, &facade, &EditorFacade::setBusy);
  runner.CurrentJobCommand = QString::fromLatin1(command);
  runner.request.pdfFile = pdfFile;
  return runner.Run(nullptr);
}

TEST_F(EditorFacadeTest, SavingAndJobsThatChangeNothingKeepTheHistory) {
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  const QByteArray placed = stream();
  ASSERT_TRUE(facade.save());
  EXPECT_EQ(facade.undoStack()->count(), 2);
  EXPECT_FALSE(facade.isModified());

  // The PDF export puts spread after spread on the canvas and the open one back.
  ASSERT_TRUE(facade.dropPhoto(2, QStringLiteral("b.jpg")));
  const QByteArray both = stream();
  ASSERT_EQ(RunJob(facade, album.session, jobs::kExportPdf, album.folder.path("book.pdf")).outcome,
            jobs::JobOutcome::Done);
  EXPECT_EQ(album.session.currentSpread, 2);
  EXPECT_EQ(stream(), both);
  EXPECT_EQ(facade.undoStack()->count(), 3);
  EXPECT_TRUE(facade.isModified());  // the second photo is still only on the canvas
  facade.undoStack()->undo();
  EXPECT_EQ(stream(), placed);
  facade.undoStack()->redo();
  EXPECT_EQ(stream(), both);

  // A job that opens another spread (or album) starts a new history.
  facade.setBusy(true);
  ASSERT_TRUE(OpenSpread(album.session, 3));
  facade.setBusy(false);
  EXPECT_EQ(facade.undoStack()->count(), 0);
  EXPECT_FALSE(facade.isModified());
}

TEST_F(EditorFacadeTest, FillingTheWholeAlbumIsOneStepThatPutsEverySpreadBack) {
  AlbumSession& s = album.session;
  for (const char* name : {"c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"}) {
    PoolPhoto photo;
    photo.path = album.writePhoto(QString::fromUtf8(name), QSize(640, 480), QColor(40, 120, 200));
    AddPhotoToPool(s, photo);
  }
  // Empty frames on spreads 2 and 3; on spread 4, the open one, a photo
  // placed and not saved yet.
  for (const int spread : {2, 3}) {
    ASSERT_TRUE(facade.selectSpread(spread));
    ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  }
  ASSERT_TRUE(facade.selectSpread(4));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 1));
  ASSERT_TRUE(facade.dropPhoto(1, QStringLiteral("a.jpg")));
  const int steps = facade.undoStack()->count();
  ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));  // the album file as the record is now
  const QMap<QString, QByteArray> filesBefore = AlbumFiles(s);
  const QByteArray canvasBefore = stream();
  const std::vector<album::SpreadEntry> pagesBefore = s.record.Pages;
  const std::vector<QByteArray> stripBefore = [&] {
    std::vector<QByteArray> previews;
    for (const StripItem& item : s.strip) previews.push_back(item.preview);
    return previews;
  }();

  ASSERT_EQ(RunJob(facade, s, jobs::kAutoFill).outcome, jobs::JobOutcome::Done);
  EXPECT_EQ(s.currentSpread, 0);
  ASSERT_EQ(facade.undoStack()->count(), steps + 1);
  EXPECT_EQ(facade.undoStack()->undoText(), QString::fromUtf8(kFillAlbumOperation));
  const QMap<QString, QByteArray> filesAfter = AlbumFiles(s);
  const QByteArray canvasAfter = stream();
  for (const int spread : {2, 3, 4}) {
    const QString page = QFileInfo(s.pageFilePath(spread)).fileName();
    EXPECT_NE(filesAfter.value(page), filesBefore.value(page)) << spread;
  }
  EXPECT_FALSE(s.record.Pages[2].UsedFiles.isEmpty());

  // Undo: every spread the fill wrote, the record, the strip and the open
  // spread with its unsaved photo, as they were.
  log.take();
  facade.undoStack()->undo();
  EXPECT_EQ(AlbumFiles(s), filesBefore);
  EXPECT_EQ(s.currentSpread, 4);
  EXPECT_EQ(stream(), canvasBefore);
  EXPECT_TRUE(s.record.Pages == pagesBefore);
  for (size_t i = 0; i < s.strip.size(); ++i) EXPECT_EQ(s.strip[i].preview, stripBefore[i]) << i;
  EXPECT_TRUE(facade.isModified());
  const QStringList told = log.take();
  for (const QString& entry :
       {QStringLiteral("spreadChanged(2)"), QStringLiteral("spreadChanged(3)"),
        QStringLiteral("spreadOpened(4)"), QStringLiteral("poolChanged")}) {
    EXPECT_TRUE(told.contains(entry)) << entry.toStdString();
  }
  // The edits before the fill are still there to undo.
  facade.undoStack()->undo();
  EXPECT_NE(stream(), canvasBefore);
  facade.undoStack()->redo();
  EXPECT_EQ(stream(), canvasBefore);

  // Redo: the filled album again, byte for byte.
  facade.undoStack()->redo();
  EXPECT_EQ(AlbumFiles(s), filesAfter);
  EXPECT_EQ(s.currentSpread, 0);
  EXPECT_EQ(stream(), canvasAfter);
  EXPECT_FALSE(facade.isModified());
}

class EditorFacadeInBackgroundTest : public EditorFacadeTest {
 protected:
  void SetUp() override {
    EditorFacadeTest::SetUp();
    // A message put to the program's prompter from any other thread ends the test.
    platform::setUserInterfaceThread(QThread::currentThreadId());
    facade.setWorkMode(EditorFacade::WorkMode::InBackground);
  }
  void TearDown() override {
    platform::setUserInterfaceThread(nullptr);
    platform::clearWriteFaults();
    EditorFacadeTest::TearDown();
  }
  // Lets the event loop run until `count` operations have ended.
  bool waitForOperations(QSignalSpy& finished, int count) {
    while (finished.count() < count) {
      if (!finished.wait(10000)) return false;
    }
    return !facade.isBusy();
  }
};

TEST_F(EditorFacadeInBackgroundTest, TheWorkRunsOffTheCallingThreadAndIsAnnouncedBack) {
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  const QString cover = album.session.pageFilePath(0);
  const ino_t coverBefore = InodeOf(cover);
  ASSERT_TRUE(facade.selectSpread(2));
  EXPECT_TRUE(facade.isBusy());
  EXPECT_FALSE(facade.dropTemplate(templatePath, 1));  // the worker has the session
  // This thread runs no event loop here: only another thread can write the
  // spread left (and its page file is written before the next one opens).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (InodeOf(cover) == coverBefore && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(InodeOf(cover), coverBefore);
  EXPECT_EQ(log.entries, QStringList({"busyChanged(1)"}));  // nothing announced yet
  ASSERT_TRUE(waitForOperations(finished, 1));
  EXPECT_EQ(finished.at(0), QVariantList({QStringLiteral("选择页面"), true}));
  EXPECT_EQ(log.take(), QStringList({"busyChanged(1)", "busyChanged(0)", "spreadChanged(0)",
                                     "spreadOpened(2)"}));

  // A rule's message on the worker is shown here, after the work.
  platform::injectWriteFault(platform::WriteStep::Create, 1);
  ASSERT_TRUE(facade.selectSpread(3));
  ASSERT_TRUE(waitForOperations(finished, 2));
  EXPECT_EQ(finished.at(1), QVariantList({QStringLiteral("选择页面"), false}));
  EXPECT_EQ(album.session.currentSpread, 2);  // the spread that could not be written stays
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("保存页面失败")))
      << prompter.shown()[0].text.toStdString();
  EXPECT_EQ(prompter.shown()[0].thread, QThread::currentThreadId());
  EXPECT_EQ(log.take(), QStringList({"busyChanged(1)", "busyChanged(0)"}));
}

TEST_F(EditorFacadeInBackgroundTest, UndoingAFillWritesThePagesBackOnTheWorker) {
  AlbumSession& s = album.session;
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(waitForOperations(finished, 1));
  ASSERT_TRUE(facade.dropTemplate(templatePath, 0));
  ASSERT_TRUE(waitForOperations(finished, 2));
  ASSERT_TRUE(facade.save());
  ASSERT_TRUE(waitForOperations(finished, 3));
  const QMap<QString, QByteArray> before = AlbumFiles(s);
  const QByteArray canvasBefore = stream();

  ASSERT_EQ(RunJob(facade, s, jobs::kAutoFill).outcome, jobs::JobOutcome::Done);
  const QMap<QString, QByteArray> after = AlbumFiles(s);
  ASSERT_NE(after, before);
  facade.undoStack()->undo();
  EXPECT_EQ(stream(), canvasBefore);  // the canvas at once
  EXPECT_TRUE(facade.isBusy());       // the files on the worker
  ASSERT_TRUE(waitForOperations(finished, 4));
  EXPECT_EQ(finished.last(), QVariantList({QString::fromUtf8(kFillAlbumOperation), true}));
  EXPECT_EQ(AlbumFiles(s), before);
  facade.undoStack()->redo();
  ASSERT_TRUE(waitForOperations(finished, 5));
  EXPECT_EQ(AlbumFiles(s), after);
}

TEST_F(EditorFacadeInBackgroundTest, DragStepsThatComeWhileWorkRunsAreAddedUpAndKept) {
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  int done = 0;
  ASSERT_TRUE(facade.selectSpread(2));
  ASSERT_TRUE(waitForOperations(finished, ++done));
  for (const std::function<bool()>& step :
       std::vector<std::function<bool()>>{[&] { return facade.dropTemplate(templatePath, 0); },
                                          [&] { return facade.dropPhoto(1, QStringLiteral("a.jpg")); },
                                          [&] { return facade.zoomPhoto(1, true); }}) {
    ASSERT_TRUE(step());
    ASSERT_TRUE(waitForOperations(finished, ++done));
  }
  facade.selectFrame(1);
  ASSERT_EQ(album.session.selectedFrame, 1);
  const int before = facade.undoStack()->count();
  log.take();
  // Three steps at once: the first starts, the other two wait as one.
  ASSERT_TRUE(facade.dragSelectedFrame(1, 1, 1.0));
  ASSERT_TRUE(facade.dragSelectedFrame(-1, -1, 1.0));
  ASSERT_TRUE(facade.dragSelectedFrame(-1, -1, 1.0));
  ASSERT_TRUE(waitForOperations(finished, done + 2));
  EXPECT_EQ(finished.count(), done + 2);
  EXPECT_EQ(log.entries.count(QStringLiteral("frameChanged(1)")), 2);
  EXPECT_EQ(facade.undoStack()->count(), before + 1);  // one drag, one step to undo

  // The mouse is released while steps are still kept: they stay in this
  // drag, and the next drag is a step of its own.
  ASSERT_TRUE(facade.dragSelectedFrame(1, 1, 1.0));
  ASSERT_TRUE(facade.dragSelectedFrame(-1, -1, 1.0));
  facade.endGesture();
  ASSERT_TRUE(waitForOperations(finished, done + 4));
  EXPECT_EQ(facade.undoStack()->count(), before + 1);
  ASSERT_TRUE(facade.dragSelectedFrame(1, 1, 1.0));
  ASSERT_TRUE(waitForOperations(finished, done + 5));
  EXPECT_EQ(facade.undoStack()->count(), before + 2);
}

}  // namespace
}  // namespace vtl::editor
