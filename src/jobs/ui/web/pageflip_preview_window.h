#pragma once
// The preview window `frmflash`: the album as a page-flipping book. On its
// first show it writes the album preview's data (WritePageflipPreview into
// the application folder's "Data\flash\photo\pagedata.xml") on a worker
// thread while a busy indicator counts the percentage; then the book face
// "Data\flash\Book.html" plays it. From here the user asks for the e-album,
// the screensaver, a PDF and, when the owner offers it (setUploadOffered),
// the upload; the window's owner runs those (signals).
//
// Threads. While the data is written the session is read by the worker: the
// owner must neither change nor destroy it until busyChanged(false) (connect
// it to EditorFacade::setBusy). Esc during the write cancels it and the window
// stays usable; closing during the write cancels it and the window closes
// once the worker has let go of the session (within one spread).
#include "jobs/pageflip_data.h"
#include "platform/user_decision.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWebEngineView;

namespace vtl::editor {
struct AlbumSession;
}

namespace vtl::jobs {
class SharedJobProgress;
}

namespace vtl::jobs::ui {

inline constexpr char kUploadCaption[] = "上传";
inline constexpr char kUploadTip[] = "检查相册，登录后上传并放入购物车";

class PageflipPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PageflipPreviewWindow(const editor::AlbumSession& session, QWidget* parent = nullptr);
  ~PageflipPreviewWindow() override;

  // The data is being written; the session is the worker's.
  bool isBusy() const { return m_busy; }
  // The busy indicator's text, or the message shown in the player's place.
  QString statusText() const;
  bool isStatusShown() const;
  QWebEngineView* view() const { return m_view; }
  // What the last write gave (empty before the first one ends).
  const PageflipOutcome& outcome() const { return m_outcome; }
  // Shows the upload button "上传" (hidden unless offered).
  void setUploadOffered(bool offered);
  QPushButton* uploadButton() const { return m_uploadButton; }

 public slots:
  // Writes the data and then plays the book; done once on the first show.
  void generate();
  // Plays the book again after a button stopped it (when the data is there).
  void replay();
  // Esc: cancels a running write.
  void cancelGeneration();

 signals:
  void busyChanged(bool busy);
  // The book face has loaded (true) or could not be loaded (false).
  void playerLoaded(bool ok);
  // The buttons: the owner runs MAKEEALBUM with `music` (full paths, in the
  // order chosen; empty for no music), MAKESCR, and the PDF export to `file`.
  void eAlbumRequested(const QStringList& music);
  void screensaverRequested();
  void pdfRequested(const QString& file);
  // The upload button: the movie has been stopped.
  void uploadRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void setBusy(bool busy);
  void showStatus(const QString& text, bool progress);
  void showProgress();
  void enableButtons(bool enabled);
  void generationFinished();
  void playBook();
  void stopMovie();
  void unloadDone();
  void onEAlbum();
  void onScreensaver();
  void onPdf();
  void onUpload();

  const editor::AlbumSession& m_session;
  QStackedWidget* m_stack = nullptr;
  QWidget* m_statusPage = nullptr;
  QLabel* m_statusLabel = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QWebEngineView* m_view = nullptr;
  QPushButton* m_eAlbumButton = nullptr;
  QPushButton* m_screensaverButton = nullptr;
  QPushButton* m_pdfButton = nullptr;
  QPushButton* m_closeButton = nullptr;
  QPushButton* m_uploadButton = nullptr;
  QTimer* m_progressTimer = nullptr;

  // Shared with the worker, which may outlive a cancelled wait.
  std::shared_ptr<SharedJobProgress> m_progress;
  // What the write gave, and what it had to tell (shown once it has ended).
  struct Written {
    PageflipOutcome outcome;
    std::vector<platform::Notice> messages;
  };
  QFutureWatcher<Written> m_watcher;
  PageflipOutcome m_outcome;
  QUrl m_bookUrl;  // the book face being played
  bool m_unloading = false;         // a stop is on its way
  bool m_playWhenUnloaded = false;  // play the book once it has arrived
  bool m_generated = false;  // a write was started (once per window)
  bool m_busy = false;
  bool m_closeWhenIdle = false;
};

}  // namespace vtl::jobs::ui
