#pragma once
// A tiny HTTP server on a free loopback port, run by the test's own event
// loop: it serves fixed pages, holds "slow" pages until the test releases
// them, counts requests per target and keeps the method and body of each.
// Enough for web views pointed at a stand-in service host.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace vtl::test {

class TestHttpServer {
 public:
  struct Request {
    QByteArray method;
    QByteArray target;  // path and query, as sent
    QByteArray body;
    // The header lines as sent, names in lower case.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray& lowerCaseName) const;
  };

  TestHttpServer();
  ~TestHttpServer();

  bool isListening() const { return m_server.isListening(); }
  // "http://127.0.0.1:PORT", without a trailing "/"; the port stays while not listening.
  QString root() const;
  // Stops taking connections (the host is "down") or takes them again on the same port.
  bool setListening(bool listening);
  // `target` ("/a.htm?x=1") answers 200 with `html`; anything else 404.
  void setPage(const QByteArray& target, const QByteArray& html);
  // `target` answers with these header lines too ("Name: value\r\n" each).
  void setExtraHeaders(const QByteArray& target, const QByteArray& lines);
  // `target` is answered only after release(target).
  void setSlow(const QByteArray& target, const QByteArray& html);
  void release(const QByteArray& target);

  int count(const QByteArray& target) const;
  // The last request for `target`; nullptr when none came.
  const Request* last(const QByteArray& target) const;
  const std::vector<Request>& requests() const { return m_requests; }

  // A loopback address where nothing listens (a port just freed).
  static QString UnreachableRoot();

 private:
  struct Connection;
  void accept();
  void read(Connection& connection);
  void answer(QTcpSocket* socket, int status, const QByteArray& html, const QByteArray& extraHeaders = {});

  QTcpServer m_server;
  quint16 m_port = 0;
  QHash<QByteArray, QByteArray> m_pages;
  QHash<QByteArray, QByteArray> m_slowPages;
  QHash<QByteArray, QByteArray> m_extraHeaders;
  QHash<QByteArray, QList<QPointer<QTcpSocket>>> m_held;
  std::vector<Request> m_requests;
  std::vector<std::unique_ptr<Connection>> m_connections;
};

}  // namespace vtl::test
