#include "editor/album_open.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "editor/album_tidy.h"
#include "editor/page_strip.h"
#include "platform/path_text.h"
#include "platform/rounding.h"
#include "platform/stored_path.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace vtl::editor {

namespace {

// The working size of a page in the editor: a page's pixels at output
// resolution per display pixel.
constexpr double kWorkPageSide = 500.0;
// The grey of a damaged spread's picture: darker than an unselected strip item.
constexpr QRgb kDamagedSpreadGrey = qRgb(224, 224, 224);
constexpr qint64 kMaxPreviewSide = 65500;

QString withSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool isAbsoluteStored(const QString& path) {
  if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))) return true;
  return path.size() >= 2 && path.at(1) == QLatin1Char(':');  // a drive, "C:..."
}

bool climbsOut(const QString& path) {
  return withSlashes(path).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

double displayScaleOf(const album::AlbumRecord& r) {
  const double scale = std::min(r.RealPixelHeight / kWorkPageSide, r.RealPixelWidth / kWorkPageSide);
  // A document without pixel sizes would make every later division by the
  // scale meaningless; such an album is shown one to one.
  return scale > 0 ? scale : 1.0;
}

// A picture that stands for a spread whose page file cannot be read: plain
// grey, the spread's shape, no text (the caption and check text say the rest).
QByteArray damagedSpreadPreview(const album::AlbumRecord& r) {
  const qint64 width = 2 * qint64(r.Width);
  const qint64 height = r.Height;
  QSize size(200, 100);
  if (width > 0 && height > 0 && width <= kMaxPreviewSide && height <= kMaxPreviewSide) {
    size = QSize(int(width), int(height));
  }
  // A strip picture, not a page: it never needs to be large.
  if (size.width() > 2000 || size.height() > 2000) size.scale(2000, 2000, Qt::KeepAspectRatio);
  QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture.fill(kDamagedSpreadGrey);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG", 90);
  return jpeg;
}

// The preview of a page file when it is there and its picture header reads.
bool readSpreadPreview(const QString& pageFile, QByteArray& preview) {
  QByteArray bytes;
  if (!album::ReadPagePreview(pageFile, bytes) || bytes.isEmpty()) return false;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  if (!QImageReader(&buffer).size().isValid()) return false;
  preview = bytes;
  return true;
}

}  // namespace

QString RebasePageFile(const QString& stored, const QString& albumFolder) {
  const QString folder = withSlashes(platform::TrimTrailingBackslash(albumFolder)).toUpper();
  const bool holdsFolder = !folder.isEmpty() && withSlashes(stored).toUpper().contains(folder);
  if (!holdsFolder && !isAbsoluteStored(stored) && !climbsOut(stored)) return stored;
  const QString name = platform::FileNameOfPath(stored);
  if (!platform::isPlainFileName(name)) return {};
  return QStringLiteral("page\\") + name;
}

bool ReadAlbum(AlbumSession& s, const QString& path, ProgressSink* progress) {
  if (!album::IsAlbumFile(path)) return false;
  // The document is read before anything is cleared: a file that does not
  // load leaves the open album as it was.
  QByteArray stored;
  QString document;
  album::AlbumRecord record = s.record;  // PhotoCount is not in the reader's keys
  if (!album::ReadAlbumPart(path, QStringLiteral("XML"), stored, document) ||
      !album::ReadAlbumInfo(document, record)) {
    return false;
  }

  s.strip.clear();
  s.canvas = canvas::LayeredImage();
  s.currentSpread = -1;
  s.selectedFrame = 0;

  s.record = std::move(record);
  s.displayScale = displayScaleOf(s.record);
  s.albumFolder = QFileInfo(path).absolutePath();
  // What a killed process left beside the album's files goes before they are read.
  TidyAlbumFolder(s);

  const int count = static_cast<int>(s.record.Pages.size());
  bool coverDamaged = false;
  s.strip.reserve(s.record.Pages.size());
  for (int i = 0; i < count; ++i) {
    album::SpreadEntry& entry = s.record.Pages[i];
    entry.PageFile = RebasePageFile(entry.PageFile, s.albumFolder);
    StripItem item;
    // An unreadable spread keeps its place: dropping it (and the spreads after
    // it) would lose them at the next save.
    if (entry.PageFile.isEmpty() || !readSpreadPreview(s.pageFilePath(i), item.preview)) {
      item.preview = damagedSpreadPreview(s.record);
      entry.CheckResult = QString::fromUtf8(kDamagedPageFileCheck);
      if (i == 0) coverDamaged = true;
    }
    s.strip.push_back(std::move(item));
    if (progress) progress->setPercent(platform::roundHalfEven(i * 100.0 / count));
  }
  s.record.PageCount = count;

  if (count > 0) {
    // OpenSpread renews the check text from the canvas; a spread that could
    // not be read keeps saying so.
    if (!OpenSpread(s, 0) && coverDamaged) {
      s.record.Pages[0].CheckResult = QString::fromUtf8(kDamagedPageFileCheck);
    }
  }
  if (progress) progress->setCaption(QStringLiteral("相册名：") + s.record.Name);
  return true;
}

}  // namespace vtl::editor
