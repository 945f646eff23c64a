#include "platform/single_instance.h"

#include "platform/code_page.h"
#include "platform/startup_command.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace vtl::platform {
namespace {

constexpr char kMessageWindowName[] = "Vantrel Folimora Message";
constexpr int kHeaderSize = 8;
constexpr int kMaxWireText = kMaxForwardedBytes + 1;  // the text and its terminating zero
constexpr char kTaken = 'A';
constexpr int kProbeTimeoutMs = 1000;
constexpr int kClaimLockTimeoutMs = 5000;
// sockaddr_un holds 108 bytes with the terminating zero.
constexpr int kMaxSocketPathBytes = 107;

QString socketNamePart(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    out += plain ? c : QLatin1Char('-');
  }
  return out;
}

// The user's runtime folder when it is really the user's own.
QString runtimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QFileInfo info(runtime);
    if (info.isDir() && info.ownerId() == ::getuid()) return runtime;
  }
  return QDir::tempPath();
}

// The user id at the other end of a connected local socket; -1 when unknown.
qint64 peerUserId(qintptr descriptor) {
#if defined(SO_PEERCRED)
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0)
    return qint64(credentials.uid);
  return -1;
#else
  uid_t uid = 0;
  gid_t gid = 0;
  if (::getpeereid(int(descriptor), &uid, &gid) == 0) return qint64(uid);
  return -1;
#endif
}

bool peerIsThisUser(const QLocalSocket& socket) {
  return peerUserId(socket.socketDescriptor()) == qint64(::getuid());
}

// True when an instance of this user listens at `path`.
bool instanceAnswers(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kProbeTimeoutMs)) return false;
  const bool ours = peerIsThisUser(socket);
  socket.abort();
  return ours;
}

}  // namespace

void RouteInstanceRequest(int code, const QString& text, InstanceRequestRouter& router) {
  switch (code) {
    case kOpenAlbumRequestCode:
      router.bringToFront();
      if (text.size() > kPrefixLength) router.openAlbum(text.mid(kPrefixLength));
      return;
    case kDownloadRequestCode:
      router.bringToFront();
      if (text.size() > kPrefixLength) router.download(text.mid(kPrefixLength));
      return;
    case kUploadDoneCode:
      router.bringToFront();
      if (QFileInfo(text).isFile()) router.uploadFinished(text);
      return;
    case kCloseRequestCode:
      router.closeRequested();
      return;
    default:
      return;  // not ours: ignored
  }
}

QString defaultInstanceSocketPath() {
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = QStringLiteral("none");
  const QString name = socketNamePart(QString::fromLatin1(kMessageWindowName)) + QLatin1Char('-') +
                       QString::number(::getuid()) + QLatin1Char('-') + socketNamePart(display);
  QString path = runtimeFolder() + QLatin1Char('/') + name;
  if (QFile::encodeName(path).size() > kMaxSocketPathBytes)
    path = QStringLiteral("/tmp/") + name.left(kMaxSocketPathBytes - 5);
  return path;
}

QByteArray encodeInstanceRequest(int code, const QString& text) {
  QByteArray bytes = toCodePage(text);
  const qint32 size = text.isEmpty() ? 0 : qint32(bytes.size() + 1);
  QByteArray out(kHeaderSize, '\0');
  qToLittleEndian<qint32>(code, out.data());
  qToLittleEndian<qint32>(size, out.data() + 4);
  if (size > 0) {
    out += bytes;
    out += '\0';
  }
  return out;
}

bool sendInstanceRequest(const QString& socketPath, int code, const QString& text, int timeoutMs) {
  if (toCodePage(text).size() > kMaxForwardedBytes) return false;
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // Never hand a request to a listener of another user.
  if (!peerIsThisUser(socket)) return false;
  socket.write(encodeInstanceRequest(code, text));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(timeoutMs)) break;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kTaken;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

SingleInstance::Role SingleInstance::claim() {
  if (isListening()) return Role::First;
  // Two starts at once must not both take the socket over: the check and the
  // take-over happen under a lock (a lock left by a dead process is broken).
  QLockFile lock(m_socketPath + QStringLiteral(".lock"));
  const bool locked = lock.tryLock(kClaimLockTimeoutMs);

  if (instanceAnswers(m_socketPath)) return Role::Second;

  // Nobody answers: whatever is left at the path is a crashed instance's.
  QLocalServer::removeServer(m_socketPath);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(m_socketPath)) {
    qWarning("folimora: cannot listen on %s: %s", qPrintable(m_socketPath),
             qPrintable(server->errorString()));
    return Role::Alone;
  }
  m_server = std::move(server);
  connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  if (locked) lock.unlock();
  return Role::First;
}

bool SingleInstance::forward(int code, const QString& text) const {
  return sendInstanceRequest(m_socketPath, code, text);
}

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(*socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    if (socket->bytesAvailable() > 0) readRequest(socket);
  }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
  if (socket->bytesAvailable() < kHeaderSize) return;
  const QByteArray header = socket->peek(kHeaderSize);
  const qint32 code = qFromLittleEndian<qint32>(header.constData());
  const qint32 size = qFromLittleEndian<qint32>(header.constData() + 4);
  if (size < 0 || size > kMaxWireText) {
    socket->abort();  // longer than any request may be, or nonsense
    return;
  }
  if (socket->bytesAvailable() < kHeaderSize + size) return;
  socket->skip(kHeaderSize);
  QByteArray bytes = socket->read(size);
  const qsizetype zero = bytes.indexOf('\0');
  if (size > 0 && zero < 0) {
    socket->abort();  // the text must end with its zero
    return;
  }
  bytes.truncate(zero < 0 ? 0 : zero);
  const QString text = fromCodePage(bytes);
  // Only one request per connection.
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  socket->putChar(kTaken);
  socket->disconnectFromServer();

  // Routed from the event loop, not from inside the socket's signal: a
  // handler may open a modal window.
  QTimer::singleShot(0, this, [this, code, text] {
    emit requestReceived(code, text);
    if (m_router) RouteInstanceRequest(code, text, *m_router);
  });
}

}  // namespace vtl::platform
