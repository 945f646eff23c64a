/*
 * Serves canned HTTP responses from a QTcpServer on a loopback port the system picks, driven by
 * the caller's event loop. accept wraps each new socket in a Connection owned by m_connections.
 * read buffers bytes until the head and the Content-Length body have arrived, then records a
 * Request. It then holds the socket in m_held for a slow target, answers 200 from m_pages, or
 * answers 404. answer writes one response and closes the socket, so each connection carries at
 * most one request.
 */
#include "support/test_http_server.h"

#include <QHostAddress>

namespace vtl::test {

// Per-socket parse state. The QPointer becomes null once the socket deletes itself after
// disconnecting, and done stops later bytes from being parsed as a second request.
struct TestHttpServer::Connection {
  QPointer<QTcpSocket> socket;
  QByteArray buffer;
  bool done = false;
};

TestHttpServer::TestHttpServer() {
  QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
  // Port 0 lets the system choose a free port. It is saved so that setListening(true) can reopen
  // the same port and root() keeps naming it while the server is down.
  m_server.listen(QHostAddress::LocalHost, 0);
  m_port = m_server.serverPort();
}

TestHttpServer::~TestHttpServer() {
  for (const std::unique_ptr<Connection>& connection : m_connections) {
    if (connection->socket) {
      // Dropping every connection first keeps the lambdas that capture this from running while the
      // server is torn down, and keeps abort from scheduling a deleteLater on a socket about to be
      // deleted.
      QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
      connection->socket->abort();
      delete connection->socket;
    }
  }
}

QString TestHttpServer::root() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool TestHttpServer::setListening(bool listening) {
  if (listening == m_server.isListening()) return true;
  if (!listening) {
    m_server.close();
    return true;
  }
  // Reopening can fail if something else took the port in the meantime, and the result tells the
  // test.
  return m_server.listen(QHostAddress::LocalHost, m_port);
}

void TestHttpServer::setPage(const QByteArray& target, const QByteArray& html) { m_pages[target] = html; }

void TestHttpServer::setSlow(const QByteArray& target, const QByteArray& html) { m_slowPages[target] = html; }

void TestHttpServer::release(const QByteArray& target) {
  // take removes the slow page, so a later request for the same target is answered from setPage or
  // with 404 instead of being held again. Every socket held until now gets the page.
  const QByteArray html = m_slowPages.take(target);
  for (const QPointer<QTcpSocket>& socket : m_held.take(target)) answer(socket, 200, html);
}

int TestHttpServer::count(const QByteArray& target) const {
  int n = 0;
  // Held requests are counted as well, because read records a request before holding it.
  for (const Request& request : m_requests) n += request.target == target ? 1 : 0;
  return n;
}

const TestHttpServer::Request* TestHttpServer::last(const QByteArray& target) const {
  // Walks from the back so the newest match is returned. The pointer stays valid only until
  // m_requests grows again.
  for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it) {
    if (it->target == target) return &*it;
  }
  return nullptr;
}

QString TestHttpServer::UnreachableRoot() {
  QTcpServer probe;
  // Binds to a system-chosen port and frees it at once, so that port is left with no listener.
  // Another process could still take it before the test uses it.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void TestHttpServer::accept() {
  while (QTcpSocket* socket = m_server.nextPendingConnection()) {
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    Connection* raw = connection.get();
    m_connections.push_back(std::move(connection));
    // The raw Connection pointer stays valid because m_connections owns it until the server is
    // destroyed. Using the socket as the context object drops the connection once the socket is
    // gone.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, raw] { read(*raw); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void TestHttpServer::read(Connection& connection) {
  if (connection.done || !connection.socket) return;
  connection.buffer += connection.socket->readAll();
  // Waits for the blank line that ends the head. Partial reads only accumulate in the buffer.
  const int headEnd = connection.buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
  // A request line such as "GET /a.htm?x=1 HTTP/1.1" splits into method, target and version.
  // value() yields empty arrays when parts are missing.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  qsizetype length = 0;
  QList<QPair<QByteArray, QByteArray>> headers;
  for (const QByteArray& line : lines.mid(1)) {
    const int colon = line.indexOf(':');
    if (colon > 0) headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    // Content-Length is the only framing understood, and without it the body is empty. Example:
    // with the head ending at 40 and a length of 5, the body starts at 44 and at least 49 bytes
    // must be buffered.
    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
      length = line.mid(colon + 1).trimmed().toLongLong();
    }
  }
  const qsizetype bodyStart = headEnd + 4;
  if (connection.buffer.size() - bodyStart < length) return;  // more body to come
  // Marked done before answering, so bytes that arrive later on this socket are ignored.
  connection.done = true;
  Request request{first.value(0), first.value(1), connection.buffer.mid(bodyStart, length), headers};
  m_requests.push_back(request);
  // A slow page takes precedence over a page set with setPage for the same target.
  if (m_slowPages.contains(request.target)) {
    m_held[request.target].append(connection.socket);
  } else if (m_pages.contains(request.target)) {
    answer(connection.socket, 200, m_pages.value(request.target), m_extraHeaders.value(request.target));
  } else {
    answer(connection.socket, 404, "<html><body>not found</body></html>");
  }
}

QByteArray TestHttpServer::Request::header(const QByteArray& lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return {};
}

void TestHttpServer::setExtraHeaders(const QByteArray& target, const QByteArray& lines) {
  m_extraHeaders.insert(target, lines);
}

void TestHttpServer::answer(QTcpSocket* socket, int status, const QByteArray& html,
                            const QByteArray& extraHeaders) {
  // A client that hung up before release, or a socket already deleted, is skipped without an
  // answer.
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
  // Content-Length is the byte size of html, and any status other than 200 is labelled Not Found.
  // Extra lines must end in CRLF because they are pasted between the fixed headers.
  QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                        "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(html.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + html;
  socket->write(response);
  // disconnectFromHost closes only after the pending bytes are written, and "Connection: close"
  // tells the client not to reuse the socket.
  socket->disconnectFromHost();
}

}  // namespace vtl::test
