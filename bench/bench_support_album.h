#pragma once
// The editor benchmarks' album: landscape spreads of 681 x 500 canvas pages
// at display scale 5, each page with one tall frame and two stacked ones,
// every frame holding a covering synthetic photo (generated once, kept in
// the bench cache).
#include "editor/album_session.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace vtl::bench {

inline constexpr QSize kAlbumPage(681, 500);
// Frame boxes of one page (left page coordinates); the right page has the
// same, moved by a page width.
inline constexpr QRect kAlbumPageFrames[] = {QRect(30, 30, 300, 440), QRect(350, 30, 300, 205),
                                             QRect(350, 265, 300, 205)};

// The record and the folders of an empty album in cacheFolder(cacheName) +
// "/album". "" on success, else what failed.
QString SetUpBenchAlbum(editor::AlbumSession& s, const QString& cacheName);

// Appends a spread (page file "page\<n>.pag"), opens it blank on the canvas
// and fills its six frames with photos of `photoSize`, named by `seed`, which
// advances by one a photo. Nothing is saved. "" on success.
QString AddSixPhotoSpread(editor::AlbumSession& s, QSize photoSize, quint32& seed, int quality = 90);

}  // namespace vtl::bench
