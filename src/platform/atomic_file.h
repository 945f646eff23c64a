#pragma once
// Writers never leave a half-written document behind, nor an empty one after
// a full disk or a crash: every file of the program is written to a temporary
// file in the target's folder, flushed, synced to the disk and closed, each
// step checked, then renamed over the target, and the folder is synced. Any
// failure removes the temporary file and leaves the target as it was.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

namespace vtl::platform {

// Runs `write` on a temporary file beside `target` and, when it returns true
// and every byte reached the disk, renames it over `target`. The target's
// folder must exist. `expectedSize`, when known (>= 0), is reserved on the
// disk before anything is written, so a full disk is found before the first
// byte. Returns false (target untouched, no temporary file left) on any
// failure; lastWriteError() then says why.
bool replaceFileAtomically(const QString& target, const std::function<bool(QIODevice&)>& write,
                           qint64 expectedSize = -1);

// Writes `bytes` as the whole content of `target`, atomically.
bool writeFileAtomically(const QString& target, const QByteArray& bytes);

// Why the last failed write of this thread failed (the system's text), for
// messages and logs; empty after a successful one.
QString lastWriteError();

// Syncs a folder, so that a rename in it survives a power cut. 0, or the
// system's error number; a file system that cannot sync folders counts as done.
int syncFolder(const QString& folder);

// Reads a whole file; nothing when it cannot be opened.
std::optional<QByteArray> readWholeFile(const QString& path);

// The temporary files of the writer are named ".vtl" + process id + "~" + six
// letters or digits + ".tmp": a fixed length whatever the target's name, so
// that a target whose name fits the file system can always be written. True
// when `fileName` is such a name; `pid` receives the writer's process id.
bool isWriterTempName(const QString& fileName, qint64* pid = nullptr);

}  // namespace vtl::platform
