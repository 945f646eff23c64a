// Screenshots of the uploader's window: run under a virtual X server by
// scripts/screenshots.
//   vtl_sender_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/sender-SUFFIX.png (a transfer under way: its figures put
// in as the transfer reports them) and sender-retry-SUFFIX.png (the host
// cannot be reached and the next try is waited for).
#include "online/ui/sender_window.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/test_folder.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTcpServer>
#include <QTest>

#include <cstdio>

using namespace vtl;

namespace {

// A loopback address where nothing listens.
QString unreachableRoot() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  if (argc != 3) {
    std::fprintf(stderr, "usage: vtl_sender_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  test::TestFolder scratch;
  const QString path = scratch.write(QStringLiteral("我的相册/Upload/海边的夏天"), QByteArray(3 << 20, 'x'));
  bool ok = true;

  for (const bool sending : {true, false}) {
    online::ui::SenderWindow window(path, unreachableRoot(), QString(64, QLatin1Char('a')));
    online::UploadRetryPolicy retry;
    retry.firstPauseMs = retry.longestPauseMs = 60000;  // stays waiting while the picture is taken
    window.session().setRetryPolicy(retry);
    window.show();
    ok &= QTest::qWaitForWindowExposed(&window);
    ok &= QTest::qWaitFor([&] { return window.statusLabel()->text().contains(QStringLiteral("重试")); }, 10000);
    if (sending) {
      online::UploadProgress p;
      p.phase = online::UploadProgress::Phase::Sending;
      p.total = 187LL << 20;
      p.done = 72LL << 20;
      p.bytesPerSecond = 2.4 * (1 << 20);
      p.secondsLeft = 48;
      window.showProgress(p);
    }
    ok &= test::GrabWindowTo(window, out + (sending ? QStringLiteral("/sender-") : QStringLiteral("/sender-retry-")) + suffix +
                             QStringLiteral(".png"));
    window.session().cancel();
    QTest::qWaitFor([&] { return !window.session().running(); }, 10000);
  }
  return ok ? 0 : 1;
}
