/*
 * Runs one ProductDownload on a QtConcurrent worker inside a modal dialog and mirrors its signals
 * in a status line, a transfer bar, a byte label and an overall bar. The run starts from the first
 * show event through a zero timer, and finish receives its outcome through the future watcher.
 * While it runs, Cancel, Escape and closing only ask the download to cancel, and the dialog closes
 * once finish sees the worker end.
 */
#include "online/ui/download_window.h"

#include "platform/prompter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vtl::online::ui {

DownloadWindow::DownloadWindow(QString request, int mode, QWidget* parent, QString host, DownloadLimits limits)
    : QDialog(parent),
      m_download(std::make_unique<ProductDownload>(std::move(request), mode, std::move(host), limits)) {
  setObjectName(QStringLiteral("frmDownload"));
  setWindowTitle(QString::fromUtf8(kDownloadWindowTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_status = new QLabel(QStringLiteral("正在连接服务器..."));
  m_status->setObjectName(QStringLiteral("Label3"));
  // Empty until a transfer has bytes to count; its line is kept so nothing jumps.
  m_bytes = new QLabel;
  m_bytes->setObjectName(QStringLiteral("Label1"));
  m_bytes->setMinimumHeight(m_bytes->fontMetrics().height());
  m_transfer = new QProgressBar;
  m_transfer->setObjectName(QStringLiteral("ProgressBar1"));
  m_transfer->setRange(0, 100);
  m_transfer->setValue(0);
  m_overall = new QProgressBar;
  m_overall->setObjectName(QStringLiteral("ProgressBar2"));
  m_overall->setRange(0, 100);
  m_overall->setValue(0);
  m_cancel = new QPushButton(QString::fromUtf8(kCancelCaption));
  m_cancel->setObjectName(QStringLiteral("Command1"));
  m_cancel->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  layout->addWidget(m_status);
  layout->addWidget(m_transfer);
  layout->addWidget(m_bytes, 0, Qt::AlignRight);
  layout->addWidget(m_overall);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  ProductDownload* download = m_download.get();
  // Emitted on the worker, delivered here queued.
  connect(download, &ProductDownload::statusChanged, m_status, &QLabel::setText);
  connect(download, &ProductDownload::transferProgress, this, [this](qint64 received, qint64 total) {
    // This is the running transfer's percentage: 512 of 2048 bytes gives 25, and an unknown total
    // of 0 gives 0. The byte label empties when both counts are 0.
    m_transfer->setValue(total > 0 ? static_cast<int>(received * 100 / total) : 0);
    m_bytes->setText(received == 0 && total == 0 ? QString() : ByteCountText(received, total));
  });
  connect(download, &ProductDownload::transferDone, m_transfer, [this] { m_transfer->setValue(100); });
  connect(download, &ProductDownload::overallProgress, m_overall, &QProgressBar::setValue);
  // Cancel goes through reject, which only requests the cancel while a run is going.
  connect(m_cancel, &QPushButton::clicked, this, &DownloadWindow::reject);
  connect(&m_watcher, &QFutureWatcher<DownloadOutcome>::finished, this, &DownloadWindow::finish);
}

DownloadWindow::~DownloadWindow() {
  // The worker uses the download: it must end first.
  m_download->cancel();
  // Waits for run to return before m_download is destroyed.
  m_watcher.waitForFinished();
}

void DownloadWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer lets the show complete before the worker starts, and m_started keeps a later
  // show from starting a second run.
  if (!m_started) QTimer::singleShot(0, this, &DownloadWindow::start);
  m_started = true;
}

void DownloadWindow::start() {
  // Set before the worker starts, so reject and closeEvent already treat the window as busy.
  m_running = true;
  ProductDownload* download = m_download.get();
  m_watcher.setFuture(QtConcurrent::run([download] { return download->run(); }));
}

void DownloadWindow::reject() {
  // Before a run, or after it has ended, a reject closes the dialog at once.
  if (!m_running) {
    QDialog::reject();
    return;
  }
  // The worker ends at once; the window closes when it has.
  m_download->cancel();
  m_cancel->setEnabled(false);
  m_status->setText(QStringLiteral("正在取消..."));
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
  if (m_running) {
    // The close is refused and turned into a cancel request.
    event->ignore();
    reject();
    return;
  }
  QDialog::closeEvent(event);
}

void DownloadWindow::finish() {
  // Cleared first, so that once the worker has ended a later reject closes the dialog normally.
  m_running = false;
  m_outcome = m_watcher.result();
  switch (m_outcome.result) {
    case DownloadOutcome::Done:
      accept();
      // The signal is emitted after accept, so receivers find the dialog already closed.
      emit productInstalled(m_outcome.sizeClass, m_outcome.albumId, m_outcome.productFile);
      return;
    case DownloadOutcome::Failed:
      // Only the fixed failure text is shown; the outcome's reason is not.
      platform::prompter().info(QString::fromUtf8(kDownloadFailedText), QString::fromUtf8(kDownloadErrorTitle));
      break;
    case DownloadOutcome::Cancelled:
      break;
  }
  // Failed and Cancelled both close the dialog as rejected.
  QDialog::reject();
}

DownloadOutcome RunDownloadWindow(QWidget* parent, const QString& request, int mode) {
  DownloadWindow window(request, mode, parent);
  // Blocks until the dialog closes. The outcome is then the one finish stored, or the default
  // Failed if no run finished.
  window.exec();
  return window.outcome();
}

}  // namespace vtl::online::ui
