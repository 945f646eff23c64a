#pragma once
// The way to a new album in windows: the product window, the album-name
// dialog over it, then the photo selection, whose "创建相册" builds the album
// (CREATEALBUM) in the progress window. The album is built in a session of
// its own, in a folder beside its place, and put in place only once its file
// is written; the album that is open stays untouched the whole way, so
// stopping anywhere leaves everything as it was.
#include <QString>

class QWidget;

namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::shell::ui {

struct NewAlbumRoad {
  // The product window's first panel (the sample page unless a package was
  // just installed).
  int panel = -1;
  // The photo selection's remembered folder; null: none kept.
  ProgramSettings* settings = nullptr;
};

// The new album's file, or "" when the user stopped on the way or the album
// could not be written (the user has been told why).
QString RunNewAlbumRoad(QWidget* parent, const NewAlbumRoad& road);

}  // namespace vtl::shell::ui
