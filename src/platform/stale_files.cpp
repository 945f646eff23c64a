/*
 * Deletes what killed writers left behind: temporary files beside replaced documents in one
 * folder, and "tp" work files in the temp folder. A name carrying a process id is removed only
 * when the file is over kStaleAfterSeconds old and that process no longer exists; the earlier
 * writer's names carry no id, so age alone decides for them. Symbolic links are skipped in both
 * sweeps, and a file that cannot be removed is left out of the returned list.
 */
#include "platform/stale_files.h"

#include "platform/atomic_file.h"
#include "platform/temp_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <signal.h>

#include <cerrno>

namespace vtl::platform {
namespace {

bool olderThanAMinute(const QFileInfo& entry) {
  // Strictly more than 60 seconds since the last change: a file exactly a minute old is kept.
  return entry.lastModified().secsTo(QDateTime::currentDateTime()) > kStaleAfterSeconds;
}

// "3.pag.AbC123": the temporary name an earlier version's writer gave a
// document of the album (album file, page file, stored photo) it replaced.
bool isEarlierWriterTempName(const QString& name) {
  static const QRegularExpression pattern(
      QStringLiteral("^.+\\.(alb|pag|jpg|jpeg)\\.[A-Za-z0-9]{6}$"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern.match(name).hasMatch();
}

}  // namespace

bool processIsGone(qint64 pid) {
  // kill with a zero or negative id would address process groups, so such ids count as gone.
  if (pid <= 0) return true;
  // Signal 0 only checks for the process; EPERM (it exists under another user) counts as running,
  // only ESRCH as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool isStale(const QFileInfo& entry, qint64 pid) {
  return olderThanAMinute(entry) && processIsGone(pid);
}

QStringList RemoveStaleWriterFiles(const QString& folder) {
  QStringList removed;
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (file.isSymLink()) continue;
    qint64 pid = 0;
    const QString name = file.fileName();
    // A current writer name needs both age and a dead process; an earlier writer name is judged on
    // age alone; anything else stays.
    const bool stale = isWriterTempName(name, &pid) ? isStale(file, pid)
                       : isEarlierWriterTempName(name) ? olderThanAMinute(file)
                                                       : false;
    if (stale && QFile::remove(file.filePath())) removed << name;
  }
  return removed;
}

QStringList RemoveStaleWorkFiles() {
  // The name filter of the listing only preselects; this pattern pins the exact shape and captures
  // the id, whose ten digits always fit a qint64.
  static const QRegularExpression pattern(QStringLiteral("^tp(\\d{1,10})_[A-Za-z0-9]{6}\\.tmp$"));
  QStringList removed;
  const QDir dir(tempFolder());
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("tp*.tmp")}, QDir::Files)) {
    const QRegularExpressionMatch match = pattern.match(file.fileName());
    if (!match.hasMatch() || file.isSymLink()) continue;
    if (isStale(file, match.captured(1).toLongLong()) && QFile::remove(file.filePath())) {
      removed << file.fileName();
    }
  }
  return removed;
}

}  // namespace vtl::platform
