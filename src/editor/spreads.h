#pragma once
// Spreads of the open album as a whole: adding, deleting and building them,
// each with its page file in the album's page folder.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vtl::editor {

// The first n from 1 for which "page\" + n + ".pag" is neither a file in the
// album folder nor the page file of a spread of the record.
int NextPageFileNumber(const AlbumSession& s);

// The native page file of spread i, or "" when there is no such spread or its
// stored name would lead outside the album folder (a name like "..\x.pag" in
// an album file must not make the editor write or delete other files).
QString SafePageFilePath(const AlbumSession& s, int spread);

// The caller's writer of the album file, run where a change of the spread list
// must reach the disk in a safe order; may be empty (the album file is then
// written later, by the caller).
using SaveAlbumFileFn = std::function<bool(AlbumSession&)>;

// Lays out the new spread on the canvas before it is first saved.
using LayOutSpread = std::function<void(AlbumSession&)>;

// Saves the open spread, then puts a blank spread after it (or at the end when
// none is open) under the next free page file, lays it out with `layOut` (may
// be empty), saves it, gives it a strip item and makes it current; then
// `saveAlbumFile` lists it. False, with the album as it was, when a save fails
// (the save reports it): a page file the album file does not list is removed
// again.
bool AddSpread(AlbumSession& s, const SaveAlbumFileFn& saveAlbumFile = {},
               const LayOutSpread& layOut = {});

// Up to `count` spreads added after the open one with AddSpread, never beyond
// MaxPage; with `withTemplates` each is laid out with the album's own
// templates in turn (spread_templates.h). Returns the number added.
int AddSpreads(AlbumSession& s, int count, bool withTemplates,
               const SaveAlbumFileFn& saveAlbumFile = {});

// Removes spread k: its entry and its strip item, then `saveAlbumFile` writes
// the album file that no longer lists it, and only then its page file goes
// (a kill in between leaves a page file nobody lists, never a listed spread
// without its page). The spread now at k, or the new last one, is selected
// and opened; the open spread is saved first unless it is the one deleted.
// False for an index out of range, and when the album file cannot be
// written (the spread then stays, with its page file).
bool DeleteSpread(AlbumSession& s, int k, const SaveAlbumFileFn& saveAlbumFile = {});

// Progress and cancel of a long build, reported by the builder.
using BuildProgress = platform::Progress;

// Fills the empty frames of the spread on the canvas (the photo pool).
using FillPhotos = std::function<void(AlbumSession&)>;

// Builds the spreads of a new album in `albumFolder` (which becomes
// s.albumFolder): the folders image/, page/ and upload/; then for each of the
// record's PageCount spreads a blank canvas with templates 2i (left) and
// 2i + 1 (right) of `templatePaths` applied when `applyTemplates` and not
// cancelled, photos filled by `fillPhotos` (may be empty) when not
// cancelled, saved as "page\" + i + ".pag", with its strip item. Spread 0 is
// opened at the end. False when a folder or a page cannot be written; the
// album then keeps the spreads written before.
// Before a spread is filled, the photos the pool (FillEmptyFrames) is
// expected to put into it and into the next spread are queued for decoding
// on the thread pool; Cancel drops those decodes not started.
bool BuildAlbumSpreads(AlbumSession& s, const QString& albumFolder,
                       const QStringList& templatePaths, bool applyTemplates,
                       const FillPhotos& fillPhotos, BuildProgress* progress);

}  // namespace vtl::editor
