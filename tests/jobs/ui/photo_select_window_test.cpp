/*
 * Tests PhotoSelectWindow, the window where the user builds a PhotoSelection before a job runs.
 * The fixture writes three photos with known EXIF dates, a scripted prompter, and a JobRunner
 * whose StandardJobWorkers act on the same selection. Each action can therefore be checked both in
 * the list widget and in the selection. The tests cover adding by file dialog and by drop, the
 * remembered start folder, sorting, turning, delete and clear, and thumbnails made on a thread
 * pool. They also cover cancelling a long load and running the create job with and without photos.
 */
#include "jobs/ui/photo_select_window.h"

#include "album/album_file.h"
#include "jobs/job_workers.h"
#include "jobs/photo_fixture.h"
#include "jobs/ui/photo_load_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/program_settings.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace vtl::jobs::ui {
namespace {

using Window = PhotoSelectWindow;

// Three photos: a.jpg shot in 2021, b.jpg in 2020, c.jpg without EXIF (its
// file date, today, is its time); and a session ready for a new album.
class PhotoSelectWindowTest : public ::testing::Test {
 protected:
  // All three files hold the same 640x480 quarter picture and differ only in EXIF date. An empty
  // returned path means a write failed, which the assertion catches.
  void SetUp() override {
    platform::setPrompter(&prompter);
    platform::setAppFolder(folder.path("app"));
    const QImage picture = test::QuarterPicture(QSize(640, 480));
    a = test::WritePhotoFile(folder.path("in/a.jpg"), {picture, "2021:03:04 05:06:07", {}});
    b = test::WritePhotoFile(folder.path("in/b.jpg"), {picture, "2020:01:02 03:04:05", {}});
    c = test::WritePhotoFile(folder.path("in/c.jpg"), {picture, {}, {}});
    ASSERT_FALSE(a.isEmpty() || b.isEmpty() || c.isEmpty());
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // Captions in the selection's current order.
  QStringList captions() const {
    QStringList out;
    for (const SelectedPhoto& photo : selection.photos()) out << photo.caption;
    return out;
  }
  // Asserts the button exists and is enabled first, so a disabled button fails the test rather
  // than silently ignoring the click.
  static void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Makes the given row the only selected item.
  static void selectRow(Window& window, int row) {
    window.list()->clearSelection();
    window.list()->item(row)->setSelected(true);
  }
  // True once every photo has a thumbnail; the tests wait on it because thumbnails are made in the
  // background.
  bool thumbnailsThere() const {
    for (const SelectedPhoto& photo : selection.photos()) {
      if (photo.thumbnail.isNull()) return false;
    }
    return true;
  }

  test::TestFolder folder;
  platform::ScriptedPrompter prompter;
  PhotoSelection selection;
  editor::AlbumSession session;
  // The runner's workers act on this selection, so a create copies the photos the window lists.
  JobRunner runner{session, StandardJobWorkers(selection)};
  QString a, b, c;
};

TEST_F(PhotoSelectWindowTest, ChosenPhotosAreListedOnceWithTheirLinesAndTheCount) {
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 0 张"));

  // Three scripted dialog answers: b and a; then a, c and a again; then an empty list, as a
  // cancelled dialog gives.
  prompter.answerFileLists({{b, a}, {a, c, a}, {}});
  click(window.addButton());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::FileChoice);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("请选择照片"));
  EXPECT_EQ(prompter.shown()[0].filter, QStringLiteral("jpeg file(*.jpg)|*.jpg"));
  // Two rows, with a.jpg first although b was chosen first.
  ASSERT_EQ(window.list()->count(), 2);
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 2 张"));
  // Each row shows the caption and, on a second line, the photo's info text.
  EXPECT_EQ(window.list()->item(0)->text(),
            QStringLiteral("a.jpg\n") + selection.photos()[0].info);
  EXPECT_TRUE(selection.photos()[0].info.startsWith("2021:03:04  ")) << "several files: colons";
  // The folder the files came from is remembered for the next dialog.
  EXPECT_EQ(selection.rememberedFolder(), QFileInfo(b).absolutePath());

  // Chosen again in a second session, and twice in one: listed once.
  click(window.addButton());
  // The second answer adds only c, since a is already listed and repeated within the answer.
  EXPECT_EQ(captions(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 3 张"));

  // A cancelled dialog changes nothing and says nothing.
  prompter.clear();
  click(window.addButton());
  EXPECT_EQ(window.list()->count(), 3);
  // The cancelled dialog is still shown, but no further message follows it.
  EXPECT_EQ(prompter.shown().size(), 1u);
}

// Records the folder each file dialog starts in.
class FolderRecordingPrompter : public platform::ScriptedPrompter {
 public:
  // Records each start folder, then answers as scripted.
  QStringList chooseFiles(const QString& title, const QString& filter,
                          const QString& startFolder) override {
    startFolders << startFolder;
    return ScriptedPrompter::chooseFiles(title, filter, startFolder);
  }
  QStringList startFolders;
};

TEST_F(PhotoSelectWindowTest, TheDialogStartsInTheFolderKeptBetweenRunsAndKeepsTheNewOne) {
  FolderRecordingPrompter recording;
  platform::setPrompter(&recording);
  const QString file = folder.path("folimora.ini");
  const QString in = QFileInfo(a).absolutePath();
  const QString more = QFileInfo(test::WritePhotoFile(folder.path("more/z.jpg"),
                                                      {test::QuarterPicture(QSize(64, 48)), {}, {}}))
                           .absolutePath();
  // Settings kept in a file in the test folder, with the photo folder set to the folder of the
  // three photos.
  shell::ProgramSettings settings(file);
  settings.setPhotoFolder(in);
  {
    Window window(selection, runner, Window::Purpose::CreateAlbum);
    window.setProgramSettings(&settings);
    window.show();
    // The first dialog picks z.jpg from the more folder; the second is cancelled.
    recording.answerFileLists({{more + "/z.jpg"}, {}});
    click(window.addButton());
    click(window.addButton());
    EXPECT_EQ(recording.startFolders, QStringList({in, more}))
        << "the kept folder first, then the one this selection chose from";
    // Reading the file anew shows the folder was written out, not just held in memory.
    EXPECT_EQ(shell::ProgramSettings(file).photoFolder(), more) << "kept for the next run";
  }
  // Next run: a new selection starts where the last one chose from; a kept
  // folder that is gone leaves the start to the dialog.
  {
    PhotoSelection next;
    JobRunner nextRunner{session, StandardJobWorkers(next)};
    Window window(next, nextRunner, Window::Purpose::CreateAlbum);
    window.setProgramSettings(&settings);
    window.show();
    // The new window's first dialog starts in more, the folder saved in the settings file.
    click(window.addButton());
    // A saved folder that no longer exists makes the next dialog start with an empty folder.
    settings.setPhotoFolder(folder.path("gone"));
    click(window.addButton());
    EXPECT_EQ(recording.startFolders.mid(2), QStringList({more, QString()}));
    EXPECT_EQ(shell::ProgramSettings(file).photoFolder(), folder.path("gone"))
        << "a cancelled dialog keeps nothing";
  }
  platform::setPrompter(&prompter);
}

TEST_F(PhotoSelectWindowTest, SortsByNameOrTimeFromTheComboBox) {
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  // Added out of order, the photos are listed by name.
  window.addPhotos({c, a, b}, true);
  EXPECT_EQ(captions(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(window.sortBox()->itemText(0), QStringLiteral("按名称"));
  EXPECT_EQ(window.sortBox()->itemText(1), QStringLiteral("按时间"));

  window.sortBox()->setFocus();
  // Key Down moves the combo box to the time order, which sorts both the selection and the rows.
  QTest::keyClick(window.sortBox(), Qt::Key_Down);
  EXPECT_EQ(captions(), QStringList({"b.jpg", "a.jpg", "c.jpg"})) << "2020, 2021, today";
  EXPECT_EQ(window.list()->item(0)->text().section('\n', 0, 0), "b.jpg");
  // Key Up goes back to name order.
  QTest::keyClick(window.sortBox(), Qt::Key_Up);
  EXPECT_EQ(window.list()->item(0)->text().section('\n', 0, 0), "a.jpg");
}

TEST_F(PhotoSelectWindowTest, TurnsTheSelectedPhotosAndTheirThumbnails) {
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  window.addPhotos({a, b}, true);
  // Wait for background thumbnails before reading quarter letters.
  ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailsThere(); }, 10000));
  EXPECT_EQ(test::QuarterLetters(selection.photos()[1].thumbnail), "RGBW");

  // The turn buttons stay disabled until a row is selected.
  EXPECT_FALSE(window.toolButton(Window::TurnClockwise)->isEnabled()) << "nothing selected";
  selectRow(window, 1);
  // Two counter-clockwise turns give 180, and one clockwise turn brings it back to 90.
  // Counter-clockwise therefore adds +90, matching the letters of a +90 PhotoSelection turn.
  click(window.toolButton(Window::TurnCounterClockwise));
  click(window.toolButton(Window::TurnCounterClockwise));
  EXPECT_EQ(selection.photos()[1].rotation, 180);
  EXPECT_EQ(test::QuarterLetters(selection.photos()[1].thumbnail), "WBGR");
  click(window.toolButton(Window::TurnClockwise));
  EXPECT_EQ(selection.photos()[1].rotation, 90);
  EXPECT_EQ(test::QuarterLetters(selection.photos()[1].thumbnail), "GWRB");
  EXPECT_EQ(selection.photos()[0].rotation, 0) << "not selected";
  EXPECT_TRUE(window.list()->item(1)->isSelected()) << "the selection stays";
}

TEST_F(PhotoSelectWindowTest, DeleteRemovesAndClearAsksFirst) {
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  window.addPhotos({a, b, c}, true);
  selectRow(window, 0);
  window.list()->setFocus();
  // Delete removes the selected row and updates the count.
  QTest::keyClick(window.list(), Qt::Key_Delete);
  EXPECT_EQ(captions(), QStringList({"b.jpg", "c.jpg"}));
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 2 张"));

  // No, then Yes: the first clear is refused and the second empties the list.
  prompter.answerQuestions({false, true});
  click(window.toolButton(Window::Clear));
  EXPECT_EQ(window.list()->count(), 2) << "No keeps the list";
  click(window.toolButton(Window::Clear));
  EXPECT_EQ(window.list()->count(), 0);
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 0 张"));
  ASSERT_GE(prompter.texts().size(), 2);
  EXPECT_EQ(prompter.texts()[0], QStringLiteral("确定要清空所有已选择的照片吗"));

  // Removal and clear also drop the paths from the duplicate check.
  window.addPhotos({a, b}, true);
  EXPECT_EQ(window.list()->count(), 2) << "removed and cleared photos may be chosen again";
}

TEST_F(PhotoSelectWindowTest, FilesAndFoldersDroppedOnTheListAreAdded) {
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  window.addPhotos({a}, false);
  const QString other = test::WritePhotoFile(folder.path("more/z.jpg"),
                                             {test::QuarterPicture(QSize(64, 48)), {}, {}});
  QMimeData data;
  // One dropped file and the in folder. The folder's photos are added, except a.jpg, which is
  // already listed.
  data.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(folder.path("in"))});
  // Drag and drop events go to the list's viewport, the widget that receives them in an item view.
  QWidget* target = window.list()->viewport();
  // The drag enter must be accepted, or no drop would follow.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(captions(), QStringList({"a.jpg", "b.jpg", "c.jpg", "z.jpg"}))
      << "a.jpg of the folder was listed already";
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("已选择照片 4 张"));

  // A drop with only text and no URLs adds nothing.
  QMimeData words;
  words.setText("not a file");
  QDropEvent textDrop(QPointF(20, 20), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &textDrop);
  EXPECT_EQ(window.list()->count(), 4);
}

TEST_F(PhotoSelectWindowTest, RowsComeFirstAndThumbnailsAsTheyAreMade) {
  // The thumbnail pool's one thread is held until the rows are checked.
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  QSemaphore hold;
  pool.start([&] { hold.acquire(); });
  // The window does its thumbnail work on this pool.
  Window window(selection, runner, Window::Purpose::CreateAlbum, nullptr, nullptr, &pool);
  window.show();
  window.addPhotos({a, b, c}, true);
  EXPECT_EQ(window.list()->count(), 3);
  // Rows appear at once, while all three thumbnails are still pending.
  EXPECT_EQ(window.pendingThumbnails(), 3);
  for (const SelectedPhoto& photo : selection.photos()) EXPECT_TRUE(photo.thumbnail.isNull());

  hold.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailsThere(); }, 10000));
  EXPECT_EQ(window.pendingThumbnails(), 0);
  // A 640x480 photo gives a 160x120 thumbnail.
  EXPECT_EQ(selection.photos()[0].thumbnail.size(), QSize(160, 120));
  // A row's icon is set once its thumbnail arrives.
  EXPECT_FALSE(window.list()->item(2)->icon().isNull());
  // Waits for the pool's tasks before the pool and window are destroyed.
  pool.waitForDone();
}

TEST_F(PhotoSelectWindowTest, EscWhileLoadingKeepsThePhotosListedSoFar) {
  QStringList many;
  const QImage small = test::QuarterPicture(QSize(64, 48));
  // Forty small photos, so the load lasts long enough to be interrupted.
  for (int i = 0; i < 40; ++i) {
    many << test::WritePhotoFile(folder.path(QString("many/p%1.jpg").arg(i, 2, 10, QChar('0'))),
                                 {small, {}, {}});
  }
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  bool pressed = false;
  QTimer watch;
  // Polled during addPhotos. Once the loading window's caption contains a slash, it presses Escape
  // on that window, only once.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* loading = qobject_cast<PhotoLoadWindow*>(QApplication::activeModalWidget());
    if (pressed || !loading || !loading->caption().contains('/')) return;
    pressed = true;
    QTest::keyClick(loading, Qt::Key_Escape);
  });
  watch.start(0);
  // addPhotos blocks in its modal loading window; the zero-interval timer fires inside that loop.
  window.addPhotos(many, true);
  watch.stop();
  EXPECT_TRUE(pressed);
  // Some but not all photos were added, and the list and the count show exactly those.
  EXPECT_GE(selection.count(), 1);
  EXPECT_LT(selection.count(), 40);
  EXPECT_EQ(window.list()->count(), selection.count());
  EXPECT_EQ(window.statusLabel()->text(),
            QStringLiteral("已选择照片 %1 张").arg(selection.count()));
}

TEST_F(PhotoSelectWindowTest, CreateRunsTheJobThatCopiesThePhotosIntoTheNewAlbum) {
  // A two-spread album description gives the create job its target.
  ASSERT_TRUE(
      test::DescribeNewTestAlbum(session, folder.path("app"), folder.path("albums/新相册"), 2));

  // Thumbnails held back: the create makes the missing ones for the pool.
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  QSemaphore hold;
  pool.start([&] { hold.acquire(); });
  Window window(selection, runner, Window::Purpose::CreateAlbum, nullptr, nullptr, &pool);
  int prepared = 0;
  // The preparation refuses the first call and accepts every later one.
  window.setAlbumPreparation([&] { return ++prepared > 1; });
  window.show();
  window.addPhotos({a, b}, true);
  selectRow(window, 0);
  // Turns a.jpg a quarter counter-clockwise before creating.
  click(window.toolButton(Window::TurnCounterClockwise));

  click(window.createButton());
  // The preparation refused, so the job did not run and the window stays.
  EXPECT_EQ(window.lastJobOutcome(), JobOutcome::NotRun) << "the preparation said no";
  EXPECT_TRUE(window.isVisible());

  // Enter in the list presses the window's default button, "创建相册".
  EXPECT_TRUE(window.createButton()->isDefault());
  window.list()->setFocus();
  // Enter triggers the default button, which runs the create job.
  QTest::keyClick(window.list(), Qt::Key_Return);
  EXPECT_EQ(window.lastJobOutcome(), JobOutcome::Done);
  EXPECT_EQ(runner.CurrentJobCommand, QStringLiteral("CREATEALBUM"));
  EXPECT_FALSE(window.isVisible()) << "done: the window closes";
  EXPECT_TRUE(album::IsAlbumFile(session.albumFilePath()));
  // Both photos were copied into the album's image folder.
  const QStringList stored = QDir(session.albumFolder + "/image").entryList(QDir::Files);
  ASSERT_EQ(stored.size(), 2);
  // Each stored name has its first underscore at index 32, after 32 leading characters.
  for (const QString& name : stored) EXPECT_EQ(name.indexOf('_'), 32) << name.toStdString();
  EXPECT_TRUE(thumbnailsThere());
  // The create made the missing thumbnails while the pool was still held; the turned 640x480 photo
  // gives 120x160.
  EXPECT_EQ(selection.photos()[0].thumbnail.size(), QSize(120, 160)) << "made turned";
  // Frees the pool's blocked task so the pool can finish.
  hold.release();
  pool.waitForDone();
}

TEST_F(PhotoSelectWindowTest, CreateWithNoPhotoSaysSoAndMakesAnEmptyAlbumOnlyAfterYes) {
  ASSERT_TRUE(
      test::DescribeNewTestAlbum(session, folder.path("app"), folder.path("albums/空相册"), 2));
  // A folder holding only a text file.
  QDir().mkpath(folder.path("no photos"));
  folder.write("no photos/notes.txt", "no photo here");
  Window window(selection, runner, Window::Purpose::CreateAlbum);
  window.show();
  // The folder holds no photo: the dialog gives nothing back.
  prompter.answerFileLists({QStringList()});
  click(window.addButton());
  ASSERT_TRUE(selection.isEmpty());
  prompter.clear();

  // Answering No to the no-photo question creates nothing and keeps the window open for choosing
  // photos.
  prompter.answerQuestions({false});
  click(window.createButton());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown().back().kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown().back().text, QString::fromUtf8(kNoPhotoChosenQuestion));
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("提示"));
  EXPECT_EQ(window.lastJobOutcome(), JobOutcome::NotRun);
  EXPECT_TRUE(window.isVisible()) << "No: the photos can still be chosen";
  EXPECT_FALSE(QFileInfo::exists(session.albumFilePath()));

  // Yes creates an album with no photos and closes the window.
  prompter.answerQuestions({true});
  click(window.createButton());
  EXPECT_EQ(window.lastJobOutcome(), JobOutcome::Done);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(album::IsAlbumFile(session.albumFilePath()));
}

}  // namespace
}  // namespace vtl::jobs::ui
