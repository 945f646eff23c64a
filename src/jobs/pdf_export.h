#pragma once
// The whole album as a print-ready PDF: one PDF page per book page, at the
// product's page size, each showing its half of the spread's print picture
// (the picture `vtl render --size print` writes), whose JPEG bytes go into
// the file unchanged.
//
// Page order is the book's, as a printer binds it: the front cover (right
// half of spread 0) first; then every inner spread, left page and right page
// (spread 1's left page is the inside of the front cover); the back cover
// (left half of spread 0) last. So an album of n spreads has 2n pages, and a
// reader that shows the first page alone (the file asks for it) shows the
// spreads as they were laid out.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QSizeF>
#include <QString>

namespace vtl::jobs {

struct PdfExportOutcome {
  bool ok = false;         // the file is written whole
  bool cancelled = false;  // progress asked to cancel; nothing was written
  QString error;           // one line for the user when !ok && !cancelled
  int pageCount = 0;       // PDF pages written
};

// The physical size of one page in millimetres: the record's RealWidth x
// RealHeight; for a record without them, its page pixels at its resolution
// (RealPixelWidth / Res inches). Empty when neither is known.
QSizeF PdfPageMillimetres(const album::AlbumRecord& r);

// The author named in the file when the caller names none.
inline constexpr const char* kPdfDefaultAuthor = "Folimora";

// Writes every spread of `s` to `pdfPath`, one spread in memory at a time,
// each page's picture streamed into the file as soon as it is made; the file
// replaces `pdfPath` only when it is complete (a failure or a cancel leaves
// `pdfPath` as it was and nothing beside it). A page file that cannot be read
// fails the export: a book with a spread missing is not fit to print. The
// title is the album's name; `author`, when empty, kPdfDefaultAuthor.
// Progress is reported per spread and cancel checked before each. The
// album's files are not changed; the spread on the canvas is put back.
PdfExportOutcome ExportAlbumPdf(editor::AlbumSession& s, const QString& pdfPath,
                                platform::Progress& progress, const QString& author = {});

}  // namespace vtl::jobs
