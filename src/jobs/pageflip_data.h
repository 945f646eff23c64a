#pragma once
// The page-flip data: "pagedata.xml" (the player's settings and its list of
// page pictures), "pagedata.js" beside it (the same text for a page opened
// from file://, where a browser refuses to fetch the XML), and one JPEG
// picture per page. Three writers: the album preview, the export into a
// folder (e-album, screensaver, `vtl preview`) and the template-set preview
// of a product.
//
// Pages run: cover from the front, spread 1 left and right, ..., the last
// spread left and right, cover from behind. Pictures are cut from the page
// files' previews on the pixel pool; the XML keeps the page order and is
// written last, so a cancelled or failed run never leaves a list that claims
// to be complete.
#include "album/album_record.h"
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QList>
#include <QString>

namespace vtl::jobs {

struct PageflipOutcome {
  bool ok = false;         // the XML (and pagedata.js) and every picture written
  bool cancelled = false;  // progress asked to cancel; nothing half-written left as "done"
  QString error;           // one line for the user when !ok && !cancelled
  int pageCount = 0;       // "PageData" elements written
  // Spreads (templates, for WritePageflipTemplates: their page numbers in
  // the list, from 0) whose picture could not be read and stand as blank
  // white pages. The data is still written and playable, but not ok.
  QList<int> blankSpreads;
};

// The progress caption of the album preview, followed by the percentage and "%".
inline constexpr char kPageflipProgressCaption[] = "正在生成相册，请稍候... ";

// Album preview: pictures into <temp>/vtlflash (removed first), absolute
// "PageFile" paths, "TearOff" = "false". The XML's folder is made when needed.
PageflipOutcome WritePageflipPreview(const editor::AlbumSession& s, const QString& xmlPath,
                                     platform::Progress& progress);

// Export: pictures into <targetFolder>/Photo (removed first), the XML at
// <targetFolder>/Photo/pagedata.xml, relative "PageFile" = "Photo/tp....".
// `blackBackground` goes to DrawAlbumCover. The target folder must exist.
PageflipOutcome WritePageflipExport(const editor::AlbumSession& s, const QString& targetFolder,
                                    bool blackBackground, platform::Progress& progress);

// Template-set preview of a product (its album record; the templates named by
// its spreads are read from the application folder's template folder):
// pictures into <temp>/vtlflash, "PageData" with "PageFile" only.
PageflipOutcome WritePageflipTemplates(const album::AlbumRecord& product, const QString& xmlPath,
                                       platform::Progress& progress);

// The temp folder's "vtlflash" folder (native path).
QString PageflipPreviewFolder();

}  // namespace vtl::jobs
