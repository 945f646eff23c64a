#pragma once
// What the uploader `Sender` does, without its window: takes the login's
// upload ticket out of its environment, sends the upload file on a worker
// thread, and when the host holds it, hands the file back to the running
// program (request 17 on the single-instance channel). The window shows what
// it reports and asks it to cancel.
#include "online/sender_command.h"
#include "online/upload_transfer.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>

namespace vtl::online {

inline constexpr char kSenderWindowTitle[] = "上传相册";

// The ticket in FOLIMORA_UPLOAD_TICKET, removed from this process's
// environment at once so no program it starts inherits it. "" when it is
// missing or not a ticket.
QString TakeUploadTicketFromEnvironment();

// Why an upload command cannot start: the file is not there, no ticket came
// with it, or its path is too long to be handed back to the program (then
// nothing is sent). "" when it can.
QString SenderStartProblem(const SenderCommand& command, const QString& ticket);

class SenderSession : public QObject {
  Q_OBJECT
 public:
  enum class Ending { Running, Delivered, NotDelivered, Cancelled, Failed };

  SenderSession(QString path, QString host, QString ticket, QObject* parent = nullptr);
  ~SenderSession() override;

  // Starts the transfer on a worker; `instanceSocket` is where the finished
  // file is handed back (the program's default when empty).
  void start(QString instanceSocket = {});
  void cancel();
  bool running() const { return m_running; }
  Ending ending() const { return m_ending; }
  const UploadOutcome& outcome() const { return m_outcome; }
  const QString& path() const { return m_path; }
  void setRetryPolicy(const UploadRetryPolicy& policy) { m_retry = policy; }

  // The message for the user once it ended; "" when there is nothing to say.
  QString endingMessage() const;

  // One line for the window: "12.5 MB / 200.0 MB", the speed, the time left.
  static QString BytesText(const UploadProgress& p);
  static QString SpeedText(const UploadProgress& p);
  static QString TimeLeftText(const UploadProgress& p);
  static QString StatusText(const UploadProgress& p);

 signals:
  // At most a few times a second, delivered on the session's thread.
  void progressed(const vtl::online::UploadProgress& progress);
  void ended();

 private:
  void onTransferEnded();

  QString m_path;
  QString m_host;
  QString m_ticket;
  QString m_socket;
  UploadRetryPolicy m_retry;
  std::atomic<bool> m_cancel{false};
  struct Result {
    UploadOutcome outcome;
    bool delivered = false;
  };
  QFutureWatcher<Result> m_watcher;
  UploadOutcome m_outcome;
  bool m_running = false;
  Ending m_ending = Ending::Running;
};

}  // namespace vtl::online

Q_DECLARE_METATYPE(vtl::online::UploadProgress)
