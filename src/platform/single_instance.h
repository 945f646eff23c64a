#pragma once
// One running instance per user and display. The first instance listens on a
// local socket; a later start hands its request to it there and ends. Each
// message is one request: a code (see startup_command.h) and its text in the
// code page, at most kMaxForwardedBytes long. Only the same user can reach the
// socket: the socket lives in the user's runtime folder, is made accessible
// to its owner only, and both ends check the peer's user id.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace vtl::platform {

// Where requests of the running instance end.
class InstanceRequestRouter {
 public:
  virtual ~InstanceRequestRouter() = default;
  virtual void bringToFront() {}
  virtual void download(const QString& rest) = 0;       // 15: the text after "vtl://"
  virtual void uploadFinished(const QString& file) = 0; // 17: an existing file
  virtual void openAlbum(const QString& rest) = 0;      // 19: the text after "open//"
  virtual void closeRequested() = 0;                    // 18
};

// What the running instance does with one request: the front comes first,
// short texts and files that do not exist go no further, unknown codes are
// ignored.
void RouteInstanceRequest(int code, const QString& text, InstanceRequestRouter& router);

// The socket of this user and display: "Vantrel Folimora Message" made a
// valid socket name, with the user id and the display, in the user's runtime
// folder ($XDG_RUNTIME_DIR, else the temp folder).
QString defaultInstanceSocketPath();

// One request on the wire: code (int32, little-endian), byte length of the
// text including its terminating zero (int32; 0 for no text), the bytes.
QByteArray encodeInstanceRequest(int code, const QString& text);

// Sends one request to the instance listening at `socketPath` and waits until
// it has taken it. False when nobody listens or answers, the listener is
// another user, or the text is longer than the limit (nothing is sent).
bool sendInstanceRequest(const QString& socketPath, int code, const QString& text,
                         int timeoutMs = 5000);

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role {
    First,   // nobody ran: this instance listens now
    Second,  // an instance runs and answers: hand it the request
    Alone,   // nobody answers and the socket could not be made: run without it
  };

  explicit SingleInstance(QString socketPath = defaultInstanceSocketPath(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // Finds out whether an instance runs; when none does, takes over what a
  // crashed one left and starts listening. Safe against two starts at once.
  Role claim();

  // Requests received from now on go to `router` (not owned; may be null).
  void setRouter(InstanceRequestRouter* router) { m_router = router; }

  // Hands a request to the running instance (Role::Second).
  bool forward(int code, const QString& text) const;

  const QString& socketPath() const { return m_socketPath; }
  bool isListening() const;

 signals:
  // Every well-formed request, before it is routed.
  void requestReceived(int code, const QString& text);

 private:
  void acceptConnections();
  void readRequest(QLocalSocket* socket);

  QString m_socketPath;
  std::unique_ptr<QLocalServer> m_server;
  InstanceRequestRouter* m_router = nullptr;
};

}  // namespace vtl::platform
