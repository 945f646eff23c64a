#pragma once
// The desktop program keeps parts a session may never use (the web windows,
// the photo effects' pixel work) in modules beside it, loaded on first use.
// The program exports its own symbols to them.
#include <QFunctionPointer>
#include <QString>

namespace vtl::platform {

// The function `entryName` of the module `fileName` in the program's own
// folder, loaded for the rest of the process. Null when the module cannot be
// loaded or lacks the entry; the reason then goes to standard error, after
// `what` ("photo effects unavailable").
QFunctionPointer ResolveProgramModuleEntry(const QString& fileName, const char* entryName, const char* what);

}  // namespace vtl::platform
