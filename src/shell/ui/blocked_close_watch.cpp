/*
 * Catches, on X11 only, the window manager's close request for a window that another modal window
 * blocks, and runs a callback for it later from the event loop. The constructor installs the
 * filter only on the xcb platform; the destructor removes it while the application still exists.
 * The first client message makes the filter intern and cache the two atoms, and IsX11CloseRequest
 * then matches each message against the window's id.
 */
#include "shell/ui/blocked_close_watch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vtl::shell::ui {
namespace {

// Returns 0 when the server gives no reply; only_if_exists is 1, so an atom the server does not
// know yet also comes back as none.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name, std::size_t length) {
  const auto size = static_cast<std::uint16_t>(length);
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, size, name), nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

bool IsX11CloseRequest(const void* event, std::uint32_t window, const X11CloseAtoms& atoms) {
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  // The top bit of response_type marks events sent by another client, which is how a window
  // manager's close arrives, so it is masked off.
  if ((generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* message = static_cast<const xcb_client_message_event_t*>(event);
  return atoms.protocols != 0 && atoms.deleteWindow != 0 && message->format == 32 &&
         message->window == window && message->type == atoms.protocols &&
         message->data.data32[0] == atoms.deleteWindow;
}

BlockedCloseWatch::BlockedCloseWatch(QWidget* window, std::function<void()> onClose)
    : QObject(window), m_window(window), m_onClose(std::move(onClose)) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseWatch::~BlockedCloseWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !m_window) return false;
  const auto* generic = static_cast<const xcb_generic_event_t*>(message);
  if ((generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  if (!m_atomsKnown) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    static constexpr char kProtocols[] = "WM_PROTOCOLS";
    static constexpr char kDelete[] = "WM_DELETE_WINDOW";
    m_atoms = {internAtom(connection, kProtocols, sizeof kProtocols - 1),
               internAtom(connection, kDelete, sizeof kDelete - 1)};
    m_atomsKnown = true;
  }
  // internalWinId is 0 while the window has no native window yet, and nothing can be matched then.
  const auto window = static_cast<std::uint32_t>(m_window->internalWinId());
  if (window == 0 || !IsX11CloseRequest(message, window, m_atoms)) return false;
  // Not blocked: Qt hands the close to the window itself.
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == m_window) return false;
  // A zero timer runs the callback after the filter returns, outside native event handling; the
  // timer is bound to this watch.
  QTimer::singleShot(0, this, [this] {
    if (m_onClose) m_onClose();
  });
  return false;  // Qt goes on as it would (and drops it)
}

}  // namespace vtl::shell::ui
