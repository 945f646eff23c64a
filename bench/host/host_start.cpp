#include "host_start.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <cstdio>

int StartHost(QProcess& process, const QString& program, const QStringList& arguments) {
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForStarted(10000)) return -1;
  static const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
  QString output;
  const QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    // A 200 ms wait with nothing to read only loops while the host still runs; once it has exited,
    // give up at once instead of waiting out the 30 s.
    if (!process.waitForReadyRead(200) && process.state() != QProcess::Running) break;
    output += QString::fromUtf8(process.readAll());
    const auto match = listening.match(output);
    if (match.hasMatch()) return match.captured(1).toInt();
  }
  std::fprintf(stderr, "host did not come up:\n%s\n", output.toUtf8().constData());
  return -1;
}

bool InitHostData(const QString& program, const QString& data) {
  QProcess init;
  init.start(program, {QStringLiteral("--data"), data, QStringLiteral("--init")});
  if (init.waitForFinished(30000) && init.exitCode() == 0) return true;
  std::fprintf(stderr, "--init failed\n");
  return false;
}
