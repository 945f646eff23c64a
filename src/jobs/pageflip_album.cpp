// The album's page-flip data: the album preview and the export.
#include "jobs/pageflip_data.h"

#include "editor/album_cover.h"
#include "editor/output_preview.h"
#include "editor/spreads.h"
#include "jobs/pageflip_document.h"
#include "jobs/pageflip_folder.h"
#include "jobs/pageflip_halves.h"
#include "jobs/pageflip_pictures.h"
#include "platform/temp_files.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace vtl::jobs {

namespace {

struct AlbumPlace {
  QString pictureFolder;  // emptied first
  bool privateFolder = false;
  QString xmlPath;
  bool appendJpg = false;
  QString relativePrefix;  // "" for absolute "PageFile" values
  bool blackBackground = false;
  QString caption;  // progress caption, "" for none
};

// A blank page where a picture cannot be read: the album's page size, or the
// player's page size for the size class when the record has none.
QSize blankPageSize(const album::AlbumRecord& record) {
  if (record.Width > 0 && record.Height > 0) return QSize(record.Width, record.Height);
  int width = 500, height = 500;
  PageflipPageSize(record.Size, width, height);
  return QSize(width, height);
}

// Writes `count` blank pages; the result is marked blank.
PageflipTaskResult blankPages(PageflipPictureFolder& pictures, QSize size, int count) {
  PageflipTaskResult result;
  result.blank = true;
  const QByteArray white = BlankPagePicture(size);
  for (int i = 0; i < count && result.error.isEmpty(); ++i) {
    result.pageFiles << pictures.write(white, result.error);
  }
  return result;
}

// The cover spread: the book from behind (the last page), then from the front.
PageflipTaskResult coverPictures(const editor::AlbumSession& s, PageflipPictureFolder& pictures,
                                 bool blackBackground) {
  PageflipTaskResult result;
  for (const int mode : {editor::kCoverBack, editor::kCoverFront}) {
    const QString path = pictures.reserve(result.error);
    if (path.isEmpty()) return result;
    if (!editor::DrawAlbumCover(s, path, mode, blackBackground, editor::kCoverOutputBest)) {
      // The cover's preview is damaged (or the picture could not be written,
      // which the blank pages will tell).
      return blankPages(pictures, blankPageSize(s.record), 2);
    }
    result.pageFiles << pictures.pageFileOf(path);
  }
  return result;
}

PageflipTaskResult spreadPictures(const editor::AlbumSession& s, int spread,
                                  PageflipPictureFolder& pictures) {
  QByteArray preview;
  std::optional<SpreadHalves> halves;
  if (editor::ReadOutputPreview(s, spread, preview)) halves = SplitSpreadPreview(preview);
  if (!halves) return blankPages(pictures, blankPageSize(s.record), 2);
  PageflipTaskResult result;
  result.pageFiles << pictures.write(halves->left, result.error);
  if (result.error.isEmpty()) result.pageFiles << pictures.write(halves->right, result.error);
  return result;
}

QString blankSpreadsMessage(const QList<int>& spreads) {
  QStringList numbers;
  for (const int spread : spreads) numbers << QString::number(spread);
  return QStringLiteral("页面文件已损坏，已用空白页代替：跨页 ") +
         numbers.join(QStringLiteral(", "));
}

PageflipOutcome writeAlbumPageflip(const editor::AlbumSession& s, const AlbumPlace& place,
                                   platform::Progress& progress) {
  PageflipOutcome outcome;
  // An old list would name pictures that are about to go.
  QFile::remove(PageflipScriptPath(place.xmlPath));
  QFile::remove(place.xmlPath);

  const int spreads = std::min(s.record.PageCount, static_cast<int>(s.record.Pages.size()));
  if (spreads < 1) {
    outcome.error = QStringLiteral("相册中没有页面");
    return outcome;
  }
  PictureFolderRenewal renewal;
  if (!renewal.renew(place.pictureFolder, place.privateFolder, outcome.error)) {
    return outcome;
  }
  PageflipPictureFolder pictures(place.pictureFolder, place.appendJpg, place.relativePrefix);
  const PageflipRun run = RunPageflipTasks(
      spreads,
      [&](int spread) {
        return spread == 0 ? coverPictures(s, pictures, place.blackBackground)
                           : spreadPictures(s, spread, pictures);
      },
      progress, place.caption);
  pictures.removeReservations();
  if (run.cancelled || !run.error.isEmpty()) {
    RemovePictureFolder(place.pictureFolder);
    outcome.cancelled = run.cancelled;
    outcome.error = run.error;
    return outcome;
  }

  // Cover from the front, the spreads left and right, cover from behind.
  std::vector<PageflipPage> pages;
  for (int spread = 1; spread < spreads; ++spread) {
    for (const QString& file : run.results[spread].pageFiles) pages.push_back({file, true});
  }
  const QStringList& cover = run.results[0].pageFiles;
  pages.insert(pages.begin(), PageflipPage{cover[1], true});
  pages.push_back({cover[0], true});
  for (int spread = 0; spread < spreads; ++spread) {
    if (run.results[spread].blank) outcome.blankSpreads << spread;
  }

  if (!WritePageflipDocument(place.xmlPath, s.record.Size, pages, outcome.error)) {
    RemovePictureFolder(place.pictureFolder);
    return outcome;
  }
  outcome.pageCount = static_cast<int>(pages.size());
  outcome.ok = outcome.blankSpreads.isEmpty();
  if (!outcome.ok) outcome.error = blankSpreadsMessage(outcome.blankSpreads);
  progress.setPercent(100);
  return outcome;
}

}  // namespace

QString PageflipPreviewFolder() {
  return platform::tempFolder() + QStringLiteral("/vtlflash");
}

PageflipOutcome WritePageflipPreview(const editor::AlbumSession& s, const QString& xmlPath,
                                     platform::Progress& progress) {
  AlbumPlace place;
  place.pictureFolder = PageflipPreviewFolder();
  place.privateFolder = true;
  place.xmlPath = xmlPath;
  place.appendJpg = true;
  place.caption = QString::fromUtf8(kPageflipProgressCaption);
  return writeAlbumPageflip(s, place, progress);
}

PageflipOutcome WritePageflipExport(const editor::AlbumSession& s, const QString& targetFolder,
                                    bool blackBackground, platform::Progress& progress) {
  AlbumPlace place;
  place.pictureFolder = QDir(targetFolder).filePath(QStringLiteral("Photo"));
  place.xmlPath = QDir(place.pictureFolder).filePath(QStringLiteral("pagedata.xml"));
  place.relativePrefix = QStringLiteral("Photo/");
  place.blackBackground = blackBackground;
  return writeAlbumPageflip(s, place, progress);
}

}  // namespace vtl::jobs
