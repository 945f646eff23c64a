#pragma once
// The program's end of the requests a later start hands over: a download,
// opening an album, the uploader's hand-back, the front and closing go to
// what the program gives here. A download, an album to open, a hand-back or
// a close that comes before the program has given its handlers (while the
// splash still builds the window) is held and handed on by deliverPending.
#include "platform/single_instance.h"

#include <QStringList>

#include <functional>

namespace vtl::shell {

class StartupRouter : public platform::InstanceRequestRouter {
 public:
  std::function<void()> onFront;
  std::function<void(const QString& albumFile)> onOpenAlbum;
  std::function<void()> onClose;
  std::function<void(const QString& rest)> onDownload;
  std::function<void(const QString& uploadedFile)> onUploadFinished;

  void bringToFront() override;
  void download(const QString& rest) override;
  void uploadFinished(const QString& file) override;
  void openAlbum(const QString& rest) override;
  void closeRequested() override;

  // Requests that found no handler yet, one line each ("15 rest").
  const QStringList& unhandled() const { return m_unhandled; }

  // The held downloads, albums and hand-backs to their handlers in their
  // order, then a held close; each request once.
  void deliverPending();

 private:
  void note(int code, const QString& text);
  QStringList m_unhandled;
  QStringList m_pendingDownloads;
  QStringList m_pendingAlbums;
  QStringList m_pendingUploads;
  bool m_closePending = false;
};

}  // namespace vtl::shell
