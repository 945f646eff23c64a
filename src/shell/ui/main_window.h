#pragma once
// The main window `frmmain`: the toolbar (new, open, save, the sample page,
// order, help), the start page with the product albums, and the panels that
// host the editing windows (page strip, photo pool, template list, tool
// window, the view of the spread). It owns the open album: the session, the
// editor facade (which changes it, off the user-interface thread) and the job
// runner (which builds and opens albums in the progress window).
//
// Closing asks "确定要保存相册书并退出沐朗乐软件吗?" unless QuietExit is set;
// while a job runs in the progress window, it names the job and asks whether
// to cancel it (then the program closes once the job has stopped);
// the exit saves the open album, remembers the layout and, after a confirmed
// close, starts the sibling program when the application folder has one.
// The window never ends the process itself: it emits exited() and the
// program ends its event loop.
#include "editor/album_session.h"
#include "editor/editor_facade.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"
#include "jobs/job_runner.h"
#include "jobs/photo_selection.h"

#include <QMainWindow>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QStackedWidget;

namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::editor::ui {
class CanvasView;
class PageStripView;
class PhotoPoolView;
class TemplateBrowser;
class ToolPanelView;
}

namespace vtl::shell::ui {

class StartPage;
class UploadRoad;

inline constexpr char kProgramTitle[] = "沐朗乐相册书";
// The sibling program started after a confirmed exit when the application
// folder has it.
inline constexpr char kSiblingProgram[] = "Vantorel";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The toolbar's buttons by their index.
  enum Tool { NewAlbum = 0, OpenAlbum = 1, SaveAlbum = 2, SamplePage = 3, Order = 4, HelpPage = 5 };
  // The docked panels, and the view of the spread in the middle.
  enum Panel { StripDock, PoolDock, TemplateDock, ToolDock, ViewPanel };
  // The panels' windows made with the main window, or one by one by the
  // caller (the splash, behind its status texts) through loadPanel.
  enum class PanelLoading { Now, Later };

  explicit MainWindow(ProgramSettings& settings, PanelLoading loading = PanelLoading::Now,
                      QWidget* parent = nullptr);

  // Makes a panel's window (once).
  void loadPanel(Panel panel);
  ~MainWindow() override;

  editor::EditorFacade& facade() { return m_facade; }
  const editor::AlbumSession& session() const { return m_facade.session(); }
  jobs::JobRunner& runner() { return m_runner; }
  // The name of the open album; empty when none (CurrentAlbumName).
  const QString& currentAlbumName() const { return m_albumName; }

  bool quietExit() const { return m_quietExit; }
  void setQuietExit(bool quiet) { m_quietExit = quiet; }

  QAction* tool(Tool index) const;
  // The dock of a docked panel; null for ViewPanel.
  QDockWidget* dock(Panel panel) const;
  StartPage* startPage() const { return m_startPage; }
  editor::ui::TemplateBrowser* templatePanel() const { return m_templates; }
  editor::ui::ToolPanelView* toolPanel() const { return m_toolPanel; }
  editor::ui::CanvasView* canvasView() const { return m_canvas; }
  QAction* undoAction() const { return m_undo; }
  QAction* redoAction() const { return m_redo; }
  editor::ui::PhotoPoolView* poolPanel() const { return m_pool; }
  editor::ui::PageStripView* stripPanel() const { return m_strip; }
  // True while the start page (no album open) is shown.
  bool isStartPageShown() const;

  // The order button's window (the price page); the button stays hidden
  // until there is one.
  void setOrderHandler(std::function<void()> handler);
  // Shows a service page in place of the embedded browser (tests).
  void setBrowserOpener(std::function<void(const QUrl&)> opener) { m_openBrowser = std::move(opener); }
  // The embedded browser while it is open.
  QDialog* browserWindow() const;
  // The preview while it is open.
  QDialog* previewWindow() const { return m_preview; }
  // The upload from the preview and the cart after it.
  UploadRoad* uploadRoad() const { return m_upload.get(); }

 public slots:
  // Toolbar 0: the product window, the name, the photos; then the new album
  // is opened (the album open before is saved first). `panel`: the product
  // window's first panel (after a package installation), -1 for the default.
  void newAlbum(int panel = -1);
  // Toolbar 1: the open album saved, then the open-album dialog.
  void openAlbumDialog();
  // Toolbar 2.
  void saveAlbum();
  // The page-flipping preview of the open album (the tool panel's
  // "下一步，预览相册" after its save), with its e-album, screensaver and PDF.
  void showPreview();
  // The pool's "add photos": the photo selection for the open album, its
  // photos copied in by COPYPICTURE.
  void addPhotos();
  // The price and order window of the open album (the order button's, once
  // the open spread is saved): its cover mock-up POSTed with its size class
  // and spread count.
  void showPrice();
  // The uploader's hand-back (code 17): the uploaded file goes into the
  // service's cart, shown in the embedded browser.
  void addToCart(const QString& uploadedFile);
  // Toolbar 3 and 5.
  void showSamplePage();
  void showHelpPage();
  // The service's new products, in the embedded browser (the start page).
  void showNewProducts();
  // An "open//" request and the new album: the open album saved, then the
  // job OPENALBUM on `albumFile` in the progress window.
  void openAlbumFile(const QString& albumFile);
  // The front, for a later start's request.
  void bringToFront();
  // The window manager's close while a modal window blocks this one (which
  // Qt drops): a running job is named and, on Yes, cancelled, and the
  // program closes once it has stopped; No keeps it running. Without a job,
  // the blocking window comes to the front.
  void closeWhileBlocked();
  // The close request of a sibling program: exits without asking and without
  // starting the sibling program, from the event loop (once the window is
  // shown, when it is not yet).
  void requestQuietExit();
  // A "vtl://" request (`rest` is its text after the prefix) from a service
  // page or a later start: the download window, then the product window on
  // the new product's size class. `mode` is where it came from
  // (online::DownloadMode).
  void downloadProduct(const QString& rest, int mode);

 signals:
  // An album was opened or created and is shown; "" when the open failed.
  void albumShown(const QString& albumFile);
  // The exit is done: the album saved, the layout kept, the window hidden.
  void exited();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildToolbar();
  void buildPanels();
  void restoreLayout();
  void saveLayout();
  void showAlbumState();
  void closeSideWindows();
  // Saves the open album (when one is open) on the facade's thread, then
  // calls `next(ok)` on this thread; ok is true when nothing failed.
  void saveThen(std::function<void(bool ok)> next);
  // `url` in the embedded browser, modal (one at a time).
  void showInBrowser(const QUrl& url);
  void exitApplication(bool startSibling);
  // A job runs in the progress window: asks whether to cancel it and close.
  void askToCloseDuringJob();
  jobs::JobResult runOpenJob(jobs::JobRunner& runner, QWidget* parent);

  ProgramSettings& m_settings;
  editor::AlbumSession m_sessionStore;
  jobs::PhotoSelection m_selection;
  jobs::JobRunner m_runner;
  editor::EditorFacade m_facade;
  editor::PageStripModel m_stripModel;
  editor::PhotoPoolModel m_poolModel;

  QList<QAction*> m_toolbarActions;
  QList<QDockWidget*> m_docks;
  QStackedWidget* m_centre = nullptr;
  StartPage* m_startPage = nullptr;
  editor::ui::CanvasView* m_canvas = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_redo = nullptr;
  editor::ui::TemplateBrowser* m_templates = nullptr;
  editor::ui::ToolPanelView* m_toolPanel = nullptr;
  editor::ui::PageStripView* m_strip = nullptr;
  editor::ui::PhotoPoolView* m_pool = nullptr;

  QString m_albumName;
  bool m_quietExit = false;
  bool m_exiting = false;
  bool m_exited = false;
  bool m_exitWhenShown = false;
  // Yes to closing during a job: the exit follows once the job has stopped.
  bool m_closeAfterJob = false;
  // The exit waits for the editor's own work to end.
  QMetaObject::Connection m_waitForIdle;
  bool m_layoutRestored = false;
  QTimer m_exitTimer;
  std::function<void()> m_order;
  std::function<void(const QUrl&)> m_openBrowser;
  QPointer<QDialog> m_browser;
  QPointer<QDialog> m_preview;
  // Last: it goes first, waiting for a worker that reads the session.
  std::unique_ptr<UploadRoad> m_upload;
};

}  // namespace vtl::shell::ui
