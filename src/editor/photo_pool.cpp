#include "editor/photo_pool.h"

#include "canvas/photo_decoder.h"
#include "canvas/photo_size_limit.h"
#include "editor/frame_photo.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/used_files.h"
#include "platform/path_text.h"
#include "platform/stored_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <set>

namespace vtl::editor {
namespace {

const QString kNotice = QStringLiteral("提示");

int spreadCount(const AlbumSession& s) {
  return std::min(std::max(0, s.record.PageCount), static_cast<int>(s.record.Pages.size()));
}

// Every spread's used-photo list in one text; the line breaks keep a match
// from running from one list into the next.
QString allUsedLists(const AlbumSession& s) {
  QString all;
  for (int k = 0; k < spreadCount(s); ++k) {
    all += s.record.Pages[k].UsedFiles;
    all += QLatin1Char('\n');
  }
  return all;
}

// "*" + the file name without folder and extension + ".".
QString usedKey(const QString& path) {
  const QString name = platform::FileNameOfPath(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return QLatin1Char('*') + (dot < 0 ? name : name.left(dot)).toUpper() + QLatin1Char('.');
}

bool usedIn(const QString& lists, const QString& path) {
  return lists.contains(usedKey(path), Qt::CaseInsensitive);
}

// The open spread's list follows its canvas: whatever was dropped, filled or
// emptied since the last save counts at once.
void syncOpenSpreadList(AlbumSession& s) {
  if (s.currentSpread < 0 || s.currentSpread >= spreadCount(s)) return;
  s.record.Pages[s.currentSpread].UsedFiles = UsedFilesOfCanvas(s.canvas);
}

bool isShown(const AlbumSession& s, const PoolPhoto& photo) {
  return !(s.options.hideUsedPhotos && photo.used);
}

// The photo's plain file name when it lies in the album's image folder; ""
// otherwise. Only such photos can be referenced by a frame or deleted.
QString fileNameInImageFolder(const AlbumSession& s, const QString& path) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (!platform::isPlainFileName(name)) return {};
  const QString folder = QDir::cleanPath(QFileInfo(s.imageFolder()).absoluteFilePath());
  if (QDir::cleanPath(info.absolutePath()) != folder) return {};
  return name;
}

// Takes store item i out of the pool. Its file is deleted when it lies in
// the image folder; a file that cannot be deleted keeps its photo listed,
// and the removal gets a notice for it.
bool removeFromPool(AlbumSession& s, int i, PhotoRemoval& removal) {
  const QString path = s.pool.store[i].path;
  if (!fileNameInImageFolder(s, path).isEmpty() && QFileInfo::exists(path) &&
      !QFile::remove(path)) {
    removal.notices.push_back({QStringLiteral("删除照片失败：") + path, QStringLiteral("错误")});
    return false;
  }
  s.pool.store.erase(s.pool.store.begin() + i);
  ++removal.removed;
  return true;
}

}  // namespace

bool IsPhotoUsed(const AlbumSession& s, const QString& path) {
  return usedIn(allUsedLists(s), path);
}

void RefreshPhotoPool(AlbumSession& s) {
  syncOpenSpreadList(s);
  const QString lists = allUsedLists(s);
  PhotoPool& pool = s.pool;
  pool.visible.clear();
  for (int i = 0; i < static_cast<int>(pool.store.size()); ++i) {
    PoolPhoto& photo = pool.store[i];
    photo.used = usedIn(lists, photo.path);
    if (isShown(s, photo)) {
      pool.visible.push_back(i);
    } else {
      photo.selected = false;
    }
  }
}

int NextUnusedPhoto(const AlbumSession& s) {
  const QString lists = allUsedLists(s);
  for (int v = 0; v < static_cast<int>(s.pool.visible.size()); ++v) {
    const int i = s.pool.visible[v];
    if (i >= 0 && i < static_cast<int>(s.pool.store.size()) && !usedIn(lists, s.pool.store[i].path)) {
      return v;
    }
  }
  return -1;
}

PoolItemLook LookOfPoolPhoto(const PoolPhoto& photo) {
  const auto colour = [](const char* rgb) {
    const QStringList parts = QString::fromLatin1(rgb).split(QLatin1Char(','));
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
  };
  return {colour(photo.used ? kUsedPhotoColour : kUnusedPhotoColour),
          photo.used ? QStringLiteral("√") : QStringLiteral("○")};
}

QImage DrawPoolItem(const PoolPhoto& photo, QSize itemSize) {
  if (itemSize.isEmpty()) return {};
  const PoolItemLook look = LookOfPoolPhoto(photo);
  QImage item(itemSize, QImage::Format_RGB32);
  item.fill(look.background);
  QPainter painter(&item);
  if (!photo.thumbnail.isNull()) {
    // A margin of the background shows around the thumbnail.
    const QSize room = itemSize - QSize(8, 8);
    if (!room.isEmpty()) {
      const QSize size = photo.thumbnail.size().scaled(room, Qt::KeepAspectRatio);
      const QRect target(QPoint((itemSize.width() - size.width()) / 2,
                                (itemSize.height() - size.height()) / 2),
                         size);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, photo.thumbnail);
    }
  }
  // Fonts need a running GUI application; without one (a headless `vtl`)
  // the item goes without its mark.
  if (!qGuiApp) return item;
  QFont font(QString::fromLatin1(kMarkFontName));
  font.setPointSize(kMarkFontSize);
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 0));
  painter.drawText(QRect(2, 0, itemSize.width() - 2, itemSize.height()),
                   Qt::AlignLeft | Qt::AlignTop, look.mark);
  return item;
}

namespace {

// A photo whose header states a size beyond what the program takes in (one
// put into the image folder by hand) is never decoded to be placed: it could
// never be, and the decode alone would take gigabytes.
bool mayBePlaced(const QString& path) {
  const std::optional<QSize> size = canvas::photoPixelSize(path);
  return !size || canvas::isPhotoSizeWithinLimit(*size);
}

}  // namespace

bool AddPhotoToPool(AlbumSession& s, PoolPhoto photo) {
  const QString key = QDir::cleanPath(photo.path);
  for (const PoolPhoto& present : s.pool.store) {
    if (QDir::cleanPath(present.path) == key) return false;
  }
  syncOpenSpreadList(s);
  photo.used = IsPhotoUsed(s, photo.path);
  if (!isShown(s, photo)) photo.selected = false;
  s.pool.store.push_back(std::move(photo));
  if (isShown(s, s.pool.store.back())) {
    s.pool.visible.push_back(static_cast<int>(s.pool.store.size()) - 1);
  }
  return true;
}

std::vector<PlannedFramePhoto> PlanEmptyFrames(const AlbumSession& s) {
  std::vector<PlannedFramePhoto> plan;
  const int frames = FrameCount(s.canvas);
  if (!s.isOpen() || frames < 1) return plan;
  // The lists as the fill sees them: the open spread's follows its canvas,
  // and each photo placed joins it.
  QString lists;
  for (int k = 0; k < spreadCount(s); ++k) {
    lists += k == s.currentSpread ? UsedFilesOfCanvas(s.canvas) : s.record.Pages[k].UsedFiles;
    lists += QLatin1Char('\n');
  }
  std::size_t next = 0;
  for (int n = 1; n <= frames; ++n) {
    const FrameRecord record = ReadFrame(s.canvas, n);
    if (record.kind() != kFrameKindPhoto || record.number(kFrameHasPhoto) != 0) continue;
    for (; next < s.pool.store.size(); ++next) {
      const QString& path = s.pool.store[next].path;
      if (usedIn(lists, path) || !mayBePlaced(path)) continue;
      const QString name = fileNameInImageFolder(s, path);
      if (name.isEmpty()) continue;
      plan.push_back({n, path, FramePhotoDecodeSize(s, n, path)});
      lists += UsedFileEntry(name) + QLatin1Char('\n');
      ++next;
      break;
    }
    if (next >= s.pool.store.size()) break;
  }
  return plan;
}

void DecodeFramePhotosAhead(const AlbumSession& s, canvas::PhotoDecodeAhead& ahead) {
  for (const PlannedFramePhoto& photo : PlanEmptyFrames(s)) {
    if (photo.decodeSize) ahead.add(photo.path, *photo.decodeSize);
  }
}

int FillEmptyFrames(AlbumSession& s) {
  const int frames = FrameCount(s.canvas);
  if (!s.isOpen() || frames < 1) return 0;
  RefreshPhotoPool(s);
  canvas::PhotoDecodeAhead ahead;
  DecodeFramePhotosAhead(s, ahead);
  std::set<QString> unplaceable;
  // The first unused photo of the visible list that has not failed already.
  const auto nextPhoto = [&]() -> int {
    const QString lists = allUsedLists(s);
    for (int i : s.pool.visible) {
      const QString& path = s.pool.store[i].path;
      if (!usedIn(lists, path) && !unplaceable.count(path)) return i;
    }
    return -1;
  };

  int filled = 0;
  for (int n = 1; n <= frames; ++n) {
    const FrameRecord before = ReadFrame(s.canvas, n);
    // Text items have no photo either; a photo must never replace them.
    if (before.kind() != kFrameKindPhoto || before.number(kFrameHasPhoto) != 0) continue;
    for (;;) {
      const int i = nextPhoto();
      if (i < 0) return filled;
      const QString path = s.pool.store[i].path;
      const QString name = fileNameInImageFolder(s, path);
      FrameRecord record = before;
      record.setNumber(kFrameColourOpt, s.options.autoColour ? 1 : 0);
      record.setNumber(kFrameSkinOpt, s.options.autoSkin ? 1 : 0);
      record.setNumber(kFrameHasPhoto, 1);
      record.setText(kFramePhotoRef, QStringLiteral("FILE=") + name);
      if (!name.isEmpty() && mayBePlaced(path)) {
        WriteFrame(s.canvas, n, record);
        if (RenderFramePhoto(s, n, path)) break;
        WriteFrame(s.canvas, n, before);
      }
      unplaceable.insert(path);
    }
    ++filled;
    RefreshPhotoPool(s);
  }
  return filled;
}

bool DoubleClickOnPoolPhoto(AlbumSession& s, int visibleIndex) {
  if (FrameCount(s.canvas) < 1 || s.selectedFrame < 1) return false;
  if (visibleIndex < 0 || visibleIndex >= static_cast<int>(s.pool.visible.size())) return false;
  if (ReadFrame(s.canvas, s.selectedFrame).kind() != kFrameKindPhoto) return false;
  const int i = s.pool.visible[visibleIndex];
  if (i < 0 || i >= static_cast<int>(s.pool.store.size())) return false;
  const QString path = s.pool.store[i].path;
  const QString name = fileNameInImageFolder(s, path);
  if (name.isEmpty() || !DropPhotoOnFrame(s, s.selectedFrame, name)) return false;
  RefreshPhotoPool(s);
  return true;
}

PhotoRemoval RemoveSelectedUnusedPhotos(AlbumSession& s) {
  // Marks are renewed first: a photo placed since the last refresh must not
  // lose its file.
  RefreshPhotoPool(s);
  PhotoRemoval removal;
  for (int v = static_cast<int>(s.pool.visible.size()) - 1; v >= 0; --v) {
    const int i = s.pool.visible[v];
    const PoolPhoto& photo = s.pool.store[i];
    if (!photo.selected || photo.used) continue;
    removeFromPool(s, i, removal);
  }
  RefreshPhotoPool(s);
  // A file that could not be deleted has a notice of its own.
  if (removal.removed == 0 && removal.notices.empty()) {
    removal.notices.push_back({QStringLiteral("只能删除还未使用过的照片"), kNotice});
  }
  return removal;
}

platform::Question ClearUnusedPhotosQuestion() {
  return {QStringLiteral("确定要清空所有未使用的照片吗?"), QStringLiteral("清空照片"), false};
}

PhotoRemoval RemoveAllUnusedPhotos(AlbumSession& s) {
  RefreshPhotoPool(s);
  PhotoRemoval removal;
  for (int i = static_cast<int>(s.pool.store.size()) - 1; i >= 0; --i) {
    if (!s.pool.store[i].used) removeFromPool(s, i, removal);
  }
  RefreshPhotoPool(s);
  if (removal.removed == 0 && removal.notices.empty()) {
    removal.notices.push_back({QStringLiteral("只能清空还未使用过的照片"), kNotice});
  }
  return removal;
}

int DeleteSelectedUnusedPhotos(AlbumSession& s) {
  const PhotoRemoval removal = RemoveSelectedUnusedPhotos(s);
  platform::tell(removal.notices);
  return removal.removed;
}

int ClearUnusedPhotos(AlbumSession& s) {
  if (!platform::ask(ClearUnusedPhotosQuestion())) return 0;
  const PhotoRemoval removal = RemoveAllUnusedPhotos(s);
  platform::tell(removal.notices);
  return removal.removed;
}

int UsedPhotoCount(const PhotoPool& pool) {
  int used = 0;
  for (const PoolPhoto& photo : pool.store) used += photo.used ? 1 : 0;
  return used;
}

QString PoolCounterText(const PhotoPool& pool) {
  return QStringLiteral("已用：%1/%2").arg(UsedPhotoCount(pool)).arg(pool.store.size());
}

QString PanelCounterText(const PhotoPool& pool) {
  return QStringLiteral("已用照片：%1 张，总计：%2 张").arg(UsedPhotoCount(pool)).arg(pool.store.size());
}

}  // namespace vtl::editor
