#pragma once
// The program's end of the requests a later start hands over. Until the
// download window and the upload hand-back exist, those two requests are only
// logged; opening an album, the front and closing go to what the program
// gives here. An album to open or a close that comes before the program has
// given its handlers (while the splash still builds the window) is held and
// handed on by deliverPending.
#include "platform/single_instance.h"

#include <QStringList>

#include <functional>

namespace vtl::shell {

class StartupRouter : public platform::InstanceRequestRouter {
 public:
  std::function<void()> onFront;
  std::function<void(const QString& albumFile)> onOpenAlbum;
  std::function<void()> onClose;

  void bringToFront() override;
  void download(const QString& rest) override;
  void uploadFinished(const QString& file) override;
  void openAlbum(const QString& rest) override;
  void closeRequested() override;

  // Requests that found no handler yet, one line each ("15 rest").
  const QStringList& unhandled() const { return m_unhandled; }

  // The held albums to the open handler in their order, then a held close;
  // each request once.
  void deliverPending();

 private:
  void note(int code, const QString& text);
  QStringList m_unhandled;
  QStringList m_pendingAlbums;
  bool m_closePending = false;
};

}  // namespace vtl::shell
