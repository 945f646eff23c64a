#pragma once
// The e-album (the MAKEEALBUM work): the album as a folder that plays itself,
// `albumFolder` + "/eAlbum":
//
//   Photo/pagedata.xml, Photo/pagedata.js, Photo/tp...  pages (no black background)
//   NAME                 the player program, a copy of <app>/Data/flash/Viewer
//                        under the album's name (made once; later exports keep it)
//   index.html, player/  the book page and its scripts, so that any browser
//                        plays the album too (refreshed by every export, to
//                        match the data written beside them)
//   mp3/1.mp3 ...        the chosen music in the order chosen, and
//   mp3/mp3player.xml    its playlist (only when music was chosen; an earlier
//                        playlist stays when none is)
//
// Where it is goes back to the caller (OutputJobResult::program), which tells
// the user and offers to open the folder (output_place.h).
#include "editor/album_session.h"
#include "jobs/ealbum_result.h"
#include "platform/progress.h"

#include <QString>
#include <QStringList>

namespace vtl::jobs {

// The e-album folder of an album folder.
QString EAlbumFolder(const QString& albumFolder);

// The file name of the album's player copy: the album's name as a program
// name; one that would take the place of the folder's own files gets
// "-Viewer" appended.
QString EAlbumPlayerName(const QString& albumName);

// What stops an e-album before anything is written, as the one line for the
// user; "" when it can be made: no album open, an album name that cannot be
// a file name, a player file of the application folder missing, a music file
// that is not there, a target folder that cannot be written.
QString EAlbumInputProblem(const editor::AlbumSession& session, const QStringList& musicFiles);

// Everything is checked before the first file is written: the player files of
// the application folder, the album's name and every music file (a missing
// one is named in one message and nothing is written). Pages are built whole
// before they replace the old ones. Cancel is honoured while the pages are
// drawn and between songs.
OutputJobResult MakeEAlbum(const editor::AlbumSession& session, const QStringList& musicFiles,
                           platform::Progress& progress);

}  // namespace vtl::jobs
