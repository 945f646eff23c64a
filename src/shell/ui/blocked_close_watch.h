#pragma once
// The window manager's close of a window that a modal window blocks (the
// title bar's close button while the progress window is up) never reaches
// the window: Qt drops it. This watch catches it where the X server hands it
// over (the WM_DELETE_WINDOW message of the window's own WM_PROTOCOLS) and
// calls `onClose` from the event loop, so the window can say why it stays or
// act on it. A close the window gets itself (nothing blocks it) is left to
// its closeEvent. Other window systems than X11: nothing is caught.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace vtl::shell::ui {

// The two atoms a close request is made of.
struct X11CloseAtoms {
  std::uint32_t protocols = 0;     // WM_PROTOCOLS
  std::uint32_t deleteWindow = 0;  // WM_DELETE_WINDOW
};

// True when the xcb event `event` is the window manager's close request for
// the X window `window`.
bool IsX11CloseRequest(const void* event, std::uint32_t window, const X11CloseAtoms& atoms);

class BlockedCloseWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  BlockedCloseWatch(QWidget* window, std::function<void()> onClose);
  ~BlockedCloseWatch() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> m_window;
  std::function<void()> m_onClose;
  X11CloseAtoms m_atoms;
  bool m_atomsKnown = false;
};

}  // namespace vtl::shell::ui
