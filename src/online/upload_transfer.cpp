/*
 * Uploads a file to the service host in resumable chunks and reports progress through a callback.
 * Uploader::run() opens the file, checks the ticket and hashes the file with Md5OfFile(). It then
 * repeats rounds of three steps: start() learns the upload id and the offset the host holds,
 * sendChunk() runs until the host has every byte, and finish() has the host check the whole file.
 * Each step answers Ok, Retry or Stop. A Retry waits in pauseBeforeRetry() and begins a new round,
 * so the host's offset is re-read before sending resumes. AnswerValue() reads the host's key=value
 * answers.
 */
#include "online/upload_transfer.h"

#include "online/curl_request.h"
#include "online/login.h"
#include "online/service_host.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <deque>

namespace vtl::online {
namespace {

// Hashing reads the file in 1 MiB pieces, so memory stays flat however large the file is.
constexpr qint64 kHashPiece = 1 << 20;
// The host names its largest chunk; a bigger one than this is never held in memory.
constexpr qint64 kLongestChunk = 64LL << 20;
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

// Sending speed over the last few seconds.
class SpeedMeter {
 public:
  void add(qint64 done) {
    const qint64 now = clock_.isValid() ? clock_.elapsed() : (clock_.start(), 0);
    samples_.push_back({now, done});
    while (samples_.size() > 2 && now - samples_.front().first > 5000) samples_.pop_front();
  }
  void reset() { samples_.clear(); }
  double bytesPerSecond() const {
    if (samples_.size() < 2) return 0;
    const auto& [t0, d0] = samples_.front();
    const auto& [t1, d1] = samples_.back();
    // A span under 200 ms, or no growth, gives 0 instead of a noisy figure. Example: (0 ms, 0) to
    // (2000 ms, 1,000,000) gives 500,000 bytes per second.
    if (t1 - t0 < 200 || d1 <= d0) return 0;
    return double(d1 - d0) * 1000.0 / double(t1 - t0);
  }

 private:
  QElapsedTimer clock_;
  std::deque<std::pair<qint64, qint64>> samples_;
};

// One answer of the host.
struct Reply {
  bool reached = false;   // an HTTP answer came (whatever its status)
  bool cancelled = false;
  long status = 0;
  QByteArray body;
};

class Uploader {
 public:
  // Holds references to request and progress; RunUpload's arguments outlive the Uploader, which
  // lives only for one run() call.
  Uploader(const UploadRequest& request, const std::atomic<bool>* cancel,
           const std::function<void(const UploadProgress&)>& progress)
      : request_(request), cancel_(cancel), progress_(progress) {}

  UploadOutcome run();

 private:
  // Ok goes on. Retry pauses and begins a new round from start(). Stop ends the upload with
  // whatever error has been set.
  enum class Step { Ok, Retry, Stop };

  bool cancelled() const { return cancel_ && cancel_->load(); }
  Reply call(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
             const QByteArray& contentType, bool sending);
  Step start();
  Step sendChunk(QFile& file);
  Step finish();
  Step refused(const Reply& reply, const QString& what);
  bool pauseBeforeRetry();
  void report(UploadProgress::Phase phase, qint64 done);

  const UploadRequest& request_;
  const std::atomic<bool>* cancel_;
  const std::function<void(const UploadProgress&)>& progress_;
  UploadOutcome outcome_;
  qint64 offset_ = 0;     // what the host holds safely
  // 4 MiB until a start answer names the host's own chunk size.
  qint64 chunk_ = 4 << 20;
  // Set when a start answer says state=complete; the round then skips both sending and finishing.
  bool complete_ = false;
  // Set only by a 200 finish answer; it calls for the MD5 comparison at the end of run().
  bool finished_ = false;
  QString hostMd5_;
  SpeedMeter speed_;
  // Time since the host last moved its offset forward; pauseBeforeRetry() gives up once it passes
  // giveUpAfterMs.
  QElapsedTimer sinceProgress_;
  // 0 means the next pause is the first of a series; a chunk that goes through resets it.
  int pauseMs_ = 0;
  int waitingAttempt_ = 0;
};

void Uploader::report(UploadProgress::Phase phase, qint64 done) {
  if (!progress_) return;
  UploadProgress p;
  p.phase = phase;
  p.done = done;
  p.total = outcome_.size;
  if (phase == UploadProgress::Phase::Sending) {
    speed_.add(done);
    p.bytesPerSecond = speed_.bytesPerSecond();
    // Rounds the seconds left up: 1,000,000 bytes left at 300,000 B/s gives 3.33 + 0.999,
    // truncated to 4.
    if (p.bytesPerSecond > 0) p.secondsLeft = qint64((p.total - done) / p.bytesPerSecond + 0.999);
  }
  // Every report carries the number of waits so far.
  p.attempt = waitingAttempt_;
  progress_(p);
}

Reply Uploader::call(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
                     const QByteArray& contentType, bool sending) {
  Reply reply;
  const QUrl url = ServiceUrl(request_.host, pathAndQuery);
  if (!url.isValid()) return reply;
  detail::CurlOptions options;
  options.url = url.toEncoded();
  options.post = true;
  options.postBody = body;
  // post is set for every call; method replaces the verb for PUT and other non-POST calls and
  // keeps the body.
  if (method != "POST") options.method = method;
  options.headers = {QByteArray(kUploadTicketHeader) + ": " + request_.ticket.toLatin1(),
                     "Content-Type: " + contentType,
                     // No "100 Continue" round trip before every chunk.
                     "Expect:"};
  // Every status comes back as an answer, so refused() and the steps can act on codes such as 404,
  // 409 and 422.
  options.acceptAnyStatus = true;
  options.maxBytes = kMaxAnswerBytes;
  options.connectTimeoutMs = 10000;
  // A chunk may take long on a slow line; only a stalled one is dropped.
  options.totalTimeoutMs = 0;
  // With no overall timeout, curl drops a transfer only when it runs under 1 byte per second for
  // stalledAfterS seconds.
  options.lowSpeedBytes = 1;
  options.lowSpeedTimeS = request_.retry.stalledAfterS;
  options.cancel = cancel_;
  if (sending) {
    // offset_ is captured now because curl reports the bytes of this body sent so far: with a base
    // of 8 MiB, 1 MiB sent reports 9 MiB.
    const qint64 base = offset_;
    options.sendProgress = [this, base](qint64 sent, qint64) {
      if (sent > 0) report(UploadProgress::Phase::Sending, base + sent);
    };
  }
  const detail::CurlOutcome outcome = detail::PerformCurl(options);
  // A cancel flag raised after curl returned still counts, so refused() stops instead of retrying.
  reply.cancelled = outcome.cancelled || cancelled();
  reply.reached = outcome.ok;
  reply.status = outcome.status;
  reply.body = outcome.body;
  return reply;
}

// A refusal the host will repeat however often it is asked, or a passing trouble.
Uploader::Step Uploader::refused(const Reply& reply, const QString& what) {
  if (reply.cancelled) return Step::Stop;
  // No answer, server errors, 408 and 429 count as passing trouble and are retried; every other
  // status is final.
  if (!reply.reached || reply.status >= 500 || reply.status == 408 || reply.status == 429) return Step::Retry;
  outcome_.httpStatus = int(reply.status);
  // The host's own error line, when there is one, is appended after the status inside the refusal
  // text.
  const QString said = AnswerValue(reply.body, "error");
  switch (reply.status) {
    case 401:
      outcome_.error = QStringLiteral("登录已过期，请重新登录后再上传。");
      break;
    case 413:
      outcome_.error = QStringLiteral("上传文件太大，服务器不接收。");
      break;
    default:
      outcome_.error = QStringLiteral("服务器拒绝了%1（%2%3）。")
                           .arg(what)
                           .arg(reply.status)
                           .arg(said.isEmpty() ? QString() : QStringLiteral("：") + said);
  }
  return Step::Stop;
}

Uploader::Step Uploader::start() {
  const QString name = request_.name.isEmpty() ? QFileInfo(request_.path).fileName() : request_.name;
  const QByteArray form = "name=" + QUrl::toPercentEncoding(name) + "&size=" +
                          QByteArray::number(outcome_.size) + "&md5=" + outcome_.md5.toLatin1();
  const Reply reply = call("POST", QString::fromLatin1(kUploadStartPath), form,
                           "application/x-www-form-urlencoded", false);
  // Anything but 200 goes through refused(), which chooses between retry and stop.
  if (reply.status != 200) return refused(reply, QStringLiteral("上传"));
  const QString id = AnswerValue(reply.body, "id");
  bool offsetOk = false, chunkOk = false;
  const qint64 offset = AnswerValue(reply.body, "offset").toLongLong(&offsetOk);
  const qint64 chunk = AnswerValue(reply.body, "chunk").toLongLong(&chunkOk);
  const QString state = AnswerValue(reply.body, "state");
  // The id must be exactly 32 hex digits, in either case, because it is placed in later request
  // paths.
  const bool idOk = id.size() == 32 && std::all_of(id.begin(), id.end(), [](QChar c) {
                      return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
                    });
  // The offset must lie within the file; an offset equal to the size means the host has every
  // byte.
  if (!idOk || !offsetOk || offset < 0 || offset > outcome_.size ||
      (state != QLatin1String("receiving") && state != QLatin1String("complete"))) {
    outcome_.error = QStringLiteral("服务器的回答无法识别。");
    return Step::Stop;
  }
  // resumed is set only by the first start: an offset above zero there means an earlier run left
  // data on the host, while offsets seen after a retry do not count.
  if (outcome_.uploadId.isEmpty() && offset > 0) outcome_.resumed = true;
  outcome_.uploadId = id;
  offset_ = offset;
  // A missing or non-positive chunk keeps the previous size; a host asking for more than 64 MiB
  // gets 64 MiB.
  if (chunkOk && chunk > 0) chunk_ = std::min(chunk, kLongestChunk);
  complete_ = state == QLatin1String("complete");
  return Step::Ok;
}

Uploader::Step Uploader::sendChunk(QFile& file) {
  // The last chunk is the remainder: a 10 MiB file at offset 8 MiB with 4 MiB chunks sends 2 MiB.
  const qint64 length = std::min(chunk_, outcome_.size - offset_);
  if (!file.seek(offset_)) {
    outcome_.error = QStringLiteral("无法读取上传文件：%1").arg(file.errorString());
    return Step::Stop;
  }
  const QByteArray bytes = file.read(length);
  // A short read stops the upload instead of sending a partial chunk.
  if (bytes.size() != length) {
    outcome_.error = QStringLiteral("无法读取上传文件：%1").arg(file.errorString());
    return Step::Stop;
  }
  const QString path = QStringLiteral("/upload/%1?offset=%2").arg(outcome_.uploadId).arg(offset_);
  const Reply reply = call("PUT", path, bytes, "application/octet-stream", true);
  bool ok = false;
  const qint64 stored = AnswerValue(reply.body, "offset").toLongLong(&ok);
  // Only an offset inside the file is believed. Only a forward move counts as progress, but
  // offset_ follows the host either way, so an offset below ours means that data is sent again.
  if ((reply.status == 200 || reply.status == 409) && ok && stored >= 0 && stored <= outcome_.size) {
    // 409: the host holds another offset than we thought; go on from its.
    if (stored > offset_) sinceProgress_.restart();
    offset_ = stored;
    return Step::Ok;
  }
  // The host forgot the upload (its data was reset): ask again where it stands.
  if (reply.status == 404) return Step::Retry;
  return refused(reply, QStringLiteral("上传的数据"));
}

Uploader::Step Uploader::finish() {
  const Reply reply =
      call("POST", QStringLiteral("/upload/%1/finish").arg(outcome_.uploadId), {}, "text/plain", false);
  if (reply.status == 200) {
    // Lower-cased to match the lowercase hex that Md5OfFile returns.
    hostMd5_ = AnswerValue(reply.body, "md5").toLower();
    finished_ = true;
    return Step::Ok;
  }
  // 404 means the host lost the upload; the retry restarts from start().
  if (reply.status == 404) return Step::Retry;
  if (reply.status == 422) {
    // The host discarded its copy; it is not ours to send again unasked.
    outcome_.httpStatus = 422;
    const QString said = AnswerValue(reply.body, "error");
    outcome_.error = said == QLatin1String("md5 mismatch")
                         ? QStringLiteral("服务器收到的文件与本地文件不一致，请重新上传。")
                         : QStringLiteral("服务器认为上传文件已损坏，请重新生成后再上传。");
    return Step::Stop;
  }
  return refused(reply, QStringLiteral("完成上传"));
}

// Waits before the next try, longer each time; false when cancelled or when
// nothing got through for too long.
bool Uploader::pauseBeforeRetry() {
  ++outcome_.retries;
  // The give-up clock runs from the last forward move of the host's offset, not from this failure.
  if (sinceProgress_.elapsed() >= request_.retry.giveUpAfterMs) {
    outcome_.error = QStringLiteral("无法连接服务器，上传已中断。下次上传会从中断处继续。");
    return false;
  }
  // Pauses double from firstPauseMs up to longestPauseMs: with 1000 and 8000 the waits run 1000,
  // 2000, 4000, 8000, 8000 ms.
  pauseMs_ = pauseMs_ == 0 ? request_.retry.firstPauseMs : std::min(pauseMs_ * 2, request_.retry.longestPauseMs);
  ++waitingAttempt_;
  report(UploadProgress::Phase::Waiting, offset_);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < pauseMs_) {
    if (cancelled()) return false;
    // Sleeps in slices of at most 50 ms so a cancel is noticed quickly.
    QThread::msleep(std::min<qint64>(50, pauseMs_ - waited.elapsed() + 1));
  }
  // Forgets old samples so the pause does not drag down the speed shown once sending resumes.
  speed_.reset();
  return !cancelled();
}

UploadOutcome Uploader::run() {
  QFile file(request_.path);
  if (!file.open(QIODevice::ReadOnly)) {
    outcome_.error = QStringLiteral("无法打开上传文件：%1").arg(file.errorString());
    return outcome_;
  }
  outcome_.size = file.size();
  if (!IsUploadTicket(request_.ticket)) {
    outcome_.error = QStringLiteral("没有登录凭证，无法上传。请在相册书软件中登录后再上传。");
    return outcome_;
  }
  // An empty result means the file could not be read or hashing was cancelled.
  outcome_.md5 = Md5OfFile(request_.path, cancel_, [this](qint64 hashed, qint64) {
    report(UploadProgress::Phase::Hashing, hashed);
  });
  const auto stop = [this]() -> UploadOutcome {
    // A cancel wins over an error: the result becomes Cancelled and its error text is cleared.
    outcome_.result = cancelled() ? UploadOutcome::Result::Cancelled : UploadOutcome::Result::Failed;
    if (outcome_.result == UploadOutcome::Result::Cancelled) outcome_.error.clear();
    return outcome_;
  };
  if (outcome_.md5.isEmpty()) {
    if (!cancelled()) outcome_.error = QStringLiteral("无法读取上传文件。");
    return stop();
  }
  // The give-up clock starts after hashing, so a long hash does not count against the host.
  sinceProgress_.start();
  // Each round: learn where the host stands, send what it lacks, have it check.
  for (;;) {
    if (cancelled()) return stop();
    Step step = start();
    // An empty file has offset_ equal to the size at once and goes straight to finish().
    while (step == Step::Ok && !complete_ && offset_ < outcome_.size) {
      if (cancelled()) return stop();
      step = sendChunk(file);
      // A chunk that gets through makes the next failure's pause start short again.
      if (step == Step::Ok) pauseMs_ = 0;
    }
    if (step == Step::Ok && !complete_) {
      report(UploadProgress::Phase::Finishing, offset_);
      step = finish();
    }
    if (step == Step::Ok) break;
    // A Retry waits and loops back to start(); a Stop, a cancel during the wait or too long
    // without progress ends the run.
    if (step == Step::Stop || !pauseBeforeRetry()) return stop();
  }
  // A completed upload was checked by the host when it finished; a fresh
  // finish names the MD5 the host computed, which must be ours.
  if (finished_ && hostMd5_ != outcome_.md5) {
    outcome_.error = QStringLiteral("服务器收到的文件与本地文件不一致，请重新上传。");
    return stop();
  }
  // A last report at the full size, so the progress reaches its end even when the host was already
  // complete.
  report(UploadProgress::Phase::Finishing, outcome_.size);
  outcome_.result = UploadOutcome::Result::Done;
  return outcome_;
}

}  // namespace

UploadOutcome RunUpload(const UploadRequest& request, const std::atomic<bool>* cancel,
                        const std::function<void(const UploadProgress&)>& progress) {
  // A fresh Uploader is built per call, so no state carries over from one upload to the next.
  return Uploader(request, cancel, progress).run();
}

QString Md5OfFile(const QString& path, const std::atomic<bool>* cancel,
                  const std::function<void(qint64 hashed, qint64 total)>& hashed) {
  QFile file(path);
  // Empty text is the failure value for an open failure, a read error and a cancel alike.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const qint64 total = file.size();
  QCryptographicHash hash(QCryptographicHash::Md5);
  QByteArray buffer(kHashPiece, Qt::Uninitialized);
  qint64 done = 0;
  for (;;) {
    // Cancel is checked before each piece, so it takes effect within one 1 MiB read.
    if (cancel && cancel->load()) return {};
    const qint64 got = file.read(buffer.data(), buffer.size());
    if (got < 0) return {};
    if (got == 0) break;
    hash.addData(QByteArrayView(buffer.constData(), got));
    done += got;
    if (hashed) hashed(done, total);
  }
  // toHex gives lowercase digits, the same form that finish() lowers the host's MD5 to.
  return QString::fromLatin1(hash.result().toHex());
}

QString AnswerValue(const QByteArray& body, const QByteArray& key) {
  // Reads key=value lines, allowing CRLF and spaces around both parts, and the first matching line
  // wins. Example: "offset = 4194304\r" for key offset gives "4194304".
  for (const QByteArray& raw : body.split('\n')) {
    const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    const qsizetype equals = line.indexOf('=');
    // equals > 0 skips lines that start with '='; a value may itself contain '='.
    if (equals > 0 && line.left(equals).trimmed() == key)
      return QString::fromUtf8(line.mid(equals + 1).trimmed());
  }
  return {};
}

QString ByteSizeText(qint64 bytes) {
  // Whole numbers for B and KB, one decimal for MB and two for GB: 1536 gives "1 KB" and 5,242,880
  // gives "5.0 MB".
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024);
  const double mb = double(bytes) / (1024.0 * 1024.0);
  if (mb < 1024) return QStringLiteral("%1 MB").arg(mb, 0, 'f', 1);
  return QStringLiteral("%1 GB").arg(mb / 1024.0, 0, 'f', 2);
}

QString DurationText(qint64 seconds) {
  // A negative count gives empty text.
  if (seconds < 0) return {};
  // 3725 seconds split into 1 h, 2 min and 5 s and read "1:02:05"; 65 reads "1:05" without the
  // hour.
  const qint64 h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
  if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

}  // namespace vtl::online
