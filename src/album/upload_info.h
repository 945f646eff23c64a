#pragma once
// The upload information document: what the service host is told about an
// album it receives, at the head of the upload file and of the cart package.
// Element names and their order are part of the host's interface, odd
// capitals included ("ALbumPageCount", "ALbumMD5", "TempLateINDEX0").
#include "album/album_record.h"

#include <QString>

namespace vtl::album {

// The document text (no declaration) of `r` for the user `user`:
// "AlbumInfo" with "UserID", "AlbumWidth" / "AlbumHeight" (the physical page
// size, RealWidth / RealHeight), "AlbumUnit", "AlbumPreviewWidth" /
// "AlbumPreviewHeight" (the page canvas, Width / Height), "AlbumSize",
// "AlbumRes", "AlbumCoverType", "AlbumCOVERID", "AlbumType",
// "AlbumProductID", "AlbumName", "ALbumPageCount", "ALbumMD5" (left out when
// `digest` is empty) and "TempLates", which holds "TempLateINDEX" + i per
// spread with "TemplateID0", "TemplateDownloadUrl0" (empty), "TemplateID1"
// and "TemplateDownloadUrl1" (empty). The spreads are the first PageCount
// entries of Pages (those there are; "ALbumPageCount" states how many were
// written), as in BuildAlbumInfoXml.
QString BuildUploadInfo(const AlbumRecord& r, const QString& user, const QString& digest);

// The number of spreads BuildUploadInfo and the upload file describe: as
// many as the album information document does (DescribedSpreadCount).
int UploadSpreadCount(const AlbumRecord& r);

}  // namespace vtl::album
