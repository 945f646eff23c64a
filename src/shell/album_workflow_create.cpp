/*
 * Turns a product album, given as a file or an id, into a new album session. ProductAlbumFile
 * finds the product's .abm file, and ReadProductAlbum reads its XML record and photo count.
 * SetUpNewAlbum then derives the page size in pixels from the product's size class, builds the new
 * record and clears the session's state.
 */
#include "shell/album_workflow_create.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_list_entry.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/rounding.h"
#include "platform/stored_path.h"
#include "shell/album_workflow_name.h"

#include <QFileInfo>

#include <cmath>

namespace vtl::shell {

QString ProductAlbumFile(const QString& idOrFile) {
  // An existing file path is taken as it stands; anything else is an id, and it must be a plain
  // file name so it stays inside the album type folder.
  if (QFileInfo(idOrFile).isFile()) return idOrFile;
  if (!platform::isPlainFileName(idOrFile)) return {};
  const QString path = platform::appPath(QString::fromUtf8(platform::kAlbumTypeFolder) +
                                         QLatin1Char('\\') + idOrFile + QStringLiteral(".abm"));
  return QFileInfo(path).isFile() ? path : QString();
}

std::optional<album::AlbumRecord> ReadProductAlbum(const QString& path) {
  QByteArray stored;
  QString document;
  album::AlbumRecord record;
  if (!album::ReadAlbumPart(path, QStringLiteral("XML"), stored, document) ||
      !album::ReadAlbumInfo(document, record)) {
    return std::nullopt;
  }
  // When a list entry can be read, its photo count replaces the one in the XML; otherwise the
  // XML's count is kept.
  if (const auto entry = album::ReadAlbumListEntry(path)) record.PhotoCount = entry->photoCount;
  return record;
}

// Width by height in millimetres: class 0 is wider than tall, class 1 square and class 2 taller
// than wide. Any other class gives an empty size, which SetUpNewAlbum refuses.
QSizeF PageMillimetres(int sizeClass) {
  switch (sizeClass) {
    case 0: return {301, 221};
    case 1: return {296, 296};
    case 2: return {221, 301};
    default: return {0, 0};
  }
}

// 5 chosen pages give 3.0, so 3 spreads; 7 give 4.
int SpreadsForChosenPages(int pages) { return platform::roundHalfEven((pages + 1) / 2.0); }

bool SetUpNewAlbum(editor::AlbumSession& s, const album::AlbumRecord& product,
                   const QString& name, const QString& folder, int pages) {
  const QSizeF mm = PageMillimetres(product.Size);
  // An unknown size shows a message and returns false, leaving the session untouched.
  if (mm.isEmpty()) {
    platform::prompter().info(QString::fromUtf8(kUnknownSizeMessage),
                              QString::fromUtf8(kErrorTitle));
    return false;
  }
  album::AlbumRecord r = product;
  r.Name = name;
  r.Res = kNewAlbumRes;
  // Millimetres to pixels at kNewAlbumRes per inch (25.4 mm): at 100 per inch, 301 mm gives
  // 1185.04, so 1185.
  const int pixelWidth = platform::roundHalfEven(mm.width() * kNewAlbumRes / 25.4);
  const int pixelHeight = platform::roundHalfEven(mm.height() * kNewAlbumRes / 25.4);
  r.RealPixelWidth = pixelWidth;
  r.RealPixelHeight = pixelHeight;
  // The smaller ratio comes from the shorter side, so that side maps to kWorkPageSide and the
  // longer side comes out larger.
  const double scale = std::min(double(pixelHeight) / kWorkPageSide, double(pixelWidth) / kWorkPageSide);
  r.Width = platform::roundHalfEven(pixelWidth / scale);
  r.Height = platform::roundHalfEven(pixelHeight / scale);
  r.RealWidth = static_cast<float>(mm.width());
  r.RealHeight = static_cast<float>(mm.height());
  r.Unit = 1;
  r.Type = 0;
  // Keeps the count between 0 and kMaxSpreadCount, and Pages gets one entry per spread.
  r.PageCount = std::clamp(SpreadsForChosenPages(pages), 0, album::kMaxSpreadCount);
  r.Pages.resize(r.PageCount);

  s.record = std::move(r);
  s.displayScale = scale;
  s.albumFolder = AlbumFolderPath(folder, name);
  // The canvases, selection, strip and photo pool are reset so that nothing of an earlier album
  // stays in the session.
  s.currentSpread = -1;
  s.canvas = canvas::LayeredImage();
  s.photoHolding = canvas::LayeredImage();
  s.selectedFrame = 0;
  s.strip.clear();
  s.pool = editor::PhotoPool();
  return true;
}

}  // namespace vtl::shell
