/*
 * Hosts one player web view that fills a plain widget, in one of two modes fixed at construction.
 * As a screensaver it hides the cursor, paints black and ends through endScreensaver on Esc, on
 * the page's close request or on the quit title. Otherwise F11 toggles full screen and Esc leaves
 * full screen. endScreensaver unloads the page, emits quitRequested and closes the window, and
 * does so only once.
 */
#include "jobs/ui/web/player_window.h"

#include "jobs/ui/web/player_view.h"
#include "jobs/viewer_launch.h"

#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace vtl::jobs::ui {

PlayerWindow::PlayerWindow(bool screensaver, QWidget* parent)
    : QWidget(parent), m_screensaver(screensaver) {
  setObjectName(QStringLiteral("Viewer"));
  m_view = NewPlayerView(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  // Focus given to the window passes to the view, so the page gets the keyboard.
  setFocusProxy(m_view);

  connect(m_view, &QWebEngineView::loadFinished, this, &PlayerWindow::loaded);
  if (m_screensaver) {
    setCursor(Qt::BlankCursor);
    m_view->setCursor(Qt::BlankCursor);
    setStyleSheet(QStringLiteral("background: black;"));
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString& title) {
      // The title is compared exactly, so the page ends the screensaver by setting its title to
      // kPlayerQuitTitle.
      if (title == QLatin1String(kPlayerQuitTitle)) endScreensaver();
    });
    connect(m_view->page(), &QWebEnginePage::windowCloseRequested, this,
            &PlayerWindow::endScreensaver);
    // A window shortcut: it fires even while the page has the keyboard.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &PlayerWindow::endScreensaver);
  } else {
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this, &PlayerWindow::toggleFullScreen);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
      // Esc outside full screen does nothing in the normal window.
      if (isFullScreen()) showNormal();
    });
  }
}

void PlayerWindow::play(const QUrl& page) { m_view->load(page); }

void PlayerWindow::endScreensaver() {
  // Several ending triggers can fire together; m_ending makes the unload, the signal and the close
  // happen only once.
  if (m_ending) return;
  m_ending = true;
  UnloadPlayer(m_view);
  emit quitRequested();
  close();
}

void PlayerWindow::toggleFullScreen() {
  if (isFullScreen()) {
    showNormal();
  } else {
    showFullScreen();
  }
}

}  // namespace vtl::jobs::ui
