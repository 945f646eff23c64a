#pragma once
// A product album requested from the service's pages ("vtl://" + address):
// its description is fetched, every template that is missing or damaged is
// downloaded into "Data\template\", and the product album file is written
// into "Data\Album\" with a thumbnail from a template's preview.
//
// Everything comes from outside and is checked before anything is written:
// the request and every template address must lie on the configured service
// host, "AlbumID" and the template IDs must be plain file names, the
// description must be XML, each transfer stays under its size limit, and a
// downloaded template must pass the template check. A download that fails or
// is cancelled writes no product album file; templates already fetched are
// sound and stay.
#include <QObject>
#include <QString>

#include <atomic>

namespace vtl::online {

inline constexpr char kDownloadErrorTitle[] = "错误";
inline constexpr char kDownloadFailedText[] = "无法下载相册，该检查网络后重试";
inline constexpr char kDownloadWindowTitle[] = "下载相册";
inline constexpr char kDownloadingAlbumText[] = "下载相册 ";
inline constexpr char kDownloadingTemplateText[] = "正在下载第%1页模版";
inline constexpr char kCancelCaption[] = "取消";

// Where the request came from: the product window (1), the main window's
// sample page (2), anywhere else (0).
enum DownloadMode { FromElsewhere = 0, FromProductWindow = 1, FromSamplePage = 2 };

struct DownloadLimits {
  qint64 maxDescriptionBytes = 1 << 20;
  qint64 maxTemplateBytes = 64 << 20;
  int maxSpreads = 500;
};

struct DownloadOutcome {
  enum Result { Done, Failed, Cancelled } result = Failed;
  QString albumId;
  int sizeClass = 0;
  QString productFile;
  int templatesFetched = 0;
  QString reason;  // why it failed, for logs and `vtl` (never shown in the window)
};

class ProductDownload : public QObject {
  Q_OBJECT
 public:
  // `request`: the text after "vtl://"; `host` empty: the configured host.
  ProductDownload(QString request, int mode, QString host = {}, DownloadLimits limits = {});

  // Runs the whole download; blocks, on any thread. Signals are emitted from it.
  DownloadOutcome run();
  // Thread-safe: the running transfer is aborted and no further template starts.
  void cancel() { m_cancel = true; }
  bool cancelled() const { return m_cancel; }

 signals:
  void statusChanged(const QString& text);
  // The running transfer: bytes received and total (0 while unknown).
  void transferProgress(qint64 received, qint64 total);
  void transferDone();
  // Templates handled so far, 0..100.
  void overallProgress(int percent);

 private:
  QString m_request;
  int m_mode;
  QString m_host;
  DownloadLimits m_limits;
  std::atomic<bool> m_cancel{false};
};

// "123/4567": received and total bytes, as the byte label shows them.
QString ByteCountText(qint64 received, qint64 total);

}  // namespace vtl::online
