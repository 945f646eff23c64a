#pragma once
// What the e-album player `Viewer` shows, from its command line and its own
// place: beside an e-album's "index.html" it plays that book in a window
// named after itself (the e-album copies it under the album's name); with
// --screensaver it plays the screensaver face full screen until the page asks
// to end.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vtl::jobs {

// The title a page sets when it wants its host to end (the screensaver face,
// on any key or mouse move).
inline constexpr char kPlayerQuitTitle[] = "folimora:quit";

// Asked of a loaded face: the player's page count once its book is ready,
// -1 when it shows an error instead, null while it is still starting.
inline constexpr char kPlayerStateScript[] =
    "(function () {"
    "  var p = window.folimoraPlayer;"
    "  if (p && p.ready) return p.pageCount;"
    "  if (document.body && document.body.dataset.state === 'error') return -1;"
    "  return null;"
    "})()";

inline constexpr char kEAlbumPage[] = "index.html";
inline constexpr char kScreensaverPage[] = "Screen.html";
inline constexpr char kScreensaverTitle[] = "屏幕保护";
inline constexpr char kEAlbumMissingText[] = "找不到电子相册：";
inline constexpr char kScreensaverMissingText[] = "找不到屏幕保护：";

struct ViewerLaunch {
  enum class Outcome {
    Play,   // show `page`
    Help,   // print ViewerUsage() and end
    Error,  // show `error` and end with 1 (a page that is not there)
    Usage,  // print `error` and the usage and end with 2 (an unknown option)
  };
  Outcome outcome = Outcome::Play;
  QUrl page;
  QString title;
  bool screensaver = false;  // full screen, no cursor, ends on Esc or the quit title
  bool selfTest = false;     // print what loaded and end
  QString error;
};

// `arguments` without the program name; `programPath` the running program.
//   Viewer [--self-test]                  the "index.html" beside the program
//   Viewer --screensaver [DIR] [--self-test]
//                         DIR's "Screen.html" (default: the application
//                         folder's "Data\ScreenSaver": VTL_APP_FOLDER, else the
//                         "ScreenSaver" folder beside the program's "flash"
//                         folder, where the build and the install put Viewer)
// File names are found without regard to case. XScreenSaver's "-root" is
// taken (the screensaver covers the screen anyway); drawing into a window
// given by id (XSCREENSAVER_WINDOW, --window-id) is not done.
ViewerLaunch ParseViewerArguments(const QStringList& arguments, const QString& programPath);

// The program's own file name without a trailing ".exe": the album's name.
QString ViewerTitle(const QString& programPath);

QString ViewerUsage();

}  // namespace vtl::jobs
