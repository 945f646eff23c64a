/*
 * Builds and drives the web views that play the player's local pages: one setup function, an
 * unload that swaps in the blank page, and a test that recognises that blank page in load reports.
 */
#include "jobs/ui/web/player_view.h"

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace vtl::jobs::ui {

QWebEngineView* NewPlayerView(QWidget* parent) {
  auto* view = new QWebEngineView(parent);
  QWebEngineSettings* settings = view->settings();
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  return view;
}

void UnloadPlayer(QWebEngineView* view) {
  view->stop();
  view->setUrl(QUrl(QStringLiteral("about:blank")));
}

// An empty URL also counts as unloaded, so a report for a view that never loaded anything is read
// the same way.
bool IsUnloaded(const QUrl& url) { return url.isEmpty() || url.toString() == QStringLiteral("about:blank"); }

}  // namespace vtl::jobs::ui
