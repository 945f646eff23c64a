#pragma once
// Sends an upload file to the service host's upload receiver and makes sure
// the host holds the same bytes. The file's MD5 is computed first; the host
// is asked where the upload stands ("/upload/start", which also resumes an
// unfinished upload of the same file), the file goes in chunks from the
// offset the host has safely stored, and "/upload/<id>/finish" has the host
// check its copy's MD5. A dropped connection or a restarted host costs a
// retry (with growing pauses) from the host's stored offset, not the upload;
// retrying ends when no byte got through for the whole give-up time. Cancel
// stops at once and leaves both the file and the host's partial upload, so
// the next run resumes. Every request carries the login's upload ticket.
// Blocks: run it on a worker thread.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

namespace vtl::online {

inline constexpr char kUploadStartPath[] = "/upload/start";

// Where a transfer stands, for a progress display.
struct UploadProgress {
  enum class Phase { Hashing, Sending, Waiting, Finishing };
  Phase phase = Phase::Hashing;
  qint64 done = 0;        // bytes hashed (Hashing) or safely with the host (+ the running chunk)
  qint64 total = 0;       // the file's size
  double bytesPerSecond = 0;  // over the last seconds of sending; 0 while unknown
  qint64 secondsLeft = -1;    // -1 while unknown
  int attempt = 0;            // Waiting: the retry that comes next (1, 2, ...)
};

struct UploadRetryPolicy {
  int firstPauseMs = 500;
  int longestPauseMs = 8000;
  // Retrying stops when this long passed since bytes last reached the host.
  qint64 giveUpAfterMs = 5 * 60 * 1000;
  // A chunk that moves no byte for this long counts as a dropped connection.
  long stalledAfterS = 60;
};

struct UploadOutcome {
  enum class Result { Done, Cancelled, Failed };
  Result result = Result::Failed;
  QString error;      // Failed: what went wrong, for the user
  int httpStatus = 0; // Failed: the host's refusing status, 0 when it was not reached
  QString md5;        // the file's MD5 (lower-case hex), once computed
  QString uploadId;   // the host's id of the upload, once started
  qint64 size = 0;
  bool resumed = false;  // the host already held part of the file
  int retries = 0;       // failed requests that were tried again
};

struct UploadRequest {
  QString host;    // the service host's root ("http://name:port")
  QString ticket;  // the login's upload ticket
  QString path;    // the upload file
  // The name the host is told; empty: the file's name.
  QString name;
  UploadRetryPolicy retry;
};

// Runs one upload. `cancel` may be null; `progress` is called on the calling
// thread, often (callers throttle what they show).
UploadOutcome RunUpload(const UploadRequest& request, const std::atomic<bool>* cancel,
                        const std::function<void(const UploadProgress&)>& progress = {});

// The MD5 of a file as 32 lower-case hex digits, read in pieces; "" when it
// cannot be read or `cancel` was set. `hashed` gets the bytes read so far.
QString Md5OfFile(const QString& path, const std::atomic<bool>* cancel,
                  const std::function<void(qint64 hashed, qint64 total)>& hashed = {});

// The host's "key=value" lines as a lookup; lines without "=" are skipped.
QString AnswerValue(const QByteArray& body, const QByteArray& key);

// "12.5 MB", "830 KB", "17 B": a byte count as the window and the terminal show it.
QString ByteSizeText(qint64 bytes);
// "1:05:09", "4:07", "0:09": seconds as hours:minutes:seconds or minutes:seconds.
QString DurationText(qint64 seconds);

}  // namespace vtl::online
