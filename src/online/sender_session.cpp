/*
 * Runs one upload for the uploader. It takes the ticket from the environment and checks that the
 * upload can start. SenderSession then sends the file on a QtConcurrent worker and, only after a
 * finished upload, hands the file's absolute path to the running program over the single-instance
 * channel. The worker reports progress through a throttled lambda that posts to the session's
 * thread, and its result returns through the future watcher to onTransferEnded, which sets the
 * ending and emits ended.
 */
#include "online/sender_session.h"

#include "online/login.h"
#include "platform/code_page.h"
#include "platform/single_instance.h"
#include "platform/startup_command.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace vtl::online {

QString TakeUploadTicketFromEnvironment() {
  QByteArray value = qgetenv(kUploadTicketVariable);
  // The variable is removed even when its value is not a ticket, and the raw bytes are overwritten
  // once they are in the string.
  qunsetenv(kUploadTicketVariable);
  QString ticket = QString::fromLatin1(value);
  value.fill('\0');
  if (!IsUploadTicket(ticket)) return {};
  return ticket;
}

QString SenderStartProblem(const SenderCommand& command, const QString& ticket) {
  // The checks run in order (file, ticket, path length), and the first problem found is the one
  // returned.
  if (!QFileInfo(command.path).isFile()) return QStringLiteral("找不到上传文件：%1").arg(command.path);
  if (ticket.isEmpty())
    return QStringLiteral("没有登录凭证，无法上传。请在相册书软件中登录后再上传这本相册。");
  // The finished file goes back to the program by its path, which the
  // channel carries only up to its limit: found out now, not after the upload.
  if (platform::toCodePage(QFileInfo(command.path).absoluteFilePath()).size() > platform::kMaxForwardedBytes)
    return QStringLiteral("相册所在文件夹的路径太长，上传后无法放入购物车。请把相册移到路径较短的文件夹后再上传。");
  return {};
}

SenderSession::SenderSession(QString path, QString host, QString ticket, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_host(std::move(host)), m_ticket(std::move(ticket)) {
  // UploadProgress crosses threads in the queued progressed calls, so its metatype must be
  // registered.
  qRegisterMetaType<UploadProgress>();
  connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &SenderSession::onTransferEnded);
}

SenderSession::~SenderSession() {
  // The worker reports to this object: it must end first.
  m_cancel = true;
  // The worker holds a pointer to m_cancel and posts to this object, so it must finish before any
  // member goes away.
  m_watcher.waitForFinished();
  m_ticket.fill(QChar(u'\0'));
}

void SenderSession::start(QString instanceSocket) {
  // A second start while a transfer runs is ignored. For each new run the ending, the cancel flag
  // and the socket are reset.
  if (m_running) return;
  m_socket = instanceSocket.isEmpty() ? platform::defaultInstanceSocketPath() : std::move(instanceSocket);
  m_running = true;
  m_ending = Ending::Running;
  m_cancel = false;
  UploadRequest request;
  request.host = m_host;
  request.ticket = m_ticket;
  request.path = m_path;
  request.retry = m_retry;
  // Progress comes often; the window hears of it a few times a second, and
  // always of a change of phase.
  auto throttle = std::make_shared<std::pair<QElapsedTimer, UploadProgress::Phase>>();
  auto report = [this, throttle](const UploadProgress& p) {
    auto& [clock, phase] = *throttle;
    const bool phaseChanged = !clock.isValid() || phase != p.phase;
    // A report passes when it is the first, changes phase, comes 150 ms or more after the last one
    // that passed, or has done reaching total. Reports at 0, 50, 100 and 160 ms in one phase pass
    // at 0 and 160 only.
    if (!phaseChanged && clock.elapsed() < 150 && p.done < p.total) return;
    clock.start();
    phase = p.phase;
    // This runs on the worker, so the emit is queued and progressed is delivered on the session's
    // thread.
    QMetaObject::invokeMethod(this, [this, p] { emit progressed(p); }, Qt::QueuedConnection);
  };
  // The worker gets the request and socket by value and only a pointer to the flag, so it never
  // reads the session's other members.
  const std::atomic<bool>* cancel = &m_cancel;
  const QString socket = m_socket;
  // The hand-back waits for the program's answer: on the worker too.
  m_watcher.setFuture(QtConcurrent::run([request, cancel, report, socket] {
    Result result;
    result.outcome = RunUpload(request, cancel, report);
    if (result.outcome.result == UploadOutcome::Result::Done) {
      const QString full = QFileInfo(request.path).absoluteFilePath();
      // Only a Done upload is handed back; delivered stays false otherwise, and also when the
      // hand-back fails.
      result.delivered = platform::sendInstanceRequest(socket, platform::kUploadDoneCode, full);
    }
    return result;
  }));
}

void SenderSession::cancel() { m_cancel = true; }

void SenderSession::onTransferEnded() {
  m_running = false;
  const Result result = m_watcher.result();
  m_outcome = result.outcome;
  switch (m_outcome.result) {
    case UploadOutcome::Result::Done:
      // A finished upload whose hand-back failed ends as NotDelivered, and its message asks the
      // user to open the program and upload again.
      m_ending = result.delivered ? Ending::Delivered : Ending::NotDelivered;
      break;
    case UploadOutcome::Result::Cancelled:
      m_ending = Ending::Cancelled;
      break;
    case UploadOutcome::Result::Failed:
      m_ending = Ending::Failed;
      break;
  }
  emit ended();
}

QString SenderSession::endingMessage() const {
  switch (m_ending) {
    case Ending::NotDelivered:
      return QStringLiteral("相册已上传完毕，但相册书软件没有运行，无法放入购物车。\n"
                            "请打开相册书软件，再次上传这本相册：已上传的文件不会重新发送。");
    case Ending::Failed:
      return QStringLiteral("上传失败：%1").arg(m_outcome.error);
    // Delivered, Cancelled and Running have no message.
    default:
      return {};
  }
}

QString SenderSession::BytesText(const UploadProgress& p) {
  return ByteSizeText(p.done) + QStringLiteral(" / ") + ByteSizeText(p.total);
}

QString SenderSession::SpeedText(const UploadProgress& p) {
  // Speed and time left are shown only while sending; an estimate of zero or less also shows "--".
  if (p.phase != UploadProgress::Phase::Sending || p.bytesPerSecond <= 0) return QStringLiteral("速度：--");
  return QStringLiteral("速度：%1/s").arg(ByteSizeText(qint64(p.bytesPerSecond)));
}

QString SenderSession::TimeLeftText(const UploadProgress& p) {
  if (p.phase != UploadProgress::Phase::Sending || p.secondsLeft < 0) return QStringLiteral("剩余时间：--");
  return QStringLiteral("剩余时间：%1").arg(DurationText(p.secondsLeft));
}

QString SenderSession::StatusText(const UploadProgress& p) {
  switch (p.phase) {
    case UploadProgress::Phase::Hashing:
      return QStringLiteral("正在校验文件...");
    case UploadProgress::Phase::Sending:
      return QStringLiteral("正在上传...");
    case UploadProgress::Phase::Waiting:
      return QStringLiteral("暂时无法连接服务器，正在重试（第 %1 次）...").arg(p.attempt);
    case UploadProgress::Phase::Finishing:
      return QStringLiteral("正在等待服务器确认...");
  }
  // Reached only for a phase value outside the four cases.
  return {};
}

}  // namespace vtl::online
