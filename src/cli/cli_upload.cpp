/*
 * Implements the upload command, which runs in a fixed order: parse host and login options, check
 * the album, log in, write the upload file, send it, then post the cart package. Each failing step
 * stops the command before the next one. Sending runs on a worker thread that reports progress
 * into mutex-guarded state. Meanwhile the calling thread draws the terminal bar and turns Ctrl-C
 * into a shared cancel flag. Once the login has been tried, a guard clears it on every return.
 */
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_job.h"
#include "cli/cli_online_options.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "editor/album_check.h"
#include "jobs/job_commands.h"
#include "jobs/upload_file.h"
#include "online/cart_request.h"
#include "online/login.h"
#include "online/upload_transfer.h"

#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace vtl::cli {
namespace {

// Sends the upload file with a bar on the terminal; Ctrl-C stops it and
// leaves what the host holds for the next run.
online::UploadOutcome SendWithProgress(const online::UploadRequest& request, CliContext& ctx) {
  TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
  progress.begin(QStringLiteral("上传相册"));
  // State shared with the worker: cancel is set here and read by RunUpload, and latest and fresh
  // are guarded by mutex. outcome is written by the worker and read only after join.
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  online::UploadProgress latest;
  bool fresh = false;
  online::UploadOutcome outcome;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // Each progress report overwrites the previous one, so the bar shows the newest state and
    // skips reports that arrive between polls.
    outcome = online::RunUpload(request, &cancel, [&](const online::UploadProgress& p) {
      std::lock_guard lock(mutex);
      latest = p;
      fresh = true;
    });
    done = true;
  });
  // The terminal is drawn from this thread only; Ctrl-C is seen here too.
  QString caption;
  while (!done) {
    // Polls every 100 ms; the cancel check runs even when no new progress has come in.
    QThread::msleep(100);
    if (progress.cancelRequested()) cancel = true;
    online::UploadProgress p;
    {
      std::lock_guard lock(mutex);
      // continue leaves the block, which releases the lock before the next sleep.
      if (!fresh) continue;
      p = latest;
      fresh = false;
    }
    QString text;
    switch (p.phase) {
      case online::UploadProgress::Phase::Hashing: text = QStringLiteral("正在校验文件"); break;
      case online::UploadProgress::Phase::Sending: text = QStringLiteral("正在上传"); break;
      case online::UploadProgress::Phase::Waiting: text = QStringLiteral("暂时无法连接服务器，正在重试"); break;
      case online::UploadProgress::Phase::Finishing: text = QStringLiteral("正在等待服务器确认"); break;
    }
    if (text != caption) progress.setCaption(caption = text);
    // Example: done 50 of total 200 gives 25. A total of 0 shows 0 instead of dividing by zero.
    progress.setPercent(p.total > 0 ? int(p.done * 100 / p.total) : 0);
  }
  // Joining before reading outcome makes the worker's write to it visible here.
  worker.join();
  progress.finish(outcome.result == online::UploadOutcome::Result::Done);
  return outcome;
}

}  // namespace

// `vtl upload ALBUM.alb [--host URL] --user U [--password-stdin]`
CliCommand makeUploadCommand() {
  CliCommand c;
  c.name = QStringLiteral("upload");
  c.summary = QStringLiteral("upload an album to the service host and put it into the cart");
  c.usage = QStringLiteral(
      "usage: vtl upload ALBUM.alb [--host URL] --user U [--password-stdin]\n\n"
      "Does what the preview window's upload button does: runs the album check (and\n"
      "refuses with its findings), logs in (the password from standard input with\n"
      "--password-stdin, else asked on the terminal without echo), writes the album's\n"
      "upload file into its Upload folder, sends it to the host with a progress bar,\n"
      "and posts the cart package. Prints the cart's address.\n"
      "Ctrl-C while sending (exit 130) leaves what the host received: running the same\n"
      "command again goes on from there. Dropped connections are tried again.\n"
      "Exit 0 when the album is in the cart, 1 when refused or failed.");
  c.run = [](const QStringList& given, CliContext& ctx) {
    QStringList args = given;
    // TakeHost and TakeLoginArguments take their options out of args; what is left is checked
    // below as login->rest.
    const std::optional<QString> host = TakeHost(args, QStringLiteral("upload"), ctx);
    if (!host) return kUsageExitCode;
    const QString expected = QStringLiteral("ALBUM.alb --user U");
    const std::optional<LoginArguments> login = TakeLoginArguments(args, QStringLiteral("upload"), expected, ctx);
    if (!login) return kUsageExitCode;
    if (!login->userGiven || login->rest.size() != 1 || login->rest.first().startsWith(QLatin1Char('-'))) {
      return UsageError(QStringLiteral("upload"), expected, ctx);
    }
    const QString album = login->rest.first();
    // Checked before the album is opened, so a password source that cannot be used fails as a
    // usage error.
    if (!CanReadPassword(*login, QStringLiteral("upload"), ctx)) return kUsageExitCode;

    JobAlbum opened;
    editor::AlbumSession& s = opened.s;
    if (const int code = OpenAlbumForCommand(QStringLiteral("upload"), album, opened, ctx)) return code;
    // The check runs before logging in, so an album with problems never reaches the host. Its rows
    // go to stdout and the verdict to stderr.
    const editor::AlbumCheck check = editor::CheckAlbum(s);
    if (!check.passed) {
      ctx.err << "vtl upload: the album check found problems; nothing was uploaded" << Qt::endl;
      ctx.out << editor::AlbumCheckHeader() << "\n";
      for (const editor::AlbumCheckRow& row : check.rows)
        ctx.out << row.spread << "\t" << row.caption << "\t" << row.text << "\n";
      return kFailedExitCode;
    }

    QString password = ReadPassword(!login->passwordFromStdin);
    const bool accepted = online::ValidateLogin(*host, login->user, password);
    // The password text is overwritten as soon as the login has been checked.
    password.fill(QChar(u'\0'));
    // The login lives for this command only.
    struct LoginGuard {
      ~LoginGuard() { online::ClearLogin(); }
    } loginGuard;
    if (!accepted) {
      ctx.err << "vtl upload: the host did not accept the login" << Qt::endl;
      return kFailedExitCode;
    }
    // The ticket is needed both for sending the file and for posting the cart package.
    const QString ticket = online::LoginUploadTicket();
    if (ticket.isEmpty()) {
      ctx.err << "vtl upload: the host accepted the login but gave no upload ticket" << Qt::endl;
      return kFailedExitCode;
    }

    const QString path = jobs::UploadFilePath(s);
    if (path.isEmpty()) {
      ctx.err << "vtl upload: the album's name cannot be an upload file name" << Qt::endl;
      return kFailedExitCode;
    }
    jobs::UploadFileOutcome written;
    {
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      progress.setCaption(jobs::FindJobCommand(QString::fromUtf8(jobs::kUploadAlbum))->captions.value(0));
      // The upload file takes its user from the login state rather than from the --user text.
      written = jobs::WriteUploadFile(s, path, online::LoginUser(), progress);
      // The bar lives in this block, so it is finished before any error or later progress is
      // printed.
      progress.finish(written.ok);
    }
    if (written.cancelled) return kCancelledExitCode;
    if (!written.ok) {
      ctx.err << "vtl upload: " << written.error << Qt::endl;
      return kFailedExitCode;
    }

    online::UploadRequest request;
    request.host = *host;
    request.ticket = ticket;
    request.path = path;
    const online::UploadOutcome sent = SendWithProgress(request, ctx);
    switch (sent.result) {
      case online::UploadOutcome::Result::Cancelled:
        ctx.err << "vtl upload: stopped; the host keeps what it received, run the same command to go on"
                << Qt::endl;
        return kCancelledExitCode;
      case online::UploadOutcome::Result::Failed:
        ctx.err << "vtl upload: " << sent.error << Qt::endl;
        return kFailedExitCode;
      case online::UploadOutcome::Result::Done:
        break;
    }
    // Reports the file, the MD5 the send returned and whether the send continued an earlier one.
    // The same MD5 goes into the cart package.
    ctx.err << "vtl upload: " << path << "\t" << sent.md5 << (sent.resumed ? "\tresumed" : "") << Qt::endl;

    const QByteArray package = jobs::BuildCartPackage(s, online::LoginUser(), sent.md5);
    if (package.isEmpty()) {
      ctx.err << "vtl upload: the cart package could not be made (the cover cannot be drawn)" << Qt::endl;
      return kFailedExitCode;
    }
    const online::CartAnswer cart = online::PostCartPackage(*host, ticket, package);
    // An unreachable host and a refusal get different messages; both exit with 1.
    if (!cart.accepted()) {
      if (!cart.reached) {
        ctx.err << "vtl upload: the host cannot be reached to put the album into the cart" << Qt::endl;
      } else {
        ctx.err << "vtl upload: the cart refused the album (" << cart.status << ")" << Qt::endl;
      }
      return kFailedExitCode;
    }
    ctx.out << cart.location << Qt::endl;
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
