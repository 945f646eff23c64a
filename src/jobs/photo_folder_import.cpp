/*
 * Fills the album's photo pool from a folder's "*.jpg" files. folderRows lists the files and sorts
 * them by their creation-time text. ImportFolderToPool then reads thumbnails for the rows through
 * RunInListOrder and adds each row in that order. ListFolderRestInPool adds the rows whose paths
 * the pool does not hold yet, without reading any pixels. Both paths build entries with poolPhoto,
 * so captions and date texts match.
 */
#include "jobs/photo_folder_import.h"

#include "editor/edited_photo.h"
#include "editor/photo_pool.h"
#include "jobs/photo_facts.h"
#include "jobs/photo_work_queue.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace vtl::jobs {

QString FolderPhotoDateText(const QString& path) {
  const QDateTime time = FileCreationTime(path);
  // A file whose time cannot be read gets "", which sorts before every dated file.
  return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString();
}

namespace {

struct Row {
  QString path;
  QString dateText;
};

// The folder's "*.jpg" files in import order; progress up to 10 when given.
std::vector<Row> folderRows(const QString& folder, platform::Progress* progress) {
  QDir dir(folder);
  dir.setNameFilters({QStringLiteral("*.jpg")});
  dir.setFilter(QDir::Files);
  // Sorting by name ignoring case first, then stable-sorting by date text, leaves files with equal
  // dates in name order.
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  const QStringList names = dir.entryList();
  std::vector<Row> rows;
  rows.reserve(size_t(names.size()));
  const int count = int(names.size());
  for (int i = 0; i < count; ++i) {
    const QString path = dir.filePath(names[i]);
    rows.push_back({path, FolderPhotoDateText(path)});
    // Stays below 10 while listing: with 9 files the steps are 0 to 8, and 10 is set only after
    // the sort.
    if (progress) progress->setPercent(i * 10 / (count + 1));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.dateText < b.dateText; });
  if (progress) progress->setPercent(10);
  return rows;
}

editor::PoolPhoto poolPhoto(const Row& row, QImage thumbnail) {
  editor::PoolPhoto photo;
  photo.path = row.path;
  // Edited copies are named after their photo: they are told apart.
  photo.caption = editor::PoolCaptionOf(photo.path);
  photo.dateText = row.dateText;
  photo.thumbnail = std::move(thumbnail);
  return photo;
}

}  // namespace

int ListFolderRestInPool(editor::AlbumSession& session, const QString& folder) {
  QSet<QString> listed;
  // Paths are compared as exact strings, including letter case.
  for (const editor::PoolPhoto& photo : session.pool.store) listed.insert(photo.path);
  int added = 0;
  for (const Row& row : folderRows(folder, nullptr)) {
    if (listed.contains(row.path)) continue;
    // Added with a null thumbnail, so no file is read.
    if (editor::AddPhotoToPool(session, poolPhoto(row, QImage()))) ++added;
  }
  return added;
}

FolderImportResult ImportFolderToPool(editor::AlbumSession& session, const QString& folder,
                                      bool emptyPoolFirst, platform::Progress& progress,
                                      int thumbnailBox) {
  FolderImportResult result;
  if (emptyPoolFirst) {
    // Both the stored and the visible list are emptied before any row is added.
    session.pool.store.clear();
    session.pool.visible.clear();
  }
  const std::vector<Row> rows = folderRows(folder, &progress);
  const int count = int(rows.size());

  PhotoReadOptions options;
  options.thumbnailBox = thumbnailBox;
  // The date comes from the file time, so EXIF dates are not kept; the thumbnail may still come
  // from the embedded EXIF one.
  options.exif = false;
  const int applied = RunInListOrder<PhotoFacts>(
      count,
      [&](int i, const std::atomic_bool& stop) {
        return ReadPhotoFacts(rows[size_t(i)].path, options, &stop);
      },
      [&](int i, PhotoFacts&& facts) {
        // Rows whose facts are not readable are still added, with a null thumbnail.
        editor::PoolPhoto photo = poolPhoto(rows[size_t(i)], std::move(facts.thumbnail));
        if (editor::AddPhotoToPool(session, std::move(photo))) ++result.added;
        // With 3 files the progress goes 40, 70, 100; with none the callback never runs, so there
        // is no division by zero.
        progress.setPercent(10 + (i + 1) * 90 / count);
      },
      progress);
  result.cancelled = applied < count;
  return result;
}

}  // namespace vtl::jobs
