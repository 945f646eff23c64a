#pragma once
// The AlbumInfo document: the XML form of an AlbumRecord, stored in album files
// and product album files. Element names and their order are part of the file
// format, odd capitals included ("ALbumPageCount", "TempLateINDEX0").
#include <QString>

#include "album/album_record.h"

namespace vtl::album {

// Most spreads a document may declare. A damaged "ALbumPageCount" must not make
// the reader allocate without bound; no product comes near this.
inline constexpr int kMaxSpreadCount = 10000;

// The document text of `record`, without declaration. Writes the first
// PageCount entries of Pages; a PageCount beyond Pages.size() writes only the
// entries there are, a negative one none, and "ALbumPageCount" states the
// number of entries written.
QString BuildAlbumInfoXml(const AlbumRecord& record);

// The number of spreads a document of `record` describes: PageCount, kept
// within 0 and the entries Pages holds.
int DescribedSpreadCount(const AlbumRecord& record);

// Fills `record` from a document: every value by its element name anywhere in
// the document, numbers by the leading-number rule, missing elements as 0,
// "AlbumCOVERID" as "0" and "AlbumName" as "". PhotoCount is not read and keeps
// its value. Pages gets PageCount entries (clamped to 0..kMaxSpreadCount); an
// entry whose "TempLateINDEX" element is missing has empty texts. Each entry
// value is the own text of the first element of its name below the spread
// element; the cost stays linear in the document however its elements nest.
// False, with `record` untouched, when the text does not parse.
bool ReadAlbumInfo(const QString& xmlText, AlbumRecord& record);

}  // namespace vtl::album
