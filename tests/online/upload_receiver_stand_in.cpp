/*
 * Serves the upload protocol on a loopback port for tests. route() installs a pre-routing refusal
 * hook and four handlers, and start() builds a fresh httplib server, binds it and runs its loop on
 * thread_. Each handler checks the ticket header first, then works on uploads_ under mutex_, which
 * is shared with callers of uploads(). An upload's id is derived from its announced MD5 and size,
 * so a second start for the same file finds the bytes already held and answers their count as the
 * offset. The server is rebuilt on every start, while uploads_ and the counters belong to this
 * object and outlive restarts.
 */
#include "upload_receiver_stand_in.h"

#include <QCryptographicHash>
#include <QUrlQuery>

#include <chrono>

namespace vtl::test {
namespace {

// Every reply in this file is a plain-text body of key=value lines.
void answer(httplib::Response& response, int status, const QByteArray& body) {
  response.status = status;
  response.set_content(body.toStdString(), "text/plain; charset=utf-8");
}

QByteArray md5Of(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

}  // namespace

UploadReceiverStandIn::UploadReceiverStandIn(QByteArray ticket, qint64 chunk)
    : ticket_(std::move(ticket)), chunk_(chunk) {}

// The stopper thread may still hold a raw pointer to the server, so it is joined before server_ is
// destroyed.
UploadReceiverStandIn::~UploadReceiverStandIn() {
  stop();
  if (stopper_.joinable()) stopper_.join();
}

// Compares the X-Upload-Ticket header exactly. On a mismatch it writes the 401 and counts it
// itself, so callers only return; a refused request never reaches starts_ or any upload.
bool UploadReceiverStandIn::ticketOk(const httplib::Request& request, httplib::Response& response) {
  if (request.get_header_value("X-Upload-Ticket") == ticket_.toStdString()) return true;
  ++refusedTickets_;
  answer(response, 401, "error=no ticket\n");
  return false;
}

void UploadReceiverStandIn::route() {
  // Runs before any route, so a pending refusal hits every request whether or not it carries a
  // ticket. Each refusal uses up one count and is not counted in starts_.
  server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
    if (failNext_ > 0) {
      --failNext_;
      answer(response, 503, "error=busy\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // The form body carries md5, size and name; name must be non-empty but is not stored.
  server_->Post("/upload/start", [this](const httplib::Request& request, httplib::Response& response) {
    if (!ticketOk(request, response)) return;
    ++starts_;
    const QUrlQuery form(QString::fromStdString(request.body));
    const QByteArray md5 = form.queryItemValue(QStringLiteral("md5")).toLatin1();
    bool ok = false;
    const qint64 size = form.queryItemValue(QStringLiteral("size")).toLongLong(&ok);
    if (md5.size() != 32 || !ok || size < 0 || form.queryItemValue(QStringLiteral("name")).isEmpty()) {
      answer(response, 400, "error=bad fields\n");
      return;
    }
    // The same file always maps to the same id, which is what lets a later run resume.
    const QByteArray id = md5Of(md5 + QByteArray::number(size));
    std::lock_guard lock(mutex_);
    // operator[] creates the entry on the first start and reuses it afterwards. md5 and size are
    // rewritten but data is kept, so the offset answered is the count already held.
    Upload& upload = uploads_[id];
    upload.md5 = md5;
    upload.size = size;
    answer(response, 200,
           "id=" + id + "\noffset=" + QByteArray::number(upload.data.size()) + "\nchunk=" +
               QByteArray::number(chunk_) + "\nstate=" + (upload.complete ? "complete" : "receiving") + "\n");
  });
  // The offset must equal the bytes already held. A missing or unparsable offset, or one behind or
  // ahead, gets a 409 carrying the true offset.
  server_->Put(R"(/upload/([0-9a-f]{32}))", [this](const httplib::Request& request, httplib::Response& response) {
    if (!ticketOk(request, response)) return;
    const QByteArray id = QByteArray::fromStdString(request.matches[1]);
    bool ok = false;
    const qint64 offset = QByteArray::fromStdString(request.get_param_value("offset")).toLongLong(&ok);
    std::lock_guard lock(mutex_);
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return answer(response, 404, "error=unknown\n");
    Upload& upload = it->second;
    if (!ok || offset != upload.data.size()) {
      ++conflicts_;
      return answer(response, 409, "offset=" + QByteArray::number(upload.data.size()) + "\n");
    }
    // Nothing is stored if the body is longer than chunk_ or runs past the announced size. For
    // example, with 64 KiB chunks a 307217-byte file allows a last PUT of at most 45073 bytes at
    // offset 262144.
    if (qint64(request.body.size()) > chunk_ || offset + qint64(request.body.size()) > upload.size)
      return answer(response, 400, "error=too long\n");
    upload.data.append(request.body.data(), qsizetype(request.body.size()));
    // Counts only accepted bytes, so a total equal to the file size shows that no chunk was stored
    // twice.
    received_ += qint64(request.body.size());
    answer(response, 200, "offset=" + QByteArray::number(upload.data.size()) + "\n");
    const qint64 past = stopPast_;
    // Fires once, because stopPast_ is reset first. The response is already set, and the stop runs
    // on stopper_ rather than inside the handler; any earlier stopper is joined before being
    // replaced.
    if (past >= 0 && upload.data.size() > past) {
      stopPast_ = -1;
      if (stopper_.joinable()) stopper_.join();
      stopper_ = std::thread([server = server_.get()] { server->stop(); });
    }
  });
  server_->Get(R"(/upload/([0-9a-f]{32}))", [this](const httplib::Request& request, httplib::Response& response) {
    if (!ticketOk(request, response)) return;
    std::lock_guard lock(mutex_);
    auto it = uploads_.find(QByteArray::fromStdString(request.matches[1]));
    if (it == uploads_.end()) return answer(response, 404, "error=unknown\n");
    answer(response, 200,
           "offset=" + QByteArray::number(it->second.data.size()) + "\nsize=" +
               QByteArray::number(it->second.size) + "\nstate=" +
               (it->second.complete ? "complete" : "receiving") + "\n");
  });
  server_->Post(R"(/upload/([0-9a-f]{32})/finish)", [this](const httplib::Request& request, httplib::Response& response) {
    if (!ticketOk(request, response)) return;
    std::lock_guard lock(mutex_);
    auto it = uploads_.find(QByteArray::fromStdString(request.matches[1]));
    if (it == uploads_.end()) return answer(response, 404, "error=unknown\n");
    Upload& upload = it->second;
    // Finishing needs every announced byte to be held; otherwise it answers 409 with the current
    // offset.
    if (upload.data.size() != upload.size) return answer(response, 409, "offset=" + QByteArray::number(upload.data.size()) + "\n");
    // With lie_ set, the stored bytes are not hashed and a fixed string is compared instead.
    const QByteArray md5 = lie_ ? QByteArray(32, '0') : md5Of(upload.data);
    // On a mismatch the held bytes are dropped and complete stays false, so a further start
    // answers offset 0.
    if (md5 != upload.md5) {
      upload.data.clear();
      return answer(response, 422, "error=md5 mismatch\n");
    }
    upload.complete = true;
    answer(response, 200, "md5=" + md5 + "\nstate=complete\n");
  });
}

// Can be called again after a stop. The old server is stopped and the stopper joined before
// server_ is replaced, because the stopper captured the old raw pointer.
bool UploadReceiverStandIn::start() {
  stop();
  if (stopper_.joinable()) stopper_.join();
  server_ = std::make_unique<httplib::Server>();
  route();
  // The first start binds any free port and remembers it. Later starts bind that same port, so
  // root() stays valid across a restart, and they fail if the port is taken.
  if (port_ == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else if (!server_->bind_to_port("127.0.0.1", port_)) {
    return false;
  }
  // Bound means listening: a request sent before the loop runs waits in the queue.
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // A stop before the loop runs would be missed and the loop never end.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Server::stop makes listen_after_bind return so thread_ can be joined; before the first start
// only the join check runs.
void UploadReceiverStandIn::stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// Returns a copy taken under the lock, so callers can inspect it while the server thread keeps
// writing.
std::map<QByteArray, UploadReceiverStandIn::Upload> UploadReceiverStandIn::uploads() const {
  std::lock_guard lock(mutex_);
  return uploads_;
}

}  // namespace vtl::test
