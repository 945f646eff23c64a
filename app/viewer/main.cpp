// Viewer: the e-album player. Copied into every e-album under the album's
// name, it plays the "index.html" beside it; with --screensaver it is the
// screensaver.
#include "jobs/ui/web/player_window.h"
#include "jobs/viewer_launch.h"
#include "platform/prompter.h"
#include "platform/qt_translations.h"
#include "platform/ui/message_box_prompter.h"
#include "platform/web_engine_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>

using namespace vtl;

namespace {

constexpr int kSelfTestMilliseconds = 20000;

void printLine(FILE* stream, const QString& text) {
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

// --self-test: once the face's book is ready (or shows its error), print the
// window title and the page count and end; 1 when it never got there.
void selfTest(jobs::ui::PlayerWindow& window, QApplication& app) {
  QElapsedTimer clock;
  clock.start();
  auto* poll = new QTimer(&window);
  poll->setInterval(100);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, &app, poll, clock] {
    if (clock.elapsed() > kSelfTestMilliseconds) {
      poll->stop();
      printLine(stderr, QStringLiteral("Viewer: the player did not get ready in time"));
      app.exit(1);
      return;
    }
    const QString script = QString::fromLatin1(jobs::kPlayerStateScript);
    window.view()->page()->runJavaScript(script, [&window, &app, poll](const QVariant& state) {
      if (!poll->isActive() || state.isNull() || !state.isValid()) return;
      poll->stop();
      const int pages = state.toInt();
      printLine(stdout, QStringLiteral("title\t") + window.windowTitle());
      printLine(stdout, QStringLiteral("page\t") + window.view()->url().toString());
      printLine(stdout, QStringLiteral("pages\t") + QString::number(pages));
      app.exit(pages > 0 ? 0 : 1);
    });
  });
  QObject::connect(&window, &jobs::ui::PlayerWindow::loaded, &window, [poll, &app](bool ok) {
    if (ok) {
      poll->start();
    } else {
      printLine(stderr, QStringLiteral("Viewer: the page did not load"));
      app.exit(1);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const platform::QtTranslations qtTexts;  // "确定", "是", the file dialogs
  platform::ui::MessageBoxPrompter boxes;
  platform::setPrompter(&boxes);

  const jobs::ViewerLaunch launch =
      jobs::ParseViewerArguments(app.arguments().mid(1), QCoreApplication::applicationFilePath());
  switch (launch.outcome) {
    case jobs::ViewerLaunch::Outcome::Help:
      printLine(stdout, jobs::ViewerUsage());
      return 0;
    case jobs::ViewerLaunch::Outcome::Usage:
      printLine(stderr, launch.error);
      printLine(stderr, jobs::ViewerUsage());
      return 2;
    case jobs::ViewerLaunch::Outcome::Error:
      printLine(stderr, launch.error);
      if (!launch.selfTest) platform::prompter().info(launch.error, launch.title);
      return 1;
    case jobs::ViewerLaunch::Outcome::Play:
      break;
  }

  jobs::ui::PlayerWindow window(launch.screensaver);
  window.setWindowTitle(launch.title);
  if (launch.selfTest) selfTest(window, app);
  window.play(launch.page);
  if (launch.screensaver) {
    window.showFullScreen();
  } else {
    QSize size(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      size = size.boundedTo(screen->availableSize() * 9 / 10);
    }
    window.resize(size);
    window.show();
  }
  return app.exec();
}
