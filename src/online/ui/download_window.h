#pragma once
// The download window `frmDownload`: the status (`Label3`), the byte count of
// the running transfer (`Label1`), its progress and the whole download's
// (two bars), and cancel (`Command1`, also Esc and closing the window). The
// download runs on a worker from the first show; the window closes itself
// when it ends. A failure is told with the download message, a cancel is not.
#include "online/product_download.h"

#include <QDialog>
#include <QFutureWatcher>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vtl::online::ui {

class DownloadWindow : public QDialog {
  Q_OBJECT
 public:
  // `request`: the text after "vtl://"; `host` empty: the configured host.
  DownloadWindow(QString request, int mode, QWidget* parent = nullptr, QString host = {},
                 DownloadLimits limits = {});
  ~DownloadWindow() override;

  // Once closed: what became of the download (Failed until it ends).
  const DownloadOutcome& outcome() const { return m_outcome; }
  bool running() const { return m_running; }

  QLabel* statusLabel() const { return m_status; }
  QLabel* bytesLabel() const { return m_bytes; }
  QProgressBar* transferBar() const { return m_transfer; }
  QProgressBar* overallBar() const { return m_overall; }
  QPushButton* cancelButton() const { return m_cancel; }

 signals:
  // A product album was installed: its size class, "AlbumID" and file.
  void productInstalled(int sizeClass, const QString& albumId, const QString& productFile);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void start();
  void finish();

  std::unique_ptr<ProductDownload> m_download;
  QFutureWatcher<DownloadOutcome> m_watcher;
  DownloadOutcome m_outcome;
  bool m_started = false;
  bool m_running = false;
  QLabel* m_status = nullptr;
  QLabel* m_bytes = nullptr;
  QProgressBar* m_transfer = nullptr;
  QProgressBar* m_overall = nullptr;
  QPushButton* m_cancel = nullptr;
};

// Shows the download window modally over `parent` and returns what became of
// it. The call the program hands its "vtl://" requests to.
DownloadOutcome RunDownloadWindow(QWidget* parent, const QString& request, int mode);

}  // namespace vtl::online::ui
