/*
 * Shows the album as a page-flipping book in a dialog that first writes the preview data on a
 * worker thread and then loads the book page into a web view. A stacked widget switches between a
 * status page (label and progress bar) and the view, and a 100 ms timer copies the shared progress
 * percent into the bar while m_busy is set. generate starts the QtConcurrent job, and the
 * watcher's finished signal brings generationFinished, which clears busy, shows the worker's kept
 * messages and then closes, plays or reports. Playing and stopping are ordered through m_unloading
 * and m_playWhenUnloaded, so the blank page of a stop never cuts a new book load short. The
 * buttons stop the movie and hand their work to the owner through signals.
 */
#include "jobs/ui/web/pageflip_preview_window.h"

#include "editor/album_session.h"
#include "jobs/ealbum_result.h"
#include "jobs/flash_preview.h"
#include "jobs/music_selection.h"
#include "jobs/shared_job_progress.h"
#include "jobs/ui/web/player_view.h"
#include "shell/ui/app_style.h"
#include "platform/prompter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtConcurrent>

namespace vtl::jobs::ui {
PageflipPreviewWindow::PageflipPreviewWindow(const editor::AlbumSession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
  setObjectName(QStringLiteral("frmflash"));
  setWindowTitle(PreviewWindowTitle(session));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  m_stack = new QStackedWidget(this);

  m_statusPage = new QWidget(m_stack);
  m_statusLabel = new QLabel(m_statusPage);
  m_statusLabel->setObjectName(QStringLiteral("WaitStatus"));
  m_statusLabel->setAlignment(Qt::AlignCenter);
  m_statusLabel->setWordWrap(true);
  m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont statusFont = m_statusLabel->font();
  // The status text is drawn a quarter larger than the dialog's font; for example, 9 pt becomes
  // 11.25 pt.
  statusFont.setPointSizeF(statusFont.pointSizeF() * 1.25);
  m_statusLabel->setFont(statusFont);
  m_progressBar = new QProgressBar(m_statusPage);
  // The range is 0..100 so that showProgress can set SharedJobProgress::percent directly as the
  // value.
  m_progressBar->setRange(0, 100);
  m_progressBar->setTextVisible(false);
  m_progressBar->setFixedWidth(360);
  auto* statusLayout = new QVBoxLayout(m_statusPage);
  statusLayout->addStretch(1);
  statusLayout->addWidget(m_statusLabel);
  statusLayout->addWidget(m_progressBar, 0, Qt::AlignHCenter);
  statusLayout->addStretch(1);
  m_stack->addWidget(m_statusPage);

  // The view is the stack's second page; showStatus and playBook switch between it and
  // m_statusPage.
  m_view = NewPlayerView(m_stack);
  m_view->setObjectName(QStringLiteral("ShockwaveFlash1"));
  m_stack->addWidget(m_view);

  m_eAlbumButton = shell::ui::NewWindowButton(kEAlbumCaption, "Command3", this);
  m_screensaverButton = shell::ui::NewWindowButton(kScreensaverCaption, "Command4", this);
  m_pdfButton = shell::ui::NewWindowButton(kPdfCaption, "CommandPdf", this);
  m_closeButton = shell::ui::NewWindowButton(kCloseCaption, "Command1", this);
  m_uploadButton = shell::ui::NewWindowButton(kUploadCaption, "Command2", this);
  m_uploadButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  m_uploadButton->setToolTip(QString::fromUtf8(kUploadTip));
  // The button stays hidden until the owner calls setUploadOffered(true).
  m_uploadButton->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_uploadButton);
  buttons->addWidget(m_eAlbumButton);
  buttons->addWidget(m_screensaverButton);
  buttons->addWidget(m_pdfButton);
  buttons->addStretch(1);
  buttons->addWidget(m_closeButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_stack, 1);
  layout->addLayout(buttons);

  // The keyboard walks the buttons in the order they stand, then the book.
  setTabOrder(m_uploadButton, m_eAlbumButton);
  setTabOrder(m_eAlbumButton, m_screensaverButton);
  setTabOrder(m_screensaverButton, m_pdfButton);
  setTabOrder(m_pdfButton, m_closeButton);
  setTabOrder(m_closeButton, m_view);

  // Close goes through the overridden reject, so a click during a write cancels it and defers the
  // close instead of closing at once.
  connect(m_closeButton, &QPushButton::clicked, this, &PageflipPreviewWindow::reject);
  connect(m_eAlbumButton, &QPushButton::clicked, this, &PageflipPreviewWindow::onEAlbum);
  connect(m_screensaverButton, &QPushButton::clicked, this, &PageflipPreviewWindow::onScreensaver);
  connect(m_pdfButton, &QPushButton::clicked, this, &PageflipPreviewWindow::onPdf);
  connect(m_uploadButton, &QPushButton::clicked, this, &PageflipPreviewWindow::onUpload);
  // The worker's result arrives on this thread through the watcher, and generationFinished is the
  // only place that reads it.
  connect(&m_watcher, &QFutureWatcher<Written>::finished, this,
          &PageflipPreviewWindow::generationFinished);
  // Only the book's own load counts: the empty page of a stopped movie, and a
  // load that a newer one replaced, say nothing.
  connect(m_view->page(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) {
            // A report for the blank page ends a pending stop; only its start report is ignored,
            // so both a success and a failure of the blank load count as done.
            if (IsUnloaded(info.url())) {
              if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) unloadDone();
              return;
            }
            // Reports for any URL other than the book being played are dropped, which includes a
            // load that a newer one replaced.
            if (info.url() != m_bookUrl) return;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
              emit playerLoaded(true);
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
              // A failed load puts the status page back, with the local path appended to the
              // message and no progress bar.
              showStatus(QString::fromUtf8(kPlayerFailedText) + m_bookUrl.toLocalFile(), false);
              emit playerLoaded(false);
            }
          });

  m_progressTimer = new QTimer(this);
  // At 100 ms the bar is refreshed ten times a second while a write runs.
  m_progressTimer->setInterval(100);
  connect(m_progressTimer, &QTimer::timeout, this, &PageflipPreviewWindow::showProgress);

  // A size that suits the book, within the screen whatever its scale.
  QSize size(1000, 720);
  // Example: on an available area of 1100x760 the bound is 990x684, so the window opens at 990x684
  // instead of 1000x720.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * 9 / 10);
  }
  resize(size);
  // The status page with a zero bar is what shows until the first show starts the write.
  showStatus(GeneratingText(0), true);
}

PageflipPreviewWindow::~PageflipPreviewWindow() {
  // The owner destroys the window in the middle of a write: the worker still
  // reads the session, which may go right after us. Cancel ends it within one
  // spread.
  if (m_watcher.isRunning()) {
    // Cancel comes first so that the wait is short; m_progress is set here because a running
    // watcher means generate has run.
    m_progress->cancel();
    // This blocks until the worker returns; the result is never read, so the worker's kept
    // messages are not shown.
    m_watcher.waitForFinished();
  }
}

QString PageflipPreviewWindow::statusText() const { return m_statusLabel->text(); }

bool PageflipPreviewWindow::isStatusShown() const {
  return m_stack->currentWidget() == m_statusPage;
}

void PageflipPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show writes; later shows, for example after the dialog was hidden, keep
  // whatever state is current.
  if (!m_generated) generate();
}

void PageflipPreviewWindow::keyPressEvent(QKeyEvent* event) {
  // Esc during a write only cancels; otherwise QDialog's own handling applies, and that reaches
  // the overridden reject.
  if (event->key() == Qt::Key_Escape && m_busy) {
    cancelGeneration();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PageflipPreviewWindow::reject() {
  if (m_busy) {
    // The close is remembered and carried out by generationFinished once the worker has let go of
    // the session.
    m_closeWhenIdle = true;
    cancelGeneration();
    return;
  }
  // The book is unloaded so that its sound and timers stop with the window.
  stopMovie();
  QDialog::reject();
}

void PageflipPreviewWindow::generate() {
  // A second call during a write is ignored; a call after a write has ended runs again and
  // rewrites the data.
  if (m_busy) return;
  m_generated = true;
  m_closeWhenIdle = false;
  // The outcome is cleared so that outcome() and replay see nothing from an earlier write while
  // this one runs.
  m_outcome = {};
  stopMovie();
  // Each write gets a new progress object; a cancelled older worker keeps its own object alive
  // through the shared pointer.
  m_progress = std::make_shared<SharedJobProgress>();
  setBusy(true);
  showStatus(GeneratingText(0), true);
  m_progressTimer->start();

  // The task captures only a session pointer, the progress handle and the path, and touches no
  // window member; the session must stay alive, which the destructor's wait ensures.
  const editor::AlbumSession* session = &m_session;
  std::shared_ptr<SharedJobProgress> progress = m_progress;
  const QString dataFile = PreviewDataFile();
  m_watcher.setFuture(QtConcurrent::run([session, progress, dataFile] {
    // Nothing is shown off the user-interface thread: the worker's messages
    // are kept and shown when it has ended.
    platform::ScriptedPrompter kept;
    // While the task runs, prompts made on this worker thread are recorded in kept instead of
    // being shown.
    platform::ScopedThreadPrompter own(&kept);
    Written written;
    written.outcome = WritePageflipPreview(*session, dataFile, *progress);
    for (const platform::ScriptedPrompter::Shown& shown : kept.shown()) {
      // Only info messages are passed on to the user-interface thread; other kinds that kept
      // recorded are dropped.
      if (shown.kind == platform::ScriptedPrompter::Shown::Info) {
        written.messages.push_back({shown.text, shown.title});
      }
    }
    return written;
  }));
}

void PageflipPreviewWindow::cancelGeneration() {
  if (!m_busy) return;
  // The worker sees the request on its own; m_busy stays set until the watcher reports that the
  // worker has finished.
  m_progress->cancel();
  showStatus(QString::fromUtf8(kCancellingCaption), true);
}

void PageflipPreviewWindow::showProgress() {
  // After a cancel, the timer must not overwrite the cancelling caption with a percentage.
  if (!m_busy || m_progress->cancelRequested()) return;
  const int percent = m_progress->percent();
  m_progressBar->setValue(percent);
  m_statusLabel->setText(GeneratingText(percent));
}

void PageflipPreviewWindow::generationFinished() {
  // The future has finished by now, so result() does not block.
  const Written written = m_watcher.result();
  m_outcome = written.outcome;
  m_progressTimer->stop();
  setBusy(false);
  // The worker's messages are shown now, on this thread, before any close or play.
  platform::tell(written.messages);
  if (m_closeWhenIdle) {
    // m_busy is false at this point, so this reject really closes the dialog.
    reject();
    return;
  }
  // Cancelled is checked first, so a cancelled write never plays, even if part of the data was
  // written.
  if (m_outcome.cancelled) {
    showStatus(QString::fromUtf8(kPreviewCancelledText), false);
  } else if (m_outcome.ok) {
    playBook();
  } else if (!m_outcome.blankSpreads.isEmpty()) {
    // Written and playable, with white pages where a spread could not be read:
    // the book plays and the user learns which.
    playBook();
    platform::prompter().info(m_outcome.error, kNoticeTitle);
  } else {
    showStatus(m_outcome.error, false);
  }
}

void PageflipPreviewWindow::replay() {
  // A replay happens only in the two cases that generationFinished plays: a full success, or a
  // written book with blank spreads.
  if (m_busy || (!m_outcome.ok && m_outcome.blankSpreads.isEmpty())) return;
  playBook();
}

void PageflipPreviewWindow::playBook() {
  const QString page = PreviewPlayerPage();
  // The player page is checked on disk before loading, so a missing file gives a message instead
  // of an empty view.
  if (!QFileInfo(page).isFile()) {
    showStatus(QString::fromUtf8(kPlayerMissingText) + page, false);
    emit playerLoaded(false);
    return;
  }
  m_stack->setCurrentWidget(m_view);
  // The URL is set before the load so that the loadingChanged handler recognises this load as the
  // book's.
  m_bookUrl = QUrl::fromLocalFile(page);
  m_view->setFocus();
  // The empty page of a stop still on its way would cut the book's load short.
  if (m_unloading) {
    // unloadDone loads m_bookUrl once the blank page is reported or once the 2-second fallback
    // fires.
    m_playWhenUnloaded = true;
    return;
  }
  m_view->load(m_bookUrl);
}

void PageflipPreviewWindow::stopMovie() {
  // A stop also drops any play that is still waiting on an earlier unload.
  m_playWhenUnloaded = false;
  if (m_bookUrl.isEmpty()) return;  // nothing was ever played
  m_unloading = true;
  UnloadPlayer(m_view);
  // Should the web engine never report the empty page, the stop counts as done.
  QTimer::singleShot(2000, this, [this] {
    if (m_unloading) unloadDone();
  });
}

void PageflipPreviewWindow::unloadDone() {
  // This guards against the second of the two triggers, the load report and the timer.
  if (!m_unloading) return;
  m_unloading = false;
  if (m_playWhenUnloaded) {
    m_playWhenUnloaded = false;
    m_view->load(m_bookUrl);
  }
}

void PageflipPreviewWindow::setBusy(bool busy) {
  // busyChanged is emitted only on a real change, so the owner sees each edge once.
  if (m_busy == busy) return;
  m_busy = busy;
  enableButtons(!busy);
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
  emit busyChanged(busy);
}

void PageflipPreviewWindow::enableButtons(bool enabled) {
  // The other buttons start jobs that read the session, which the writer holds.
  m_eAlbumButton->setEnabled(enabled);
  m_screensaverButton->setEnabled(enabled);
  m_pdfButton->setEnabled(enabled);
  m_uploadButton->setEnabled(enabled);
}

void PageflipPreviewWindow::setUploadOffered(bool offered) { m_uploadButton->setVisible(offered); }

void PageflipPreviewWindow::onUpload() {
  // The movie is stopped before the owner acts on the request.
  stopMovie();
  emit uploadRequested();
}

void PageflipPreviewWindow::showStatus(const QString& text, bool progress) {
  m_statusLabel->setText(text);
  m_progressBar->setVisible(progress);
  // Only the zero-percent text resets the bar; other progress texts, such as the cancelling
  // caption, leave it where it stood.
  if (progress && text == GeneratingText(0)) m_progressBar->setValue(0);
  m_stack->setCurrentWidget(m_statusPage);
}

void PageflipPreviewWindow::onEAlbum() {
  stopMovie();
  // The music dialog starts in the user's music folder, and the chosen list goes to the owner even
  // when it is empty.
  emit eAlbumRequested(
      AskForEAlbumMusic(QStandardPaths::writableLocation(QStandardPaths::MusicLocation)));
}

void PageflipPreviewWindow::onScreensaver() {
  stopMovie();
  emit screensaverRequested();
}

void PageflipPreviewWindow::onPdf() {
  // The book plays on behind the save dialog; a cancel leaves it playing.
  const QString file = platform::prompter().chooseSaveFile(
      QString::fromUtf8(kPdfTitle), QString::fromUtf8(kPdfFilter), SuggestedPdfFile(m_session));
  // An empty name means the dialog was cancelled: the book keeps playing and nothing is requested.
  if (file.isEmpty()) return;
  stopMovie();
  emit pdfRequested(WithPdfSuffix(file));
}

}  // namespace vtl::jobs::ui
