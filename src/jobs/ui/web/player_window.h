#pragma once
// The window of the e-album player `Viewer`: one web view filling it. As the
// screensaver it covers the screen without a cursor and ends on Esc, when the
// page asks to close, or when the page sets its title to "folimora:quit".
#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace vtl::jobs::ui {

class PlayerWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PlayerWindow(bool screensaver, QWidget* parent = nullptr);

  void play(const QUrl& page);
  QWebEngineView* view() const { return m_view; }
  bool isScreensaver() const { return m_screensaver; }

 signals:
  // The page has loaded (or failed to).
  void loaded(bool ok);
  // The screensaver should end; the window closes itself right after.
  void quitRequested();

 private:
  void endScreensaver();
  void toggleFullScreen();

  QWebEngineView* m_view = nullptr;
  bool m_screensaver = false;
  bool m_ending = false;
};

}  // namespace vtl::jobs::ui
