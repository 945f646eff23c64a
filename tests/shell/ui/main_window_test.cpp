// The main window on a small catalogue of the test's own: the whole road of
// a new album through the real windows (product, name, photos, the build in
// the progress window) into the main window, save and quit, read back by the
// engine; the start page; the close question and the quiet exit; the pages
// of the service host.
#include "shell/ui/main_window.h"

#include "editor/ui/canvas_view.h"
#include "editor/ui/page_strip_view.h"
#include "editor/ui/photo_pool_view.h"
#include "editor/ui/template_browser.h"
#include "editor/ui/tool_panel_view.h"

#include "album/album_file.h"
#include "canvas/layer_stream.h"
#include "album/album_info_xml.h"
#include "editor/album_open.h"
#include "editor/frames.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "jobs/ui/photo_select_window.h"
#include "online/product_download.h"
#include "photoedit/ui/photo_edit_window.h"
#include "platform/prompter.h"
#include "shell/album_workflow_create.h"
#include "shell/album_workflow_name.h"
#include "shell/album_workflow_save.h"
#include "shell/program_settings.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/blocked_close_watch.h"
#include "shell/ui/service_settings_dialog.h"
#include "shell/ui/start_page.h"
#include "shell/ui/web/product_window.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"
#include "support/recording_desktop.h"
#include "shell/ui/modal_script.h"
#include "ui/player_fixture.h"
#include "wordart/text_item.h"
#include "wordart/ui/text_edit_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUndoStack>

#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstring>

#include <atomic>
#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

void typeText(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

void clickItem(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

class MainWindowTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::AppFolderTest::SetUp();
    ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Flip.html"), app.path(QStringLiteral("Data/flash")),
                                     QStringLiteral("Flip.html")));
    ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Book.html"), app.path(QStringLiteral("Data/flash")),
                                     QStringLiteral("Book.html")));
    ASSERT_TRUE(test::WriteTestCatalogue(app.path()));
    settings = std::make_unique<ProgramSettings>(app.path(QStringLiteral("settings/folimora.ini")));
  }

  QString writeProduct(const QString& file, const QString& name, int size, int spreads) {
    const QString path = test::WriteTestProduct(app.path(), file, name, size, spreads);
    EXPECT_FALSE(path.isEmpty());
    return path;
  }

  QStringList writePhotos(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
      const QString path = app.path(QStringLiteral("photos/photo%1.jpg").arg(i));
      QImage picture = test::GradientImage({640, 480});
      picture.fill(QColor::fromHsv(i * 40 % 360, 160, 220));
      EXPECT_TRUE(test::WriteJpeg(path, picture));
      paths << path;
    }
    return paths;
  }

  // The road of a new album from the product window to the progress window,
  // for `window`'s toolbar 0 (or Ctrl+N): product row 0 of panel 0, the name
  // `name` in the albums folder with the product's pages, `photos` through
  // the file dialog, then 创建相册.
  void scriptNewAlbum(ModalScript& script, const QString& name, const QStringList& photos) {
    script.then("the product window listing panel 0", [] { return modal<ProductWindow>() != nullptr; },
                [] {
                  ProductWindow* w = modal<ProductWindow>();
                  QTest::mouseClick(w->tabs(), Qt::LeftButton, {}, w->tabs()->tabRect(0).center());
                });
    script.then("the products of panel 0",
                [] {
                  ProductWindow* w = modal<ProductWindow>();
                  return w && w->panel() == 0 && !w->isListing() && w->list()->count() > 0;
                },
                [] { clickItem(modal<ProductWindow>()->list(), 0); });
    script.then("a product chosen",
                [] {
                  ProductWindow* w = modal<ProductWindow>();
                  return w && !w->currentAlbumName().isEmpty();
                },
                [] { QTest::mouseClick(modal<ProductWindow>()->nextButton(), Qt::LeftButton); });
    script.then("the name dialog", [] { return modal<AlbumNameDialog>() != nullptr; },
                [this, name] {
                  AlbumNameDialog* d = modal<AlbumNameDialog>();
                  typeText(d->nameBox(), name);
                  typeText(d->folderBox(), albums());
                  QTest::mouseClick(d->okButton(), Qt::LeftButton);
                });
    script.then("the photo selection", [] { return modal<jobs::ui::PhotoSelectWindow>() != nullptr; },
                [this, photos] {
                  auto* w = modal<jobs::ui::PhotoSelectWindow>();
                  prompter.answerFileLists({photos});
                  QTest::mouseClick(w->addButton(), Qt::LeftButton);
                });
    script.then("the photos listed",
                [count = photos.size()] {
                  auto* w = modal<jobs::ui::PhotoSelectWindow>();
                  return w && w->list()->count() == count;
                },
                [] { QTest::mouseClick(modal<jobs::ui::PhotoSelectWindow>()->createButton(), Qt::LeftButton); });
  }

  // Shortcuts reach the active window only.
  static void activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  static bool waitIdle(MainWindow& window, int ms = 30000) {
    return QTest::qWaitFor(
        [&] { return !window.facade().isBusy() && !window.runner().isBusy() && !QApplication::activeModalWidget(); },
        ms);
  }

  std::unique_ptr<ProgramSettings> settings;
};

TEST_F(MainWindowTest, NewAlbumFromProductToMainWindowThenSaveAndQuit) {
  writeProduct(QStringLiteral("10"), QStringLiteral("横册样本"), 0, 3);
  const QStringList photos = writePhotos(5);
  MainWindow window(*settings);
  window.show();
  activate(window);
  EXPECT_TRUE(window.isStartPageShown());

  ModalScript script;
  scriptNewAlbum(script, QStringLiteral("我的旅行"), photos);
  QSignalSpy shown(&window, &MainWindow::albumShown);
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);  // returns when the road is done
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, 60000)) << script.waitingFor();
  ASSERT_TRUE(waitIdle(window));

  const QString albumFile = albums() + QStringLiteral("/我的旅行/我的旅行.alb");
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(QFileInfo(shown.first().first().toString()).absoluteFilePath(), albumFile);
  EXPECT_EQ(window.currentAlbumName(), QStringLiteral("我的旅行"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("我的旅行 - ") + QString::fromUtf8(kProgramTitle));
  EXPECT_FALSE(window.isStartPageShown());
  EXPECT_TRUE(window.dock(MainWindow::StripDock)->isVisible());
  // The name dialog offers the product's own count (3 spreads, 5 pages),
  // raised to the fewest pages a new book may have.
  const int spreads = window.session().record.PageCount;
  EXPECT_EQ(spreads, SpreadsForChosenPages(kFewestNewAlbumPages));
  EXPECT_EQ(window.stripPanel()->view()->model()->rowCount(), spreads);
  EXPECT_EQ(window.poolPanel()->view()->model()->rowCount(), 5);
  EXPECT_TRUE(window.canvasView()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.canvasView()->isPictureCurrent(); }, 10000));
  // Nothing was left beside the album: the build folder went into place.
  EXPECT_EQ(QDir(albums()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"我的旅行"});

  // A photo dragged from the pool onto the left page's frame is placed and
  // marked used; Ctrl+Z takes it out again, back to the same layers.
  editor::ui::PhotoPoolView* pool = window.poolPanel();
  editor::ui::CanvasView* canvas = window.canvasView();
  const QByteArray before = canvas::encodeLayerStream(window.session().canvas);
  pool->view()->setCurrentIndex(pool->view()->model()->index(0, 0));
  {
    std::unique_ptr<QMimeData> data(pool->dragData());
    ASSERT_TRUE(data);
    const QPoint point = canvas->viewPointOf(QPointF(180, 230)).toPoint();
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &move);
    QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
  }
  ASSERT_TRUE(waitIdle(window));
  EXPECT_TRUE(QTest::qWaitFor([&] { return pool->counter()->text() == QStringLiteral("已用：1/5"); }, 5000))
      << pool->counter()->text().toStdString();
  EXPECT_NE(canvas::encodeLayerStream(window.session().canvas), before);
  // A double-click on the placed photo opens the photo editor over the
  // window; closed, it leaves the page as it was.
  {
    const QByteArray placed = canvas::encodeLayerStream(window.session().canvas);
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, canvas->viewPointOf(QPointF(180, 230)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([] { return modal<photoedit::ui::PhotoEditWindow>() != nullptr; }, 10000));
    modal<photoedit::ui::PhotoEditWindow>()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000));
    ASSERT_TRUE(waitIdle(window));
    EXPECT_EQ(canvas::encodeLayerStream(window.session().canvas), placed);
  }
  activate(window);
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(waitIdle(window));
  EXPECT_EQ(canvas::encodeLayerStream(window.session().canvas), before);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pool->counter()->text() == QStringLiteral("已用：0/5"); }, 5000))
      << pool->counter()->text().toStdString();

  // Ctrl+S writes the album file again and keeps the history: the photo
  // taken out can be put back.
  const int steps = window.facade().undoStack()->count();
  ASSERT_GT(steps, 0);
  QFile::remove(albumFile);
  activate(window);
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(albumFile).isFile() && !window.facade().isBusy(); }, 10000));
  EXPECT_EQ(window.facade().undoStack()->count(), steps);
  EXPECT_TRUE(window.facade().undoStack()->canRedo());

  // "添加文字" adds a text item and opens the text editor on it: the text
  // typed and Ctrl+Enter put it on the page.
  {
    const int frames = editor::FrameCount(window.session().canvas);
    ModalScript typing;
    typing.then("the text editor", [] { return modal<wordart::ui::TextEditWindow>() != nullptr; }, [] {
      QTextEdit* text = modal<wordart::ui::TextEditWindow>()->textBox();
      QTest::keyClicks(text, QStringLiteral("Hello"));
      QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    });
    QTest::mouseClick(window.toolPanel()->toolButton(editor::ui::ToolPanelView::AddText), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return typing.done() && QApplication::activeModalWidget() == nullptr; }, 20000))
        << typing.waitingFor();
    ASSERT_TRUE(waitIdle(window));
    ASSERT_EQ(editor::FrameCount(window.session().canvas), frames + 1);
    const wordart::TextItemSettings item =
        wordart::ReadTextItemSettings(editor::ReadFrame(window.session().canvas, frames + 1));
    EXPECT_EQ(item.plainText(), QStringLiteral("Hello"));
  }

  // The tool panel's next saves the album and opens the book's preview over
  // the window; the album is the editor's again once it closes.
  EXPECT_TRUE(window.dock(MainWindow::ToolDock)->isVisible());
  ModalScript preview;
  preview.then("the preview", [] { return modal<jobs::ui::PageflipPreviewWindow>() != nullptr; },
               [] { modal<jobs::ui::PageflipPreviewWindow>()->close(); });
  QFile::remove(albumFile);
  const int stepsBeforePreview = window.facade().undoStack()->count();
  QTest::mouseClick(window.toolPanel()->nextButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.done(); }, 30000)) << preview.waitingFor();
  ASSERT_TRUE(waitIdle(window));
  EXPECT_TRUE(QFileInfo(albumFile).isFile());
  // The preview only read the album: the text item can still be undone.
  EXPECT_EQ(window.facade().undoStack()->count(), stepsBeforePreview);
  EXPECT_TRUE(window.facade().undoStack()->canUndo());

  // Quit: the question, Yes, the album saved once more, the layout kept.
  QFile::remove(albumFile);
  prompter.clear();
  prompter.answerQuestions({true});
  QSignalSpy exited(&window, &MainWindow::exited);
  window.close();
  ASSERT_TRUE(exited.wait(10000));
  EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(kExitQuestion)});
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(settings->mainWindowState().isEmpty());

  // The engine reads back what the windows made.
  editor::AlbumSession again;
  ASSERT_TRUE(editor::ReadAlbum(again, albumFile, nullptr));
  EXPECT_EQ(again.record.Name, QStringLiteral("我的旅行"));
  EXPECT_EQ(again.record.PageCount, spreads);
  for (int spread = 0; spread < again.record.PageCount; ++spread)
    EXPECT_TRUE(QFileInfo(again.pageFilePath(spread)).isFile()) << spread;
  EXPECT_EQ(QDir(again.imageFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 5);
}

TEST_F(MainWindowTest, NewAlbumStoppedOnTheWayKeepsTheOpenAlbum) {
  writeProduct(QStringLiteral("10"), QStringLiteral("横册样本"), 0, 2);
  MainWindow window(*settings);
  window.show();
  activate(window);
  ModalScript first;
  scriptNewAlbum(first, QStringLiteral("第一本"), writePhotos(2));
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.done(); }, 60000)) << first.waitingFor();
  ASSERT_TRUE(waitIdle(window));
  ASSERT_EQ(window.currentAlbumName(), QStringLiteral("第一本"));

  // The product window closed at once, then the name dialog cancelled (the
  // products come back) and closed again.
  ModalScript stops;
  stops.then("the product window", [] { return modal<ProductWindow>() != nullptr; },
             [] { QTest::keyClick(modal<ProductWindow>(), Qt::Key_Escape); });
  ASSERT_TRUE(QMetaObject::invokeMethod(&window, [&] { window.tool(MainWindow::NewAlbum)->trigger(); },
                                        Qt::QueuedConnection));
  ASSERT_TRUE(QTest::qWaitFor([&] { return stops.done(); }, 30000)) << stops.waitingFor();
  ASSERT_TRUE(waitIdle(window));
  EXPECT_EQ(window.currentAlbumName(), QStringLiteral("第一本"));

  ModalScript back;
  back.then("the product window", [] { return modal<ProductWindow>() != nullptr; },
            [] {
              ProductWindow* w = modal<ProductWindow>();
              QTest::mouseClick(w->tabs(), Qt::LeftButton, {}, w->tabs()->tabRect(0).center());
            });
  back.then("a product", [] {
              ProductWindow* w = modal<ProductWindow>();
              return w && w->panel() == 0 && !w->isListing() && w->list()->count() > 0;
            },
            [] { clickItem(modal<ProductWindow>()->list(), 0); });
  back.then("chosen", [] { return modal<ProductWindow>() && !modal<ProductWindow>()->currentAlbumName().isEmpty(); },
            [] { QTest::mouseClick(modal<ProductWindow>()->nextButton(), Qt::LeftButton); });
  back.then("the name dialog", [] { return modal<AlbumNameDialog>() != nullptr; },
            [] { QTest::mouseClick(modal<AlbumNameDialog>()->cancelButton(), Qt::LeftButton); });
  back.then("the products again", [] { return modal<ProductWindow>() != nullptr; },
            [] { QTest::keyClick(modal<ProductWindow>(), Qt::Key_Escape); });
  ASSERT_TRUE(QMetaObject::invokeMethod(&window, [&] { window.tool(MainWindow::NewAlbum)->trigger(); },
                                        Qt::QueuedConnection));
  ASSERT_TRUE(QTest::qWaitFor([&] { return back.done(); }, 60000)) << back.waitingFor();
  ASSERT_TRUE(waitIdle(window));
  EXPECT_EQ(window.currentAlbumName(), QStringLiteral("第一本"));
  EXPECT_EQ(QDir(albums()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"第一本"});
}

TEST_F(MainWindowTest, StartPageListsTheProductsAndShowsAProductsTemplates) {
  writeProduct(QStringLiteral("10"), QStringLiteral("横册样本"), 0, 3);
  writeProduct(QStringLiteral("20"), QStringLiteral("竖册样本"), 2, 2);
  app.write("Data/Album/broken.abm", "not an album");
  MainWindow window(*settings);
  window.show();
  StartPage* start = window.startPage();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !start->isListing() && start->list()->count() == 2; }, 10000));
  QStringList captions;
  for (int i = 0; i < start->list()->count(); ++i) captions << start->list()->item(i)->text();
  EXPECT_EQ(captions, (QStringList{"横册样本(5页)", "竖册样本(3页)"}));

  QSignalSpy shown(window.templatePanel(), &editor::ui::TemplateBrowser::shown);
  clickItem(start->list(), 1);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_TRUE(window.dock(MainWindow::TemplateDock)->isVisible());
  EXPECT_TRUE(window.templatePanel()->heading()->text().startsWith(QStringLiteral("模版：竖册样本")));
  EXPECT_GT(window.templatePanel()->list()->count(), 0);
}

TEST_F(MainWindowTest, CloseAsksAndNoKeepsTheWindow) {
  MainWindow window(*settings);
  window.show();
  QSignalSpy exited(&window, &MainWindow::exited);
  prompter.answerQuestions({false});
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(kExitQuestion)});
  EXPECT_EQ(exited.count(), 0);
}

// The window manager's close while the progress window blocks the main
// window (Qt drops it; the window's watch hands it to closeWhileBlocked):
// the job is named; No keeps it running; Yes cancels it and the program
// closes once it has stopped.
TEST_F(MainWindowTest, CloseDuringAJobNamesItAndYesCancelsItThenCloses) {
  MainWindow window(*settings);
  window.show();
  QSignalSpy exited(&window, &MainWindow::exited);
  editor::AlbumSession other;
  jobs::JobWorkers workers;
  std::atomic<bool> stopped{false};
  workers.makeEAlbum = [&stopped](editor::AlbumSession&, const QStringList&,
                                  platform::Progress& progress, jobs::OutputPlace&) {
    while (!progress.cancelRequested()) QThread::msleep(5);
    stopped.store(true);
    return true;
  };
  jobs::JobRunner runner(other, workers);
  runner.CurrentJobCommand = QString::fromLatin1(jobs::kMakeEAlbum);
  const QString question = JobRunningExitQuestion(QStringLiteral("制作电子相册"));
  const auto jobRunning = [] {
    jobs::ui::JobWindow* job = jobs::ui::JobWindow::running();
    return job && job->isRunning();
  };

  ModalScript script;
  script.then("the job running", jobRunning, [&] {
    prompter.answerQuestions({false});
    window.closeWhileBlocked();
  });
  script.then("a while after No", [] { return true; }, [&] {
    QTest::qWait(100);
    EXPECT_TRUE(jobRunning());
    EXPECT_FALSE(stopped.load());
    EXPECT_EQ(exited.count(), 0);
    prompter.answerQuestions({true});
    window.closeWhileBlocked();
  });
  const jobs::JobResult result = jobs::ui::JobWindow::Run(runner, &window);

  EXPECT_TRUE(script.done()) << script.waitingFor();
  EXPECT_EQ(result.outcome, jobs::JobOutcome::Cancelled);
  EXPECT_TRUE(stopped.load());
  ASSERT_TRUE(exited.count() == 1 || exited.wait(5000));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(prompter.texts(), QStringList({question, question}));
  EXPECT_EQ(prompter.shown()[0].title, QString::fromUtf8(kExitTitle));
}

// An exit while the album is held (a job's or the editor's own work) waits
// for it to end, then goes on, rather than staying silently.
TEST_F(MainWindowTest, ExitWaitsForTheAlbumToBeFree) {
  MainWindow window(*settings);
  window.show();
  QSignalSpy exited(&window, &MainWindow::exited);
  window.facade().setBusy(true);
  window.requestQuietExit();
  QTest::qWait(100);
  EXPECT_EQ(exited.count(), 0);
  window.facade().setBusy(false);
  ASSERT_TRUE(exited.count() == 1 || exited.wait(5000));
  EXPECT_TRUE(prompter.shown().empty());
}

// Blocked by a window that runs no job: nothing is asked; that window comes
// to the front.
TEST_F(MainWindowTest, CloseWhileADialogBlocksShowsTheDialog) {
  MainWindow window(*settings);
  window.show();
  QSignalSpy exited(&window, &MainWindow::exited);
  QDialog dialog(&window);
  QTimer::singleShot(0, &dialog, [&] {
    window.closeWhileBlocked();
    QTest::qWait(50);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_EQ(exited.count(), 0);
  EXPECT_TRUE(window.isVisible());
}

// On an X display: the close request a window manager sends reaches the
// question while the progress window blocks the main window.
TEST_F(MainWindowTest, TheWindowManagersCloseReachesTheQuestionOnX11) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X display (run with QT_QPA_PLATFORM=xcb)";
  MainWindow window(*settings);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  editor::AlbumSession other;
  jobs::JobWorkers workers;
  workers.makeEAlbum = [](editor::AlbumSession&, const QStringList&, platform::Progress& progress,
                          jobs::OutputPlace&) {
    while (!progress.cancelRequested()) QThread::msleep(5);
    return true;
  };
  jobs::JobRunner runner(other, workers);
  runner.CurrentJobCommand = QString::fromLatin1(jobs::kMakeEAlbum);
  ModalScript script;
  script.then("the job running", [] { return jobs::ui::JobWindow::running() != nullptr; }, [&] {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
      auto* reply = xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
      const std::uint32_t a = reply->atom;
      free(reply);
      return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<std::uint32_t>(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    prompter.answerQuestions({true});
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
  });
  QSignalSpy exited(&window, &MainWindow::exited);
  // Should the request be lost, the job ends all the same and the test fails.
  QTimer::singleShot(10000, &runner, [&runner] { runner.Cancel(); });
  const jobs::JobResult result = jobs::ui::JobWindow::Run(runner, &window);
  EXPECT_EQ(result.outcome, jobs::JobOutcome::Cancelled);
  EXPECT_EQ(prompter.texts(), QStringList{JobRunningExitQuestion(QStringLiteral("制作电子相册"))});
  ASSERT_TRUE(exited.count() == 1 || exited.wait(5000));
}

// Only the window manager's close request for the watched window counts.
TEST(BlockedCloseWatchTest, RecognisesTheCloseRequestOfItsWindowOnly) {
  const X11CloseAtoms atoms{301, 302};
  const auto message = [](std::uint8_t type, std::uint8_t format, std::uint32_t window,
                          std::uint32_t messageType, std::uint32_t protocol) {
    xcb_client_message_event_t event{};
    event.response_type = type;
    event.format = format;
    event.window = window;
    event.type = messageType;
    event.data.data32[0] = protocol;
    return event;
  };
  struct Case {
    const char* name;
    xcb_client_message_event_t event;
    bool close;
  };
  const Case cases[] = {
      {"close", message(XCB_CLIENT_MESSAGE, 32, 7, 301, 302), true},
      {"sent by another client", message(XCB_CLIENT_MESSAGE | 0x80, 32, 7, 301, 302), true},
      {"another window", message(XCB_CLIENT_MESSAGE, 32, 8, 301, 302), false},
      {"a ping", message(XCB_CLIENT_MESSAGE, 32, 7, 301, 303), false},
      {"another message", message(XCB_CLIENT_MESSAGE, 32, 7, 300, 302), false},
      {"another format", message(XCB_CLIENT_MESSAGE, 8, 7, 301, 302), false},
      {"not a client message", message(XCB_KEY_PRESS, 32, 7, 301, 302), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsX11CloseRequest(&c.event, 7, atoms), c.close) << c.name;
  EXPECT_FALSE(IsX11CloseRequest(&cases[0].event, 7, X11CloseAtoms{}));
}

TEST_F(MainWindowTest, QuietExitAsksNothingAndStartsNoSibling) {
  test::RecordingDesktop desktop;
  app.write("Vantorel", "#!/bin/sh\n");
  QFile::setPermissions(app.path("Vantorel"), QFile::permissions(app.path("Vantorel")) | QFileDevice::ExeOwner);
  MainWindow window(*settings);
  window.show();
  QSignalSpy exited(&window, &MainWindow::exited);
  window.requestQuietExit();  // the sibling program's close request
  ASSERT_TRUE(exited.wait(5000));
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_TRUE(desktop.requests.isEmpty());

  // A close the user confirmed starts it.
  MainWindow second(*settings);
  second.show();
  QSignalSpy secondExited(&second, &MainWindow::exited);
  prompter.answerQuestions({true});
  second.close();  // nothing to save: over at once
  ASSERT_TRUE(secondExited.count() == 1 || secondExited.wait(5000));
  ASSERT_EQ(desktop.requests.size(), 1);
  EXPECT_EQ(desktop.requests.first(), (QStringList{"start", app.path("Vantorel")}));
}

// A close request while the splash still builds the window ends the program
// once the window is shown, never before (its end would otherwise be lost).
TEST_F(MainWindowTest, QuietExitBeforeTheWindowIsShownWaitsForIt) {
  MainWindow window(*settings);
  QSignalSpy exited(&window, &MainWindow::exited);
  window.requestQuietExit();
  QTest::qWait(50);
  EXPECT_EQ(exited.count(), 0);
  window.show();
  ASSERT_TRUE(exited.wait(5000));
  EXPECT_TRUE(prompter.shown().empty());
}

// A "vtl://" request goes to the download window; one that is not on the
// service host is refused with the download message and installs nothing.
TEST_F(MainWindowTest, DownloadRequestRunsTheDownloadWindow) {
  MainWindow window(*settings);
  window.show();
  window.downloadProduct(QStringLiteral("elsewhere.invalid/album.xml"), online::FromElsewhere);
  EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(online::kDownloadFailedText)});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, HelpAndSamplePagesGoToTheServiceHost) {
  test::RecordingDesktop desktop;
  settings->setServiceHost(QStringLiteral("http://127.0.0.1:9/"));
  test::ScopedEnv noHost(kServiceHostVariable, QString());
  MainWindow window(*settings);
  QList<QUrl> browsed;
  window.setBrowserOpener([&](const QUrl& url) { browsed << url; });
  window.show();
  window.tool(MainWindow::HelpPage)->trigger();
  window.tool(MainWindow::SamplePage)->trigger();
  QTest::mouseClick(window.startPage()->findChild<QPushButton*>(QStringLiteral("cmdNewProducts")),
                    Qt::LeftButton);
  EXPECT_EQ(desktop.requests, (QList<QStringList>{{"open", "http://127.0.0.1:9/dialog_1.htm?sf=1"}}));
  EXPECT_EQ(browsed, (QList<QUrl>{QUrl("http://127.0.0.1:9/sf_sample.htm?sf=1"),
                                  QUrl("http://127.0.0.1:9/New_products.aspx?sf=1")}));
  // The order button waits for its window.
  EXPECT_FALSE(window.tool(MainWindow::Order)->isVisible());
}

TEST_F(MainWindowTest, TheSettingsActionOpensTheServiceAddressDialog) {
  test::ScopedEnv noHost(kServiceHostVariable, QString());
  settings->setServiceHost(QStringLiteral("http://photos.example:8080"));
  MainWindow window(*settings);
  window.show();
  auto* action = window.findChild<QAction*>(QStringLiteral("actionSettings"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("设置"));
  QString shown;
  ModalScript script;
  script.then("the settings dialog",
              [] { return qobject_cast<ServiceSettingsDialog*>(QApplication::activeModalWidget()); },
              [&] {
                auto* dialog = qobject_cast<ServiceSettingsDialog*>(QApplication::activeModalWidget());
                shown = dialog->addressBox()->text();
                QTest::keyClick(dialog, Qt::Key_Escape);
              });
  action->trigger();  // returns once the dialog closed
  EXPECT_TRUE(script.done()) << script.waitingFor();
  EXPECT_EQ(shown, QStringLiteral("http://photos.example:8080"));
  EXPECT_EQ(settings->serviceHost(), QStringLiteral("http://photos.example:8080"));
}

}  // namespace
}  // namespace vtl::shell::ui
