/*
 * Turns file-dialog results and dropped paths into lists of photo paths and loads them into the
 * selection. LoadSelectedPhotos skips duplicates before anything is read. It then reads the
 * remaining files through RunInListOrder and appends the readable ones in list order, collecting
 * the rest as user messages. Finally it remembers the folder and sorts the selection.
 * ApplyThumbnailSize and MakeMissingThumbnails read files again only for thumbnails and rotate
 * each thumbnail by its photo's rotation.
 */
#include "jobs/photo_load.h"

#include "editor/photo_adjust.h"
#include "jobs/photo_date.h"
#include "jobs/photo_facts.h"
#include "jobs/photo_work_queue.h"
#include "platform/control_characters.h"
#include "platform/path_text.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::jobs {

// A single part is the file's full path. With several parts, the first is the folder and the rest
// are names: "pics", "a.jpg", "b.jpg" give "pics/a.jpg" and "pics/b.jpg" and set severalFiles. An
// empty result gives an empty list and clears severalFiles.
QStringList SplitDialogResult(const QString& result, bool* severalFiles) {
  QStringList parts = result.split(QChar(0));
  // The dialog ends its list with NUL characters.
  while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  if (severalFiles) *severalFiles = parts.size() > 1;
  if (parts.size() <= 1) return parts;
  const QString folder = platform::TrimTrailingBackslash(parts.front());
  QStringList paths;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    if (!parts[i].isEmpty()) paths << folder + QLatin1Char('/') + parts[i];
  }
  return paths;
}

// Files pass through unchanged, whatever their extension; a folder contributes its own "*.jpg"
// files, sorted by name ignoring case, without descending into subfolders.
QStringList DroppedPhotoPaths(const QStringList& localPaths) {
  QStringList paths;
  for (const QString& path : localPaths) {
    const QFileInfo info(path);
    if (!info.isDir()) {
      paths << path;
      continue;
    }
    const QDir folder(path);
    const QStringList names = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) paths << folder.filePath(name);
  }
  return paths;
}

// Empty when every file was read, otherwise a heading and one line per unreadable file.
QString PhotoLoadResult::message() const {
  if (unreadable.isEmpty()) return {};
  return QStringLiteral("以下文件不是可以读取的 JPEG 照片，未加入列表：\n") +
         unreadable.join(QLatin1Char('\n'));
}

// Splits the dialog string first, so the date format follows whether one file or several were
// chosen.
PhotoLoadResult LoadSelectedPhotos(PhotoSelection& selection, const QString& dialogResult,
                                   platform::Progress& progress, ThumbnailMaking thumbnails) {
  bool several = false;
  const QStringList paths = SplitDialogResult(dialogResult, &several);
  return LoadSelectedPhotos(selection, paths, several, progress, thumbnails);
}

PhotoLoadResult LoadSelectedPhotos(PhotoSelection& selection, const QStringList& paths,
                                   bool severalFiles, platform::Progress& progress,
                                   ThumbnailMaking thumbnails) {
  PhotoLoadResult result;
  const int total = int(paths.size());
  // Duplicates are decided up front, in order, so that only new files are
  // read; a path chosen twice in one dialog is read once.
  std::vector<int> toRead;
  {
    // A scratch selection used only for its duplicate test against earlier paths of the same call.
    PhotoSelection seen;
    for (int i = 0; i < total; ++i) {
      if (selection.isDuplicate(paths[i]) || seen.isDuplicate(paths[i])) {
        ++result.duplicates;
        continue;
      }
      SelectedPhoto marker;
      marker.path = paths[i];
      seen.append(std::move(marker));
      toRead.push_back(i);
    }
  }

  PhotoReadOptions options;
  // Without a thumbnail box, EXIF is still read for the date.
  options.thumbnailBox = thumbnails == ThumbnailMaking::Now ? selection.thumbnailBox() : 0;
  // The number counts over all paths, duplicates included: with 5 paths of which 2 are duplicates,
  // the last file read shows "5/5" and 100.
  auto show = [&](int number) {
    progress.setCaption(QStringLiteral(" 正在读取照片,请稍候... （按ESC键可以中止）") +
                        QString::number(number) + QLatin1Char('/') + QString::number(total));
    progress.setPercent(total > 0 ? number * 100 / total : 100);
  };
  const int applied = RunInListOrder<PhotoFacts>(
      int(toRead.size()),
      [&](int k, const std::atomic_bool& stop) {
        const QString& path = paths[toRead[size_t(k)]];
        // Such a name would break every list that shows one photo a line.
        if (platform::HasControlCharacter(platform::FileNameOfPath(path))) {
          PhotoFacts refused;
          refused.problem = QStringLiteral("文件名含有控制字符");
          return refused;
        }
        return ReadPhotoFacts(path, options, &stop);
      },
      [&](int k, PhotoFacts&& facts) {
        const QString& path = paths[toRead[size_t(k)]];
        // Progress follows the path's index in the full list, so skipped duplicates make it jump.
        show(toRead[size_t(k)] + 1);
        if (!facts.readable) {
          // Control characters in the name are escaped, so every message line stays one line.
          result.unreadable << platform::EscapeControlCharacters(platform::FileNameOfPath(path)) +
                                   QStringLiteral("：") + facts.problem;
          return;
        }
        SelectedPhoto photo;
        photo.path = path;
        photo.caption = platform::FileNameOfPath(path);
        photo.dateText = PhotoDateText(facts.exifDate, facts.fileDate, severalFiles);
        // For example, the date text, two spaces and the formatted byte size.
        photo.info = photo.dateText + QStringLiteral("  ") + platform::FormatByteSize(facts.byteSize);
        photo.rotation = 0;
        photo.thumbnail = std::move(facts.thumbnail);
        photo.pixelSize = facts.pixelSize;
        const QDateTime shot = ParseExifDateTime(facts.exifDate);
        // Falls back to the file date when the EXIF date is absent or invalid.
        photo.time = shot.isValid() ? shot : facts.fileDate;
        selection.append(std::move(photo));
        ++result.added;
      },
      progress);
  result.cancelled = applied < int(toRead.size());
  // Brings the caption to total/total and progress to 100 only when something was read and not
  // cancelled.
  if (!toRead.empty() && !result.cancelled) show(total);

  // Taken from the first path, even when that path was a duplicate or unreadable.
  if (!paths.isEmpty()) selection.setRememberedFolder(platform::ParentOfPath(paths.front()));
  selection.sort();
  return result;
}

bool ApplyThumbnailSize(PhotoSelection& selection, int box, platform::Progress& progress) {
  // Set first, so a cancelled run still keeps the new box for later thumbnails.
  selection.setThumbnailBox(box);
  PhotoReadOptions options;
  options.thumbnailBox = box;
  options.exif = false;
  const int count = selection.count();
  const int applied = RunInListOrder<PhotoFacts>(
      count,
      [&](int i, const std::atomic_bool& stop) {
        return ReadPhotoFacts(selection.photos()[size_t(i)].path, options, &stop);
      },
      [&](int i, PhotoFacts&& facts) {
        // Set before the null check, so photos that cannot be read still advance progress.
        progress.setPercent((i + 1) * 100 / count);
        // A file gone since it was listed keeps the thumbnail it had.
        if (facts.thumbnail.isNull()) return;
        selection.setThumbnail(
            i, editor::RotatePhoto(facts.thumbnail, selection.photos()[size_t(i)].rotation));
      },
      progress);
  // False only on cancel; an empty selection returns true without reading anything.
  return applied == count;
}

bool MakeMissingThumbnails(PhotoSelection& selection, platform::Progress& progress) {
  std::vector<int> missing;
  for (int i = 0; i < selection.count(); ++i) {
    // Only photos with a null thumbnail are read again.
    if (selection.photos()[size_t(i)].thumbnail.isNull()) missing.push_back(i);
  }
  PhotoReadOptions options;
  options.thumbnailBox = selection.thumbnailBox();
  options.exif = false;
  const int count = int(missing.size());
  const int applied = RunInListOrder<PhotoFacts>(
      count,
      [&](int k, const std::atomic_bool& stop) {
        return ReadPhotoFacts(selection.photos()[size_t(missing[size_t(k)])].path, options, &stop);
      },
      [&](int k, PhotoFacts&& facts) {
        const int i = missing[size_t(k)];
        // A photo that still cannot be read keeps a null thumbnail and is tried again on the next
        // call.
        if (facts.thumbnail.isNull()) return;
        selection.setThumbnail(
            i, editor::RotatePhoto(facts.thumbnail, selection.photos()[size_t(i)].rotation));
      },
      progress);
  // True when nothing was missing or every missing photo was tried.
  return applied == count;
}

}  // namespace vtl::jobs
