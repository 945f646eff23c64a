#pragma once
// Whether files can be written into a folder, asked before an export starts
// so that the user hears of it in one line instead of after half the work.
#include <QString>

namespace vtl::platform {

// True when `folder` is a folder this process may create files in, or does
// not exist yet and its nearest existing parent is such a folder. A file in
// the way gives false.
bool canWriteInto(const QString& folder);

}  // namespace vtl::platform
