#pragma once
// What the program leaves behind only when it is killed mid-way: temporary
// files of the writer beside the files it replaces, "tp" work files in the
// temp folder, and the folders of an album being replaced. Each name carries
// the id of the process that made it; such a file is stale when that process
// is gone and the file is older than a minute (a process id can be reused).
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace vtl::platform {

inline constexpr int kStaleAfterSeconds = 60;

// True when no process with this id runs.
bool processIsGone(qint64 pid);

// True when `entry` was made by process `pid`, which is gone, over a minute ago.
bool isStale(const QFileInfo& entry, qint64 pid);

// Removes the stale temporary files of the writer in `folder` (not in its
// sub-folders), and those an earlier version's writer left ("3.pag.AbC123"
// beside "3.pag"). Returns the names removed.
QStringList RemoveStaleWriterFiles(const QString& folder);

// Removes the stale "tp" work files of the temp folder. Returns their names.
QStringList RemoveStaleWorkFiles();

}  // namespace vtl::platform
