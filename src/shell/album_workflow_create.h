#pragma once
// Creating a new album from a product album: reading the product, and the
// photo selection's "create album" step that turns the product's record into
// the new album's (sizes, page count, folder) before the job CREATEALBUM (or
// CREATEALBUMAUTO) builds it.
#include "editor/album_session.h"

#include <QString>
#include <QSizeF>

#include <optional>

namespace vtl::shell {

// The page box's range, in pages, when a new album is made.
inline constexpr int kFewestNewAlbumPages = 11;
inline constexpr int kMostNewAlbumPages = 101;
// Output resolution of a new album, pixels per inch.
inline constexpr int kNewAlbumRes = 254;
// Pages are scaled so the smaller side of the canvas is this many pixels.
inline constexpr int kWorkPageSide = 500;

inline constexpr char kUnknownSizeMessage[] = "相册尺寸未知，不能创建相册";
inline constexpr char kErrorTitle[] = "错误";

// A product album file: `idOrFile` when that file exists, otherwise the
// application folder's "Data\Album\" + idOrFile + ".abm" (only for an
// identifier that is a plain file name). "" when neither is there.
QString ProductAlbumFile(const QString& idOrFile);

// The product's record (its AlbumInfo document) with PhotoCount from
// "ALbumPhotoCount"; nothing when the file is not a readable album file.
std::optional<album::AlbumRecord> ReadProductAlbum(const QString& path);

// Page size in millimetres by size class: 0 gives 301 x 221, 1 gives
// 296 x 296, 2 gives 221 x 301 (width x height), any other 0 x 0.
QSizeF PageMillimetres(int sizeClass);

// Spreads for the pages chosen in the page box: (pages + 1) / 2, halves to
// the even number.
int SpreadsForChosenPages(int pages);

// The "create album" step: `s` gets the product's record named `name`, with
// Res 254, the pixel size (millimetres x 254 / 25.4, rounded) as
// RealPixelWidth / RealPixelHeight, the display scale (the smaller of pixel
// height / 500 and pixel width / 500), the canvas size (pixel size / scale,
// rounded: 681 x 500 for class 0), RealWidth / RealHeight the millimetres,
// Unit 1, Type 0, PageCount from `pages` with the spread list resized to it
// (existing entries kept), and the album folder `folder` + "/" + `name`. The
// session's spread, canvas and views are emptied. A size class without a page
// size would give a canvas of no size: "相册尺寸未知，不能创建相册" ("错误"),
// false, and `s` is left alone.
bool SetUpNewAlbum(editor::AlbumSession& s, const album::AlbumRecord& product,
                   const QString& name, const QString& folder, int pages);

}  // namespace vtl::shell
