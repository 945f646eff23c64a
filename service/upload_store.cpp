/*
 * Keeps resumable uploads as one row each in the uploads table plus one file each in a hashed
 * per-user folder. The file is named <id>.part while bytes arrive and <id>.albm once complete.
 * start creates or reuses a row. writeChunk appends at exactly the stored offset and moves the
 * row's stored count only after the bytes are on disk. finish checks the MD5 and the package
 * contents, renames the file and marks the row complete. writeChunk, finish and stale removal each
 * hold a per-id lock held in memory, and recover brings file lengths and stored counts back into
 * agreement after a restart.
 */
#include "service/upload_store.h"

#include "album/upload_package.h"
#include "platform/atomic_file.h"
#include "service/secret_token.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <unistd.h>

namespace vtl::service {
namespace {

// This is the column order that fromRow reads by index, so the two must change together.
constexpr char kColumns[] =
    "id, name_key, file_name, md5, size, stored, state, album_name, product_id, size_class, spreads";

UploadRecord fromRow(const QSqlQuery& q) {
  UploadRecord u;
  u.id = q.value(0).toString();
  u.nameKey = q.value(1).toString();
  u.fileName = q.value(2).toString();
  u.md5 = q.value(3).toString();
  u.size = q.value(4).toLongLong();
  u.stored = q.value(5).toLongLong();
  // Any state other than 'complete' reads as still receiving.
  u.complete = q.value(6).toString() == QLatin1String("complete");
  u.albumName = q.value(7).toString();
  u.productId = q.value(8).toString();
  u.sizeClass = q.value(9).toInt();
  u.spreads = q.value(10).toInt();
  return u;
}

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// Flushes Qt's buffer and the system's to the disk.
bool syncFile(QFile& file) { return file.flush() && ::fsync(file.handle()) == 0; }

// The MD5 of the first `length` bytes, or "" when they cannot all be read.
QString md5Of(QFile& file, qint64 length) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  if (!file.seek(0)) return {};
  QByteArray buffer;
  qint64 left = length;
  while (left > 0) {
    // Reads at most 1 MiB at a time; for 2.5 MiB that is 1 MiB, 1 MiB, then 0.5 MiB. An empty read
    // before the count is reached means the file is short, and the result is "".
    buffer = file.read(std::min<qint64>(left, 1 << 20));
    if (buffer.isEmpty()) return {};
    hash.addData(buffer);
    left -= buffer.size();
  }
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

// Holds an upload id in busy_ for the lifetime of the Lock, without waiting. When another holder
// already has the id, held() is false and the caller answers Busy instead of blocking.
class UploadStore::Lock {
 public:
  Lock(UploadStore& store, const QString& id) : store_(store), id_(id), held_(store.tryLock(id)) {}
  ~Lock() {
    if (held_) store_.unlock(id_);
  }
  bool held() const { return held_; }

 private:
  UploadStore& store_;
  QString id_;
  bool held_;
};

UploadStore::UploadStore(HostDatabase& database, QString dataFolder, UploadLimits limits)
    : database_(database), uploadsFolder_(QDir(dataFolder).filePath(QStringLiteral("uploads"))), limits_(limits) {}

// The folder name is the first 32 hex digits of the name key's SHA-256, so the path never holds
// the name key's own characters.
QString UploadStore::userFolderName(const QString& nameKey) { return Sha256Hex(nameKey).left(32); }

QString UploadStore::userFolder(const QString& nameKey) const {
  return QDir(uploadsFolder_).filePath(userFolderName(nameKey));
}

QString UploadStore::partPath(const UploadRecord& upload) const {
  return userFolder(upload.nameKey) + QLatin1Char('/') + upload.id + QStringLiteral(".part");
}

QString UploadStore::completePath(const UploadRecord& upload) const {
  return userFolder(upload.nameKey) + QLatin1Char('/') + upload.id + QStringLiteral(".albm");
}

bool UploadStore::tryLock(const QString& id) {
  std::lock_guard lock(busyMutex_);
  // insert returns false when the id is already in busy_, and that alone decides whether the lock
  // is taken.
  return busy_.insert(id).second;
}

void UploadStore::unlock(const QString& id) {
  std::lock_guard lock(busyMutex_);
  busy_.erase(id);
}

std::optional<UploadRecord> UploadStore::load(const QString& id) {
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("SELECT %1 FROM uploads WHERE id = ?").arg(QLatin1String(kColumns)));
  q.addBindValue(id);
  if (!q.exec() || !q.next()) return std::nullopt;
  return fromRow(q);
}

std::optional<UploadRecord> UploadStore::find(const QString& nameKey, const QString& id) {
  std::optional<UploadRecord> upload = load(id);
  // An upload that belongs to another user is treated as not found.
  if (!upload || upload->nameKey != nameKey) return std::nullopt;
  return upload;
}

std::optional<UploadRecord> UploadStore::findComplete(const QString& nameKey, const QString& md5) {
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("SELECT %1 FROM uploads WHERE name_key = ? AND md5 = ? AND state = 'complete'")
                .arg(QLatin1String(kColumns)));
  q.addBindValue(nameKey);
  q.addBindValue(md5.toLower());
  if (!q.exec() || !q.next()) return std::nullopt;
  return fromRow(q);
}

bool UploadStore::setStored(const QString& id, qint64 stored) {
  QSqlQuery q(database_.connection());
  // Only rows still receiving change, so a completed upload's stored count stays fixed. The result
  // is false when no row matched.
  q.prepare(QStringLiteral("UPDATE uploads SET stored = ?, updated_at = ? WHERE id = ? AND state = 'receiving'"));
  q.addBindValue(stored);
  q.addBindValue(now());
  q.addBindValue(id);
  return q.exec() && q.numRowsAffected() == 1;
}

bool UploadStore::recover(QString& error) {
  if (!QDir().mkpath(uploadsFolder_)) {
    error = QStringLiteral("cannot create the uploads folder ") + uploadsFolder_;
    return false;
  }
  QSqlQuery q(database_.connection());
  if (!q.exec(QStringLiteral("SELECT %1 FROM uploads WHERE state = 'receiving'").arg(QLatin1String(kColumns)))) {
    error = QStringLiteral("cannot read the uploads");
    return false;
  }
  while (q.next()) {
    const UploadRecord u = fromRow(q);
    const QString part = partPath(u);
    const QString kept = completePath(u);
    QDir().mkpath(userFolder(u.nameKey));
    // Renamed, but the host stopped before the row said complete: check again at finish.
    if (QFileInfo::exists(kept)) {
      // When both files exist, the .part is kept and the .albm dropped. When only the .albm
      // exists, it is renamed back so that finish checks it again.
      if (QFileInfo::exists(part)) {
        QFile::remove(kept);
      } else {
        QFile::rename(kept, part);
      }
    }
    QFile file(part);
    // ReadWrite creates a missing part file. Such a file has size 0, so the branch below sets the
    // row's stored count back to 0.
    if (!file.open(QIODevice::ReadWrite)) {
      error = QStringLiteral("cannot open ") + part;
      return false;
    }
    // Bytes past stored come from a chunk that was never recorded. Cutting them keeps the file
    // length equal to stored.
    if (file.size() > u.stored) {
      file.resize(u.stored);
      syncFile(file);
    } else if (file.size() < u.stored) {
      // Bytes the row counts are missing (the disk lost them): resume from what is there.
      setStored(u.id, file.size());
    }
  }
  return true;
}

StartOutcome UploadStore::start(const QString& nameKey, const QString& fileName, qint64 size, const QString& md5) {
  StartOutcome out;
  if (size > limits_.maxUploadBytes) {
    out.result = StartResult::TooLarge;
    return out;
  }
  QSqlDatabase db = database_.connection();
  // Matches on user, MD5 and size in any state, so an already completed upload with the same
  // content is returned as it is.
  const auto existing = [&]() -> std::optional<UploadRecord> {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM uploads WHERE name_key = ? AND md5 = ? AND size = ?")
                  .arg(QLatin1String(kColumns)));
    q.addBindValue(nameKey);
    q.addBindValue(md5);
    q.addBindValue(size);
    if (!q.exec() || !q.next()) return std::nullopt;
    return fromRow(q);
  };
  if (auto found = existing()) {
    out.result = StartResult::Started;
    out.upload = *found;
    return out;
  }
  QSqlQuery count(db);
  count.prepare(QStringLiteral("SELECT COUNT(*) FROM uploads WHERE name_key = ? AND state = 'receiving'"));
  count.addBindValue(nameKey);
  if (!count.exec() || !count.next()) return out;
  // At the limit, one stale unfinished upload of this user is dropped to make room; if none can be
  // dropped, the start is refused. Example: the limit is 3 and there are three receiving rows, one
  // untouched for longer than kStaleUnfinishedSeconds; that one is deleted and the new upload goes
  // ahead.
  if (count.value(0).toInt() >= limits_.maxUnfinished && !dropStaleUnfinished(nameKey)) {
    out.result = StartResult::TooManyUnfinished;
    return out;
  }
  UploadRecord u;
  u.id = NewSecretHex(16);
  u.nameKey = nameKey;
  u.fileName = fileName;
  u.md5 = md5;
  u.size = size;
  if (!QDir().mkpath(userFolder(nameKey))) return out;
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral(
      "INSERT INTO uploads (id, name_key, file_name, md5, size, stored, state, updated_at)"
      " VALUES (?, ?, ?, ?, ?, 0, 'receiving', ?)"));
  insert.addBindValue(u.id);
  insert.addBindValue(nameKey);
  insert.addBindValue(fileName);
  insert.addBindValue(md5);
  insert.addBindValue(size);
  insert.addBindValue(now());
  if (!insert.exec()) {
    // The same upload started at the same moment by another request.
    if (auto found = existing()) {
      out.result = StartResult::Started;
      out.upload = *found;
    }
    return out;
  }
  QFile part(partPath(u));
  // Truncate creates an empty part file to match the row's stored count of 0.
  if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return out;
  out.result = StartResult::Started;
  out.upload = u;
  return out;
}

ChunkOutcome UploadStore::writeChunk(const UploadRecord& upload, qint64 offset, qint64 length,
                                     const std::function<bool(QFile&)>& receive) {
  ChunkOutcome out;
  // Set before locking, so a Busy answer still reports the offset the caller already had.
  out.offset = upload.stored;
  Lock lock(*this, upload.id);
  if (!lock.held()) {
    out.result = ChunkResult::Busy;
    return out;
  }
  // The row is read again under the lock, because the caller's copy may be stale if another
  // request stored a chunk in the meantime.
  const std::optional<UploadRecord> current = load(upload.id);
  if (!current) return out;
  out.offset = current->stored;
  // Example: stored is 1000 and size is 5000. Offset 1000 with length 2000 goes ahead and ends
  // with stored at 3000. Offset 900 gives WrongOffset with 1000. Offset 1000 with length 4500
  // gives PastSize.
  if (current->complete || offset != current->stored) {
    out.result = ChunkResult::WrongOffset;
    return out;
  }
  if (length < 0 || offset + length > current->size) {
    out.result = ChunkResult::PastSize;
    return out;
  }
  QFile file(partPath(*current));
  // Unbuffered: the bytes go to the file as they arrive, never gathered in memory.
  // Whatever lies past the stored offset is from a request that did not finish.
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.resize(current->stored) || !file.seek(current->stored)) return out;
  const bool arrived = receive(file);
  // The file position must have moved by exactly length; in any other case the file is cut back to
  // the stored offset.
  if (!arrived || file.pos() != current->stored + length) {
    file.resize(current->stored);
    out.result = ChunkResult::Cut;
    return out;
  }
  // syncFile waits for the disk through fsync, so the row moves only for bytes that are already
  // stored. If either step fails, the new bytes are cut off so the file and the row still agree.
  if (!syncFile(file) || !setStored(current->id, current->stored + length)) {
    file.resize(current->stored);
    return out;
  }
  out.result = ChunkResult::Stored;
  out.offset = current->stored + length;
  return out;
}

bool UploadStore::dropStaleUnfinished(const QString& nameKey) {
  QSqlDatabase db = database_.connection();
  QSqlQuery q(db);
  // Takes the oldest first, with ties broken by id, and only rows not updated for
  // kStaleUnfinishedSeconds.
  q.prepare(QStringLiteral("SELECT %1 FROM uploads WHERE name_key = ? AND state = 'receiving' AND updated_at < ?"
                           " ORDER BY updated_at, id")
                .arg(QLatin1String(kColumns)));
  q.addBindValue(nameKey);
  q.addBindValue(now() - kStaleUnfinishedSeconds);
  if (!q.exec()) return false;
  while (q.next()) {
    const UploadRecord stale = fromRow(q);
    Lock lock(*this, stale.id);
    // An upload that another request is writing or finishing right now is skipped, not waited for.
    if (!lock.held()) continue;
    QSqlQuery drop(db);
    drop.prepare(QStringLiteral("DELETE FROM uploads WHERE id = ? AND state = 'receiving'"));
    drop.addBindValue(stale.id);
    if (!drop.exec() || drop.numRowsAffected() != 1) continue;
    // The row is gone first: a part file without a row is only unused.
    QFile::remove(partPath(stale));
    // At most one upload is dropped per call.
    return true;
  }
  return false;
}

// Empties the part file and resets stored to 0 while keeping the row, so the client uploads again
// from the start.
void UploadStore::discard(const UploadRecord& upload) {
  QFile file(partPath(upload));
  if (file.open(QIODevice::ReadWrite)) {
    file.resize(0);
    syncFile(file);
  }
  setStored(upload.id, 0);
}

FinishOutcome UploadStore::finish(const UploadRecord& upload) {
  FinishOutcome out;
  Lock lock(*this, upload.id);
  if (!lock.held()) {
    out.result = FinishResult::Busy;
    return out;
  }
  const std::optional<UploadRecord> current = load(upload.id);
  if (!current) return out;
  out.offset = current->stored;
  // A repeated finish of a completed upload gives Complete with the declared MD5 and leaves the
  // files alone.
  if (current->complete) {
    out.result = FinishResult::Complete;
    out.md5 = current->md5;
    return out;
  }
  if (current->stored != current->size) {
    out.result = FinishResult::Incomplete;
    return out;
  }
  const QString part = partPath(*current);
  {
    QFile file(part);
    if (!file.open(QIODevice::ReadWrite) || file.size() < current->size) return out;
    // Bytes past the declared size are cut before hashing.
    if (file.size() > current->size) file.resize(current->size);
    out.md5 = md5Of(file, current->size);
    if (out.md5.isEmpty()) return out;
    // A mismatch empties the upload, and the client must send all of it again.
    if (out.md5 != current->md5) {
      file.close();
      discard(*current);
      out.result = FinishResult::Md5Mismatch;
      out.offset = 0;
      return out;
    }
    // Rewound after hashing so that the package reader starts at byte 0.
    file.seek(0);
    QString error;
    const auto index = album::ReadUploadPackage(file, &error);
    const auto info = index ? album::ParseUploadInfo(index->info) : std::nullopt;
    // Checked in order: the package must read, its information must parse, the package's user
    // (trimmed and case-folded) must equal the uploader's name key, and its stated spread count
    // must match the package's own. The first failure gives the reason.
    if (!index) {
      out.reason = error;
    } else if (!info) {
      out.reason = QStringLiteral("the information does not parse");
    } else if (info->user.trimmed().toCaseFolded() != current->nameKey) {
      out.reason = QStringLiteral("the album belongs to another user");
    } else if (info->spreads != index->spreadCount) {
      out.reason = QStringLiteral("the information names another spread count");
    }
    if (!out.reason.isEmpty()) {
      file.close();
      discard(*current);
      out.result = FinishResult::Damaged;
      out.offset = 0;
      return out;
    }
    // The checked bytes are synced before the rename, and the folder is synced after it, so the
    // rename itself is stored too. A nonzero result from syncFolder counts as failure.
    if (!syncFile(file)) return out;
    file.close();
    const QString kept = completePath(*current);
    QFile::remove(kept);
    if (!QFile::rename(part, kept) || platform::syncFolder(QFileInfo(kept).absolutePath()) != 0) return out;
    QSqlQuery q(database_.connection());
    q.prepare(QStringLiteral(
        "UPDATE uploads SET state = 'complete', album_name = ?, product_id = ?, size_class = ?, spreads = ?,"
        " updated_at = ? WHERE id = ? AND state = 'receiving'"));
    // The stored album name and product id are clipped to 255 and 32 characters.
    q.addBindValue(info->name.left(255));
    q.addBindValue(info->productId.left(32));
    q.addBindValue(info->size);
    q.addBindValue(info->spreads);
    q.addBindValue(now());
    q.addBindValue(current->id);
    if (!q.exec() || q.numRowsAffected() != 1) {
      // When the row did not change, the file is renamed back to .part so that the file name and
      // the row's state agree.
      QFile::rename(kept, part);
      return out;
    }
  }
  // out.md5 holds the hash computed above, which has been checked to equal the declared one.
  out.result = FinishResult::Complete;
  return out;
}

}  // namespace vtl::service
