#pragma once
// Uploads of "ALBM" files, in chunks that may be resumed. The database row
// says how many bytes are safely stored; the part file may hold more after a
// crash and is cut back to that count before it is written again. A finished
// upload is checked (MD5, package layout, owner) and only then renamed to
// its final name and marked complete, in that order, so a complete row always
// has its whole file. Files live under DATA/uploads/<user folder>/.
#include "service/host_database.h"

#include <QFile>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <set>

namespace vtl::service {

struct UploadLimits {
  qint64 maxUploadBytes = qint64(2) << 30;
  qint64 chunkBytes = qint64(4) << 20;
  int maxUnfinished = 8;
};

// At the limit of unfinished uploads, the one left longest (and at least this
// long) makes room for a new one: failed attempts must not lock a user out.
inline constexpr qint64 kStaleUnfinishedSeconds = 24 * 3600;

struct UploadRecord {
  QString id;
  QString nameKey;
  QString fileName;
  QString md5;  // as declared at start, lower case
  qint64 size = 0;
  qint64 stored = 0;
  bool complete = false;
  // From the package's information, once complete.
  QString albumName;
  QString productId;
  int sizeClass = -1;
  int spreads = 0;
};

enum class StartResult { Started, TooLarge, TooManyUnfinished, Failed };
struct StartOutcome {
  StartResult result = StartResult::Failed;
  UploadRecord upload;
};

enum class ChunkResult { Stored, WrongOffset, PastSize, Busy, Cut, Failed };
struct ChunkOutcome {
  ChunkResult result = ChunkResult::Failed;
  qint64 offset = 0;  // the stored offset after the call
};

enum class FinishResult { Complete, Incomplete, Md5Mismatch, Damaged, Busy, Failed };
struct FinishOutcome {
  FinishResult result = FinishResult::Failed;
  QString md5;     // of the stored file, when it was worked out
  QString reason;  // why a package was refused
  qint64 offset = 0;
};

class UploadStore {
 public:
  UploadStore(HostDatabase& database, QString dataFolder, UploadLimits limits);

  const UploadLimits& limits() const { return limits_; }

  // After a crash: part files cut back to their stored offset, a file renamed
  // but not yet marked complete put back. Run before serving.
  bool recover(QString& error);

  // A new upload, or the unfinished one of the same user, MD5 and size
  // (resumed at its stored offset), or the completed one.
  StartOutcome start(const QString& nameKey, const QString& fileName, qint64 size, const QString& md5);

  // The user's upload; nothing for an unknown one or another user's.
  std::optional<UploadRecord> find(const QString& nameKey, const QString& id);
  // The user's completed upload with this MD5 (any letter case).
  std::optional<UploadRecord> findComplete(const QString& nameKey, const QString& md5);

  // Writes `length` bytes at `offset`: `receive` writes them into the file
  // (positioned at the offset) and returns true when all arrived. The stored
  // offset advances only after they reached the disk.
  ChunkOutcome writeChunk(const UploadRecord& upload, qint64 offset, qint64 length,
                          const std::function<bool(QFile&)>& receive);

  // Checks a fully stored upload and keeps it, or discards it.
  FinishOutcome finish(const UploadRecord& upload);

  QString completePath(const UploadRecord& upload) const;

  // The folder name of a user's files: derived from the name key, so that no
  // user name can reach outside the data folder.
  static QString userFolderName(const QString& nameKey);

 private:
  QString partPath(const UploadRecord& upload) const;
  QString userFolder(const QString& nameKey) const;
  std::optional<UploadRecord> load(const QString& id);
  bool setStored(const QString& id, qint64 stored);
  void discard(const UploadRecord& upload);
  // Removes the user's oldest unfinished upload idle for kStaleUnfinishedSeconds; false when none.
  bool dropStaleUnfinished(const QString& nameKey);

  // One request at a time per upload.
  bool tryLock(const QString& id);
  void unlock(const QString& id);
  class Lock;

  HostDatabase& database_;
  QString uploadsFolder_;
  UploadLimits limits_;
  std::mutex busyMutex_;
  std::set<QString> busy_;
};

}  // namespace vtl::service
