#pragma once
// A description of an album container for `vtl inspect`: the layout of the
// file, the document and the record read from it.
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vtl::album {

// Keys: "format" ("album"), "magic", "fileSize", "thumbnailSizeOffset" (4),
// "thumbnailSize" (T), "thumbnailOffset" (8), "documentSizeOffset" (8+T),
// "documentSize" (X), "documentOffset" (12+T), "trailingBytes", "document"
// (the text), and either "record" (the fields of the AlbumRecord read from the
// document, PhotoCount as the file states it, plus "AlbumID" where a product
// album has one) or "documentError" when the document does not parse.
// Nothing, with a one-line reason in `error`, when the file is no readable
// container ("not an album file", "truncated: document size 900 exceeds the 20
// bytes left", ...).
std::optional<QJsonObject> DescribeAlbumFile(const QString& path, QString* error);

}  // namespace vtl::album
