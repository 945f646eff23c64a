#pragma once
// A small album saved to its folder for the windows that check, price and
// upload it: three spreads, each page with one photo frame.
#include "support/album_fixture.h"

#include <QString>

#include <memory>

namespace vtl::test {

// `filled`: every frame holds the album's photo "p.jpg", so the album check
// passes; otherwise every frame is empty and every spread fails it. The
// album's "Upload" folder is made. Returns the album file ("" on failure).
QString WriteCheckedAlbum(AlbumFixture& album, bool filled);

// AlbumFixture for it: three spreads named "上传相册", no spread open.
std::unique_ptr<AlbumFixture> NewCheckedAlbumFixture();

}  // namespace vtl::test
