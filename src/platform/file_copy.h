#pragma once
// Copying files into exports through the durable writer: a copy is whole or
// absent, never cut short, and a failed copy leaves the old target as it was.
#include <QString>

namespace vtl::platform {

// Copies `source` over `target` (its folder must exist), atomically. A
// source with an execute bit gives an executable copy (as the umask allows).
// False when the source cannot be read or the target not written; `error`
// then says why in one line.
bool copyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);

// Copies every file of the folder `source` and its sub-folders into `target`
// (created as needed), each through copyFileAtomically; links are not
// followed. Files of `target` that `source` lacks stay. False at the first
// failure, with `error` set.
bool copyFolderFiles(const QString& source, const QString& target, QString* error = nullptr);

}  // namespace vtl::platform
