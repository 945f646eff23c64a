/*
 * Implements the capture server. The constructor binds a loopback socket to a port chosen by the
 * system, listens, reads the port back and starts the serving thread. That thread takes one client
 * at a time: it reads until the request is complete or the client has been silent too long,
 * records the bytes under the mutex, sends the fixed response and closes the connection. The
 * destructor raises m_stop, which the serve loop checks at least every 50 ms, then joins the
 * thread and closes the listener.
 */
#include "raw_capture_server.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vtl::test {
namespace {

// The request is whole once the head has ended and Content-Length bytes followed.
bool requestComplete(const QByteArray& bytes) {
  // For example, a head ending at offset 100 with "Content-Length: 11" is complete at 100 + 4 + 11
  // = 115 bytes. With no such header the length is 0 and the head alone suffices. Names are
  // compared without case, and the last matching line wins.
  const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
  if (headEnd < 0) return false;
  qsizetype length = 0;
  for (const QByteArray& line : bytes.left(headEnd).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
      length = line.mid(colon + 1).trimmed().toLongLong();
  }
  return bytes.size() >= headEnd + 4 + length;
}

}  // namespace

RawCaptureServer::RawCaptureServer(QByteArray response) : m_response(std::move(response)) {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // A zeroed address leaves sin_port at 0, so bind takes a free port and getsockname reports which
  // one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Any failure leaves m_listener at -1, so ok() is false and no thread is started.
  if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listener, 4) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (m_listener >= 0) ::close(m_listener);
    m_listener = -1;
    return;
  }
  m_port = ntohs(address.sin_port);
  // The thread starts only after m_port and the listener are set, so serve never sees them
  // half-made.
  m_thread = std::thread([this] { serve(); });
}

RawCaptureServer::~RawCaptureServer() {
  // The flag is raised before the join; serve sees it within one 50 ms poll.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) ::close(m_listener);
}

QByteArray RawCaptureServer::root() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

std::vector<QByteArray> RawCaptureServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void RawCaptureServer::serve() {
  while (!m_stop) {
    pollfd listening{m_listener, POLLIN, 0};
    // A short poll instead of a blocking accept lets the loop keep checking m_stop.
    if (::poll(&listening, 1, 50) <= 0) continue;
    const int client = ::accept(m_listener, nullptr, nullptr);
    if (client < 0) continue;
    QByteArray received;
    char buffer[4096];
    // Bounded: a client that stops sending is given up after two seconds.
    for (int waited = 0; !requestComplete(received) && waited < 2000;) {
      // Only idle polls count toward the two seconds; every received chunk resets nothing but also
      // adds no wait.
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 50) <= 0) {
        waited += 50;
        continue;
      }
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      // A closed or failed connection ends the read with whatever has arrived.
      if (n <= 0) break;
      received.append(buffer, n);
    }
    {
      std::lock_guard lock(m_mutex);
      // The bytes are recorded even when incomplete, so a test can still see what reached the
      // server.
      m_requests.push_back(received);
    }
    for (qsizetype sent = 0; sent < m_response.size();) {
      // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE; the loop covers
      // partial sends.
      const ssize_t n = ::send(client, m_response.constData() + sent, m_response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += n;
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }
}

}  // namespace vtl::test
