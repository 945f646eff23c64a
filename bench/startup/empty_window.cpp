// The start-up floor: an empty Qt Widgets program that links Qt Widgets and
// nothing else. It shows one window (with a line of Chinese text when given
// --text), says "shown" on standard output once the window is exposed, as
// folimora does under VTL_QUIT_WHEN_SHOWN, and ends.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication app(argc, argv);
  QWidget window;
  if (withText) (new QLabel(QStringLiteral("选择一款相册模版，开始制作您的相册书"), &window))->move(20, 20);
  window.resize(800, 600);
  window.show();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
    poll.stop();
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    app.quit();
  });
  poll.start(0);
  return app.exec();
}
