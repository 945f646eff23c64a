#pragma once
// Starting a program that ships beside this one in the application folder
// (the updater at start-up, the sibling program after a confirmed exit): it
// runs on its own, without a window of ours, and is not waited for.
#include <QString>
#include <QStringList>

namespace vtl::platform {

// Starts the executable file `executable` with `arguments` (an argument list,
// never a shell), detached, its input and output on the null device and its
// own folder as working folder. False when the file is missing, is not an
// executable file, or would not start.
bool StartOutsideProgram(const QString& executable, const QStringList& arguments = {});

}  // namespace vtl::platform
