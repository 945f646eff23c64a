/*
 * Builds the main window around one session store, which the job runner and the editor facade
 * share; the strip and pool models read through the facade. The toolbar, docks and central stack
 * are built at once, but the editor panels appear only through loadPanel, either now or later.
 * showAlbumState derives the title, the visible docks and the central widget from whether the
 * session has an album name. Opening, creating, ordering and exiting go through saveThen, which
 * saves the open album and continues in a callback once the facade reports the save finished. Exit
 * waits for the facade to be idle, saves, closes the other top-level windows and emits exited.
 */
#include "shell/ui/main_window.h"

#include "editor/album_cover.h"
#include "editor/ui/canvas_view.h"
#include "editor/ui/page_strip_view.h"
#include "editor/ui/photo_pool_view.h"
#include "editor/ui/template_browser.h"
#include "editor/ui/tool_panel_view.h"
#include "editor/ui/undo_actions.h"
#include "jobs/job_commands.h"
#include "jobs/job_workers.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/photo_select_window.h"
#include "online/product_download.h"
#include "online/ui/download_window.h"
#include "photoedit/ui/photo_edit_window.h"
#include "platform/app_folders.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "shell/album_workflow_open.h"
#include "shell/album_workflow_save.h"
#include "shell/price_pages.h"
#include "shell/program_settings.h"
#include "shell/service_address.h"
#include "shell/service_pages.h"
#include "shell/ui/blocked_close_watch.h"
#include "shell/ui/load_album_dialog.h"
#include "shell/ui/new_album_road.h"
#include "shell/ui/service_settings_dialog.h"
#include "shell/ui/start_page.h"
#include "shell/ui/upload_road.h"
#include "shell/ui/web_windows.h"
#include "wordart/ui/text_editor_opener.h"

#include <QAction>
#include <QBuffer>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace vtl::shell::ui {
namespace {

// A wait cursor for as long as it lives.
class WaitCursor {
 public:
  // Used by saveThen through a shared_ptr, so the cursor lasts until the save actually finishes,
  // not just until the call returns.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// m_runner and m_facade are both given m_sessionStore, so jobs and the editor work on the same
// session.
MainWindow::MainWindow(ProgramSettings& settings, PanelLoading loading, QWidget* parent)
    : QMainWindow(parent),
      m_settings(settings),
      m_runner(m_sessionStore, jobs::StandardJobWorkers(m_selection)),
      m_facade(m_sessionStore),
      m_stripModel(m_facade),
      m_poolModel(m_facade) {
  setObjectName(QStringLiteral("frmmain"));
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  // Jobs run in the progress window, which hands the session to them and
  // back (the facade's busy state).
  m_facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  // albumOpened comes after an open's work, so title and panels are refreshed from the finished
  // session.
  connect(&m_facade, &editor::EditorFacade::albumOpened, this, &MainWindow::showAlbumState);

  buildToolbar();
  buildPanels();
  // With deferred loading the docks stay empty until loadPanel is called for each panel.
  if (loading == PanelLoading::Now) {
    for (Panel panel : {StripDock, PoolDock, TemplateDock, ToolDock, ViewPanel}) loadPanel(panel);
  }
  // Before any album is open this shows the start page and hides the strip, pool and tool docks.
  showAlbumState();
  resize(1200, 800);

  m_upload = std::make_unique<UploadRoad>(m_facade, m_runner, m_settings, this);
  m_upload->closePreview = [this] { closeSideWindows(); };

  m_exitTimer.setSingleShot(true);
  // exitApplication(false) starts no sibling program; the timer is started at 0 so the exit runs
  // from the event loop.
  connect(&m_exitTimer, &QTimer::timeout, this, [this] { exitApplication(false); });
  // Parented to this window; closeWhileBlocked is its callback.
  new BlockedCloseWatch(this, [this] { closeWhileBlocked(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("主工具栏"));
  bar->setObjectName(QStringLiteral("mainTools"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  struct Row {
    const char* caption;
    const char* tip;
    QKeySequence keys;
    QStyle::StandardPixmap icon;
  };
  // Row order must match the Tool indexes: the actions are appended in this order and later read
  // back as m_toolbarActions[NewAlbum], [OpenAlbum] and so on.
  const Row rows[] = {
      {"新建相册", "选择相册模版，新建一本相册书 (Ctrl+N)", QKeySequence::New, QStyle::SP_FileIcon},
      {"打开相册", "保存当前相册，打开另一本相册书 (Ctrl+O)", QKeySequence::Open,
       QStyle::SP_DialogOpenButton},
      {"保存相册", "保存当前相册书 (Ctrl+S)", QKeySequence::Save, QStyle::SP_DialogSaveButton},
      {"在线样册", "在网站上看样册", QKeySequence(), QStyle::SP_DirLinkIcon},
      {"订购", "查看价格并订购当前相册书", QKeySequence(), QStyle::SP_DialogApplyButton},
      {"帮助", "在浏览器中打开帮助页面 (F1)", QKeySequence::HelpContents,
       QStyle::SP_DialogHelpButton},
  };
  for (const Row& row : rows) {
    QAction* action = bar->addAction(style()->standardIcon(row.icon), QString::fromUtf8(row.caption));
    action->setToolTip(QString::fromUtf8(row.tip));
    // Rows with an empty key sequence get no shortcut.
    if (!row.keys.isEmpty()) action->setShortcut(row.keys);
    m_toolbarActions << action;
  }
  connect(m_toolbarActions[NewAlbum], &QAction::triggered, this, [this] { newAlbum(); });
  connect(m_toolbarActions[OpenAlbum], &QAction::triggered, this, &MainWindow::openAlbumDialog);
  connect(m_toolbarActions[SaveAlbum], &QAction::triggered, this, &MainWindow::saveAlbum);
  connect(m_toolbarActions[SamplePage], &QAction::triggered, this, &MainWindow::showSamplePage);
  connect(m_toolbarActions[Order], &QAction::triggered, this, [this] {
    // Does nothing without a handler or an open album. Otherwise it saves first and calls the
    // handler whether or not the save succeeded.
    if (!m_order || m_albumName.isEmpty()) return;
    saveThen([this](bool) { m_order(); });
  });
  connect(m_toolbarActions[HelpPage], &QAction::triggered, this, &MainWindow::showHelpPage);
  // Stays hidden until setOrderHandler installs a handler.
  m_toolbarActions[Order]->setVisible(false);
  QAction* settings = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                     QString::fromUtf8(kSettingsDialogTitle));
  settings->setObjectName(QStringLiteral("actionSettings"));
  settings->setToolTip(QStringLiteral("设置服务器地址"));
  connect(settings, &QAction::triggered, this,
          [this] { ServiceSettingsDialog(m_settings, this).exec(); });
  bar->addSeparator();
  m_undo = editor::ui::NewUndoAction(m_facade, this);
  m_redo = editor::ui::NewRedoAction(m_facade, this);
  bar->addAction(m_undo);
  bar->addAction(m_redo);
}

void MainWindow::buildPanels() {
  m_centre = new QStackedWidget(this);
  m_startPage = new StartPage(m_centre);
  m_centre->addWidget(m_startPage);
  setCentralWidget(m_centre);

  // Each dock is appended to m_docks, so the call order below fixes the StripDock, PoolDock,
  // TemplateDock and ToolDock indexes used elsewhere.
  auto addDock = [this](const char* title, const char* name, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(QString::fromUtf8(title), this);
    dock->setObjectName(QString::fromLatin1(name));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(area, dock);
    m_docks << dock;
    return dock;
  };
  addDock("页面", "dockAlbum", Qt::BottomDockWidgetArea);
  addDock("照片", "dockPicture", Qt::LeftDockWidgetArea);
  addDock("模版", "dockImageView", Qt::LeftDockWidgetArea);
  addDock("工具", "dockTool", Qt::RightDockWidgetArea);
  // The tool panel runs the window's full height beside the strip: its
  // commands fit a small screen without scrolling.
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  // Pool and template docks share one tabbed area.
  tabifyDockWidget(m_docks[PoolDock], m_docks[TemplateDock]);
  resizeDocks({m_docks[PoolDock]}, {300}, Qt::Horizontal);
  resizeDocks({m_docks[StripDock]}, {170}, Qt::Vertical);

  connect(m_startPage, &StartPage::newAlbumRequested, this, [this] { newAlbum(); });
  connect(m_startPage, &StartPage::newProductsRequested, this, &MainWindow::showNewProducts);
  connect(m_startPage, &StartPage::productActivated, this, [this](const QString& file) {
    // Ignored until the template panel has been loaded.
    if (!m_templates) return;
    m_templates->showProduct(file);
    m_docks[TemplateDock]->show();
    m_docks[TemplateDock]->raise();
  });
  m_startPage->reload();
}

void MainWindow::loadPanel(Panel panel) {
  switch (panel) {
    case StripDock:
      if (!m_strip)
        m_docks[StripDock]->setWidget(m_strip = new editor::ui::PageStripView(m_facade, m_stripModel));
      break;
    case PoolDock:
      if (!m_pool) {
        m_docks[PoolDock]->setWidget(m_pool = new editor::ui::PhotoPoolView(m_facade, m_poolModel));
        connect(m_pool, &editor::ui::PhotoPoolView::addPhotosRequested, this, &MainWindow::addPhotos);
      }
      break;
    case TemplateDock:
      if (!m_templates) {
        m_docks[TemplateDock]->setWidget(m_templates = new editor::ui::TemplateBrowser(m_facade));
        // A template browser created late, with no album open, picks up the product already
        // selected on the start page.
        if (m_albumName.isEmpty() && !m_startPage->list()->selectedItems().isEmpty())
          m_templates->showProduct(m_startPage->list()->selectedItems().first()->data(Qt::UserRole).toString());
      }
      break;
    case ToolDock:
      if (!m_toolPanel) {
        // Scrolled, so a small screen still holds the window.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(m_toolPanel = new editor::ui::ToolPanelView(m_facade, m_runner));
        // Minimum width is the panel's size hint plus a scrollbar's width, so the vertical
        // scrollbar never covers the panel.
        scroll->setMinimumWidth(m_toolPanel->sizeHint().width() +
                                scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        m_docks[ToolDock]->setWidget(scroll);
        connect(m_toolPanel, &editor::ui::ToolPanelView::previewRequested, this, &MainWindow::showPreview);
        connect(m_toolPanel, &editor::ui::ToolPanelView::fitViewRequested, this, [this] {
          if (m_canvas) m_canvas->fitToWindow();
        });
        connect(m_toolPanel, &editor::ui::ToolPanelView::zoomInRequested, this, [this] {
          if (m_canvas) m_canvas->zoomIn();
        });
      }
      break;
    case ViewPanel:
      if (!m_canvas) {
        m_canvas = new editor::ui::CanvasView(m_facade, m_centre);
        // The canvas joins the stack, but it becomes current only through showAlbumState while an
        // album is open.
        m_centre->addWidget(m_canvas);
        connect(m_canvas, &editor::ui::CanvasView::photoEditRequested, this,
                [this](int frame) { photoedit::ui::OpenPhotoEditor(this, m_facade, frame); });
        // Also opens on the item "添加文字" has just added.
        auto* texts = new wordart::ui::TextEditorOpener(this, m_facade, [view = m_canvas] {
          return view->zoom() * view->devicePixelRatioF();
        });
        connect(m_canvas, &editor::ui::CanvasView::textEditRequested, texts, &wordart::ui::TextEditorOpener::edit);
      }
      break;
  }
  // Refreshes the state so a newly created canvas or dock shows at once if an album is already
  // open.
  showAlbumState();
}

QAction* MainWindow::tool(Tool index) const { return m_toolbarActions.value(index); }

// ViewPanel has no dock and gets null; value also gives null for an index outside the list.
QDockWidget* MainWindow::dock(Panel panel) const { return panel == ViewPanel ? nullptr : m_docks.value(panel); }

QDialog* MainWindow::browserWindow() const { return m_browser; }

bool MainWindow::isStartPageShown() const { return m_centre->currentWidget() == m_startPage; }

void MainWindow::setOrderHandler(std::function<void()> handler) {
  m_order = std::move(handler);
  m_toolbarActions[Order]->setVisible(static_cast<bool>(m_order));
}

void MainWindow::showAlbumState() {
  // Read while the facade is idle: albumOpened comes after its work.
  m_albumName = m_facade.isBusy() ? m_albumName : session().record.Name;
  const bool open = !m_albumName.isEmpty();
  setWindowTitle(open ? m_albumName + QStringLiteral(" - ") + QString::fromUtf8(kProgramTitle)
                      : QString::fromUtf8(kProgramTitle));
  // With an album open but no canvas loaded yet, the start page stays in front.
  m_centre->setCurrentWidget(open && m_canvas ? static_cast<QWidget*>(m_canvas) : m_startPage);
  m_docks[StripDock]->setVisible(open);
  m_docks[PoolDock]->setVisible(open);
  m_docks[ToolDock]->setVisible(open);
  // An album brings its photos forward; the start page, its templates.
  m_docks[open ? PoolDock : TemplateDock]->raise();
  m_toolbarActions[SaveAlbum]->setEnabled(open);
  m_toolbarActions[Order]->setEnabled(open);
}

void MainWindow::closeSideWindows() {
  if (m_browser) m_browser->close();
  if (m_preview) m_preview->close();
}

void MainWindow::saveThen(std::function<void(bool ok)> next) {
  // With no album open there is nothing to save, and next runs at once with true.
  if (m_albumName.isEmpty()) {
    next(true);
    return;
  }
  // The cursor, connection handle and done flag are shared by the lambdas so they outlive this
  // call. done makes next run at most once, whether the finish comes from the signal or from a
  // refused save.
  auto cursor = std::make_shared<WaitCursor>();
  auto connection = std::make_shared<QMetaObject::Connection>();
  auto done = std::make_shared<bool>(false);
  auto finish = [next, cursor, connection, done](bool ok) mutable {
    if (*done) return;
    *done = true;
    // Disconnects so later saves do not call this next again.
    QObject::disconnect(*connection);
    cursor.reset();
    next(ok);
  };
  *connection = connect(&m_facade, &editor::EditorFacade::operationFinished, this,
                        [finish](const QString& operation, bool ok) mutable {
                          // Finishes of other operations are ignored.
                          if (operation == QString::fromUtf8(editor::kSaveOperation)) finish(ok);
                        });
  // Refused (a job has the album): nothing was saved.
  if (!m_facade.save()) finish(false);
}

void MainWindow::newAlbum(int panel) {
  // Refused while anything holds the album or the window is exiting.
  if (m_facade.isBusy() || m_runner.isBusy() || m_exiting || m_exited) return;
  closeSideWindows();
  // Null when the web windows cannot be loaded: the user has been told.
  if (!webWindows()) return;
  const QString created =
      RunNewAlbumRoad(this, {panel, &m_settings, [this](const QString& rest) {
                            downloadProduct(rest, online::FromProductWindow);
                          },
                          QString()});
  // Stopped on the way: the open album stays as it was.
  if (created.isEmpty()) return;
  // openAlbumFile saves the current album first and then runs the open job.
  openAlbumFile(created);
}

jobs::JobResult MainWindow::runOpenJob(jobs::JobRunner& runner, QWidget* parent) {
  const jobs::JobResult result = jobs::ui::JobWindow::Run(runner, parent, &m_facade);
  // Only an open job that finished or was cancelled sets the facade's album file, as an absolute
  // path; other jobs and outcomes leave it unchanged.
  if (runner.CurrentJobCommand == QLatin1String(jobs::kOpenAlbum) &&
      (result.outcome == jobs::JobOutcome::Done || result.outcome == jobs::JobOutcome::Cancelled)) {
    // Saves go back to the file the album came from.
    m_facade.setAlbumFile(QFileInfo(runner.request.albumFile).absoluteFilePath());
  }
  showAlbumState();
  // albumShown carries the requested file only when an album ended up open, and an empty string
  // otherwise.
  emit albumShown(m_albumName.isEmpty() ? QString() : runner.request.albumFile);
  return result;
}

void MainWindow::openAlbumDialog() {
  if (m_facade.isBusy() || m_runner.isBusy() || m_exiting || m_exited) return;
  closeSideWindows();
  // A save that failed has told the user; its edits must not be dropped.
  saveThen([this](bool saved) {
    if (!saved) return;
    LoadAlbumDialog dialog(m_runner, this, &m_facade);
    dialog.setProgramSettings(&m_settings);
    // Opens from the dialog also go through runOpenJob, so they set the album file and emit
    // albumShown too.
    dialog.setJobLauncher(
        [this](jobs::JobRunner& runner, QWidget* parent) { return runOpenJob(runner, parent); });
    dialog.exec();
  });
}

void MainWindow::openAlbumFile(const QString& albumFile) {
  if (m_facade.isBusy() || m_runner.isBusy() || m_exiting || m_exited) return;
  closeSideWindows();
  saveThen([this, albumFile](bool saved) {
    if (!saved || !PrepareOpenAlbum(m_runner, albumFile)) return;
    runOpenJob(m_runner, this);
  });
}

void MainWindow::showPreview() {
  if (m_albumName.isEmpty() || m_facade.isBusy() || m_runner.isBusy()) return;
  // The preview reads the album on its own worker: nothing may change it
  // meanwhile, and the views are renewed after.
  WebWindows* windows = webWindows();
  if (!windows) return;
  // Marked busy for as long as the preview window runs, so other actions refuse meanwhile; it is
  // cleared when runPreviewWithUpload returns.
  m_facade.setBusy(true);
  windows->runPreviewWithUpload(m_sessionStore, m_runner, this, m_preview,
                                [this](QDialog& preview) { m_upload->upload(preview); });
  m_facade.setBusy(false);
}

void MainWindow::showPrice() {
  if (m_albumName.isEmpty() || m_facade.isBusy() || m_runner.isBusy()) return;
  WebWindows* windows = webWindows();
  if (!windows) return;
  const album::AlbumRecord& record = session().record;
  PricePage page;
  page.url = ServicePageUrl(m_settings, AlbumPricePath(record.Size, record.PageCount));
  // Drawn on the window's worker; the album is held meanwhile.
  page.body = [session = &m_sessionStore] {
    const QImage cover = editor::RenderAlbumCover(*session, editor::kCoverThumbnail, false);
    QByteArray bytes;
    if (cover.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!cover.save(&buffer, "JPEG", editor::CoverJpegQuality(editor::kCoverOutputBest))) bytes.clear();
    return bytes;
  };
  m_facade.setBusy(true);
  windows->runPrice(m_settings, page, this);
  m_facade.setBusy(false);
}

void MainWindow::addToCart(const QString& uploadedFile) { m_upload->addToCart(uploadedFile); }

void MainWindow::addPhotos() {
  if (m_albumName.isEmpty() || m_facade.isBusy() || m_runner.isBusy()) return;
  jobs::ui::PhotoSelectWindow photos(m_selection, m_runner,
                                     jobs::ui::PhotoSelectWindow::Purpose::AddToAlbum, this, &m_facade);
  photos.setProgramSettings(&m_settings);
  photos.exec();
}

void MainWindow::saveAlbum() {
  saveThen([](bool) {});
}

void MainWindow::showSamplePage() {
  QString page = QString::fromLatin1(kSamplePagePath);
  // With an album open, the page URL gets the album's size appended as a query parameter.
  if (!m_albumName.isEmpty()) page += QStringLiteral("&size=") + QString::number(session().record.Size);
  showInBrowser(ServicePageUrl(m_settings, page));
}

void MainWindow::showNewProducts() {
  showInBrowser(ServicePageUrl(m_settings, QString::fromLatin1(kNewProductsPagePath)));
}

void MainWindow::showInBrowser(const QUrl& url) {
  // When set, m_openBrowser replaces the built-in browser window.
  if (m_openBrowser) {
    m_openBrowser(url);
    return;
  }
  if (m_browser) return;  // already open (a request came while it is)
  if (WebWindows* windows = webWindows())
    windows->runBrowser(
        m_settings, url, this,
        [this](const QString& rest) {
          // The download mode depends on whether an album is open.
          downloadProduct(rest, m_albumName.isEmpty() ? online::FromElsewhere : online::FromSamplePage);
        },
        m_browser);
}

void MainWindow::showHelpPage() {
  // The wait cursor lasts only for the openUrl call.
  WaitCursor wait;
  platform::desktop().openUrl(ServicePageUrl(m_settings, QString::fromLatin1(kHelpPagePath)));
}

void MainWindow::bringToFront() {
  // A minimized window is restored before it is raised.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  // A window the user has to finish first stays in front of it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    modal->raise();
    modal->activateWindow();
  }
}

void MainWindow::downloadProduct(const QString& rest, int mode) {
  if (m_exiting || m_exited) return;
  const online::DownloadOutcome outcome = online::ui::RunDownloadWindow(this, rest, mode);
  if (outcome.result != online::DownloadOutcome::Done) return;
  // The product window on the new product's class; the browser or a product
  // window the request came from gives way to it first.
  if (mode == online::FromProductWindow) {
    // A request from the product window closes that window, the active modal one, first.
    if (QWidget* products = QApplication::activeModalWidget()) products->close();
  }
  closeSideWindows();
  const int sizeClass = outcome.sizeClass;
  // newAlbum, on the downloaded size class, runs on the next event loop turn, once the closed
  // windows have unwound.
  QTimer::singleShot(0, this, [this, sizeClass] { newAlbum(sizeClass); });
}

void MainWindow::requestQuietExit() {
  // Asked while the splash still builds the window: once it is shown, so
  // that the program's end follows its start.
  if (!isVisible()) {
    m_exitWhenShown = true;
    return;
  }
  m_exitTimer.start(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Only after exitApplication has finished is the close accepted.
  if (m_exited) {
    event->accept();
    return;
  }
  // Every other close is ignored here; the program ends through exitApplication, which hides the
  // window and emits exited.
  event->ignore();
  if (m_exiting || m_closeAfterJob) return;
  if (jobs::ui::JobWindow::running()) {
    askToCloseDuringJob();
    return;
  }
  // A quiet exit skips the question.
  if (!m_quietExit &&
      !platform::prompter().question(QString::fromUtf8(kExitQuestion), QString::fromUtf8(kExitTitle),
                                     false))
    return;
  exitApplication(true);
}

void MainWindow::closeWhileBlocked() {
  if (m_exiting || m_exited || m_closeAfterJob) return;
  if (jobs::ui::JobWindow::running()) {
    askToCloseDuringJob();
    return;
  }
  // Something the user has to finish first: show it.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
}

void MainWindow::askToCloseDuringJob() {
  QPointer<jobs::ui::JobWindow> job = jobs::ui::JobWindow::running();
  if (!job) return;
  const QString question = JobRunningExitQuestion(job->windowTitle());
  if (!platform::prompter().question(question, QString::fromUtf8(kExitTitle), false)) return;
  // Blocks further close requests while the job winds down.
  m_closeAfterJob = true;
  // Deferred so the exit does not run inside the job window's teardown.
  const auto exitNow = [this] { QTimer::singleShot(0, this, [this] { exitApplication(true); }); };
  // The job may have ended while the question was up.
  if (!job) {
    exitNow();
    return;
  }
  // Once its window is gone, the caller has taken the job's result.
  connect(job, &QObject::destroyed, this, exitNow);
  // Cancels the running job; the destroyed connection above then starts the exit.
  if (job->isRunning()) job->reject();
}

void MainWindow::exitApplication(bool startSibling) {
  // Guards against re-entry while an exit is in progress.
  if (m_exiting || m_exited) return;
  m_exiting = true;
  closeSideWindows();
  // The editor's own work, or a window that holds the album, ends first;
  // the album is saved after it.
  if (m_facade.isBusy()) {
    // Waits for busyChanged(false), then clears m_exiting and retries, which checks busy again
    // before saving.
    m_waitForIdle = connect(&m_facade, &editor::EditorFacade::busyChanged, this,
                            [this, startSibling](bool busy) {
                              if (busy) return;
                              disconnect(m_waitForIdle);
                              m_exiting = false;
                              exitApplication(startSibling);
                            });
    return;
  }
  saveThen([this, startSibling](bool saved) {
    // A save that failed has told the user; asked to close, the program
    // stays so nothing is lost, unless the exit was not the user's.
    if (!saved && !m_quietExit && startSibling) {
      m_exiting = false;
      m_closeAfterJob = false;
      return;
    }
    // Saved before hiding, so the stored geometry is that of the visible window.
    saveLayout();
    m_exited = true;
    hide();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != this && window->isVisible()) window->close();
    }
    if (startSibling) {
      const QString sibling = QDir(platform::appFolder()).filePath(QString::fromLatin1(kSiblingProgram));
      // The sibling program starts only when startSibling is set and the file exists and is
      // executable.
      if (QFileInfo(sibling).isExecutable()) platform::desktop().startDetached(sibling, {});
    }
    emit exited();
  });
}

void MainWindow::showEvent(QShowEvent* event) {
  // The layout is restored on the first show only.
  if (!m_layoutRestored) {
    m_layoutRestored = true;
    restoreLayout();
  }
  QMainWindow::showEvent(event);
  // exchange clears the flag; a quiet exit asked for before the window was shown starts now.
  if (std::exchange(m_exitWhenShown, false)) m_exitTimer.start(0);
}

void MainWindow::restoreLayout() {
  const QByteArray geometry = m_settings.mainWindowGeometry();
  // Empty stored values leave the default size and dock layout.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  const QByteArray state = m_settings.mainWindowState();
  if (!state.isEmpty()) restoreState(state);
  // restoreState can show docks that were saved visible; showAlbumState hides them again to match
  // the current album.
  showAlbumState();
}

void MainWindow::saveLayout() { m_settings.setMainWindowLayout(saveGeometry(), saveState()); }

}  // namespace vtl::shell::ui
