#pragma once
// The web view that plays the page-flip player's faces (Book.html,
// Screen.html, an e-album's index.html), set up the one way every host needs.
class QUrl;
class QWebEngineView;
class QWidget;

namespace vtl::jobs::ui {

// A web view that plays music without a click first (the e-album starts its
// songs by itself), lets the local page read the local files beside it and the
// album preview's pictures, and shows no browser menu.
QWebEngineView* NewPlayerView(QWidget* parent);

// "Stopping the movie": the page is unloaded, with its sound and timers.
void UnloadPlayer(QWebEngineView* view);

// True when `url` is the empty page UnloadPlayer leaves.
bool IsUnloaded(const QUrl& url);

}  // namespace vtl::jobs::ui
