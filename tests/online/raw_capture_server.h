#pragma once
// A loopback server on its own thread that keeps the exact bytes of the
// requests it gets and answers each with a fixed response. Blocking clients
// (the online client's requests) can be tested against it from the test's
// thread without an event loop.
#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace vtl::test {

class RawCaptureServer {
 public:
  // `response`: the whole answer, status line and headers included.
  explicit RawCaptureServer(QByteArray response);
  ~RawCaptureServer();
  RawCaptureServer(const RawCaptureServer&) = delete;
  RawCaptureServer& operator=(const RawCaptureServer&) = delete;

  bool ok() const { return m_listener >= 0; }
  quint16 port() const { return m_port; }
  // "http://127.0.0.1:PORT"
  QByteArray root() const;
  // Each request as received: head, blank line and body.
  std::vector<QByteArray> requests() const;

 private:
  void serve();
  int m_listener = -1;
  quint16 m_port = 0;
  QByteArray m_response;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::vector<QByteArray> m_requests;
  std::thread m_thread;
};

}  // namespace vtl::test
