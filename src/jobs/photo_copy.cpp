/*
 * Copies each selected photo into the album's image folder under a name made from its content
 * digest. CopySelectedPhotos hands the photos to RunInListOrder. prepareCopy does the per-photo
 * work: it reads the file and, unless the rotation is a whole turn, decodes, rotates and
 * re-encodes it, also saving the result to a temporary file. The apply callback then takes each
 * result in list order. It looks the digest up in one DigestFolder shared across the whole run,
 * writes new content, and adds the stored or found file to the pool. The pool is refreshed once at
 * the end.
 */
#include "jobs/photo_copy.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "editor/photo_adjust.h"
#include "editor/photo_pool.h"
#include "jobs/photo_digest.h"
#include "jobs/photo_work_queue.h"
#include "platform/atomic_file.h"
#include "platform/path_text.h"
#include "platform/temp_files.h"

#include <QFile>

#include <memory>

namespace vtl::jobs {
namespace {

// What the pool works out for one photo: the bytes to store (the source's, or
// the turned picture's held in a "tp" file) and their digest.
struct PreparedCopy {
  // Holds the text shown to the user; when it is set, digest and bytes stay empty.
  QString problem;  // nothing to store when set
  QString digest;
  QByteArray bytes;
  // Shared ownership keeps the temporary file alive while the result passes from prepareCopy to
  // the apply step.
  std::shared_ptr<platform::ScopedTempFile> turned;  // set for a turned photo
};

// An open failure and a read error give the same message and an empty array; an empty file that
// reads cleanly gives empty bytes and no problem.
QByteArray readFile(const QString& path, QString* problem) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *problem = QStringLiteral("无法读取源文件");
    return {};
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    *problem = QStringLiteral("无法读取源文件");
    return {};
  }
  return bytes;
}

// Decodes the source, turns it by `rotation` with RotatePhoto and encodes it again at
// kRotatedJpegQuality; each failing stage sets its own problem and returns empty bytes.
QByteArray turnedJpeg(const QByteArray& source, int rotation, QString* problem) {
  QImage picture = canvas::decodePhotoData(source);
  if (picture.isNull()) {
    *problem = QStringLiteral("照片无法解码，不能旋转");
    return {};
  }
  picture = editor::RotatePhoto(picture, rotation);
  // thread_local gives every thread its own codec, so prepareCopy calls on different threads never
  // share one.
  thread_local canvas::JpegCodec codec;
  QByteArray jpeg;
  if (!codec.append(jpeg, canvas::preparePicture(picture).image, kRotatedJpegQuality)) {
    *problem = QStringLiteral("旋转后的照片无法编码");
    return {};
  }
  return jpeg;
}

// `stop` is checked before the read and again before the costly re-encoding; a stopped copy has
// neither a problem nor a digest.
PreparedCopy prepareCopy(const SelectedPhoto& photo, const std::atomic_bool& stop) {
  PreparedCopy copy;
  if (stop) return copy;
  QByteArray source = readFile(photo.path, &copy.problem);
  if (!copy.problem.isEmpty()) return copy;
  // Rotations such as 0, 360 or -720 keep the source bytes and digest them; 90 or 450 (450 % 360 =
  // 90) take the re-encoding path below.
  if (IsWholeTurn(photo.rotation)) {
    copy.digest = PhotoDigest(source);
    copy.bytes = std::move(source);
    return copy;
  }
  if (stop) return copy;
  QByteArray jpeg = turnedJpeg(source, photo.rotation, &copy.problem);
  if (!copy.problem.isEmpty()) return copy;
  // The turned JPEG also goes to a temporary file; if that write fails the photo fails, even
  // though the bytes are in memory.
  copy.turned = std::make_shared<platform::ScopedTempFile>();
  QFile temp(copy.turned->path());
  if (!copy.turned->ok() || !temp.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      temp.write(jpeg) != jpeg.size() || !temp.flush()) {
    copy.problem = QStringLiteral("无法写入临时文件");
    return copy;
  }
  temp.close();
  // The digest is taken from the turned bytes, so the same photo turned differently is stored as
  // different content.
  copy.digest = PhotoDigest(jpeg);
  copy.bytes = std::move(jpeg);
  return copy;
}


// Compares upper-cased paths, so a target that differs from a pool entry only in letter case
// counts as listed; this is a linear scan of the pool for each reused photo.
bool poolListsPath(const editor::PhotoPool& pool, const QString& path) {
  const QString key = path.toUpper();
  for (const editor::PoolPhoto& photo : pool.store) {
    if (photo.path.toUpper() == key) return true;
  }
  return false;
}

}  // namespace

bool IsWholeTurn(int rotation) { return rotation % 360 == 0; }

// Gives a heading line followed by one "name：reason" line per failure.
QString PhotoCopyResult::message() const {
  if (failures.isEmpty()) return {};
  return QStringLiteral("以下照片未能复制到相册：\n") + failures.join(QLatin1Char('\n'));
}

PhotoCopyResult CopySelectedPhotos(const PhotoSelection& selection, editor::AlbumSession& session,
                                   platform::Progress& progress) {
  PhotoCopyResult result;
  const int count = selection.count();
  // An empty selection returns at once, without creating the folder or refreshing the pool.
  if (count == 0) return result;
  const QString folder = session.imageFolder();
  // If the folder cannot be created, the result has one failure naming the folder and nothing is
  // copied.
  if (!platform::EnsureFolderPath(folder)) {
    result.failures << QStringLiteral("无法创建相册的照片文件夹 ") + folder;
    return result;
  }
  // Built once from the files already in the folder; add() below keeps it current, so two selected
  // photos with equal content are stored only once.
  DigestFolder stored(folder);
  const std::vector<SelectedPhoto>& photos = selection.photos();

  // `applied` is how many photos reached the apply step; fewer than `count` means Cancel was
  // pressed.
  const int applied = RunInListOrder<PreparedCopy>(
      count,
      [&](int i, const std::atomic_bool& stop) { return prepareCopy(photos[size_t(i)], stop); },
      [&](int i, PreparedCopy&& copy) {
        const SelectedPhoto& photo = photos[size_t(i)];
        const QString sourceName = platform::FileNameOfPath(photo.path);
        // Set before the failure check, so failed photos advance progress too; with 4 photos it
        // goes 25, 50, 75, 100.
        progress.setPercent((i + 1) * 100 / count);
        if (!copy.problem.isEmpty()) {
          result.failures << sourceName + QStringLiteral("：") + copy.problem;
          return;
        }
        // Content already stored under any name is reused as it is, so the
        // pool points at the file that exists.
        const QString existing = stored.find(copy.digest);
        QString target;
        if (!existing.isEmpty()) {
          target = folder + QLatin1Char('/') + existing;
          ++result.reused;
          // A reused file that the pool already lists is counted as reused but not added again.
          if (poolListsPath(session.pool, target)) return;
        } else {
          // A digest d and the source name "IMG_1.jpg" give the name "d_IMG_1.jpg".
          const QString name = copy.digest + QLatin1Char('_') + sourceName;
          target = folder + QLatin1Char('/') + name;
          // A turned photo's bytes are at hand too: written the same durable way.
          const bool written = platform::writeFileAtomically(target, copy.bytes);
          if (!written) {
            result.failures << sourceName + QStringLiteral("：无法写入 ") + target;
            return;
          }
          // Recorded so that a later photo with the same digest finds this file.
          stored.add(name);
          ++result.stored;
        }
        editor::PoolPhoto entry;
        entry.path = target;
        entry.caption = platform::DisplayNameOfId(target);
        entry.dateText = photo.dateText;
        entry.thumbnail = photo.thumbnail;
        // addedToPool counts only the entries that AddPhotoToPool reports as added.
        if (editor::AddPhotoToPool(session, std::move(entry))) ++result.addedToPool;
      },
      progress);
  result.cancelled = applied < count;
  // Runs after a cancel too, so photos copied before it still appear.
  editor::RefreshPhotoPool(session);
  return result;
}

}  // namespace vtl::jobs
