#pragma once
// A stand-in for the host's upload receiver on a loopback port and a thread
// of its own: the upload protocol with a fixed ticket, the uploads kept in
// memory so they outlive a stop and restart on the same port. It can refuse
// a number of requests with 503 or go down for a while, for the client's
// retries; it counts what reached it.
#include <QByteArray>
#include <QString>

#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vtl::test {

class UploadReceiverStandIn {
 public:
  struct Upload {
    QByteArray md5;
    qint64 size = 0;
    QByteArray data;
    bool complete = false;
  };

  explicit UploadReceiverStandIn(QByteArray ticket, qint64 chunk = 64 * 1024);
  ~UploadReceiverStandIn();

  bool start();  // on the same port as before once it ran
  void stop();
  int port() const { return port_; }
  QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

  // The next `count` requests are answered 503.
  void failNext(int count) { failNext_ = count; }
  // A PUT that would take the stored offset past `bytes` stops the
  // receiver (from another thread) right after storing it.
  void stopWhenPast(qint64 bytes) { stopPast_ = bytes; }
  // The finish answers another MD5 than the stored bytes have.
  void lieAboutMd5(bool lie) { lie_ = lie; }

  std::map<QByteArray, Upload> uploads() const;
  qint64 bytesReceived() const { return received_; }
  int startRequests() const { return starts_; }
  int refusedTickets() const { return refusedTickets_; }
  int conflicts() const { return conflicts_; }

 private:
  void route();
  bool ticketOk(const httplib::Request& request, httplib::Response& response);

  QByteArray ticket_;
  qint64 chunk_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::thread stopper_;
  mutable std::mutex mutex_;
  std::map<QByteArray, Upload> uploads_;
  std::atomic<int> failNext_{0};
  std::atomic<qint64> stopPast_{-1};
  std::atomic<bool> lie_{false};
  std::atomic<qint64> received_{0};
  std::atomic<int> starts_{0};
  std::atomic<int> refusedTickets_{0};
  std::atomic<int> conflicts_{0};
};

}  // namespace vtl::test
