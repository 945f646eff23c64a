#pragma once
// What opening an album tidies: the work files a killed process left beside
// the album's files and in the temp folder, and a replacement of an album
// that was cut short in the folder holding it; and the page files no spread
// lists, which are named (never deleted unasked).
#include "editor/album_session.h"

#include <QString>
#include <QStringList>

namespace vtl::editor {

// The name of the album a folder holds: the base name of its album file, when
// it holds exactly one; "" otherwise.
QString AlbumNameInFolder(const QString& folder);

// Tidies a folder of album folders after a replacement that was killed: build
// folders left behind are deleted, an old album set aside goes back to its
// place when that is empty.
void TidyAlbumsFolder(const QString& folder);

// Removes the stale temporary files of the writer in the album folder and its
// page, image and upload folders, the stale "tp" work files, and tidies the
// folder holding the album. Returns the names removed.
QStringList TidyAlbumFolder(const AlbumSession& s);

// The ".pag" files of the page folder that no spread lists, by file name.
QStringList OrphanPageFiles(const AlbumSession& s);

}  // namespace vtl::editor
