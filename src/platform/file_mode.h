#pragma once
// The permissions the system would give a new file or folder: what a file
// made under a temporary name (which gets owner-only permissions) is set to.
#include <sys/types.h>

namespace vtl::platform {

// The process's file mode creation mask, read without changing it (umask(2)
// would race with other threads).
mode_t processUmask();

inline mode_t newFileMode() { return static_cast<mode_t>(0666 & ~processUmask()); }
inline mode_t newFolderMode() { return static_cast<mode_t>(0777 & ~processUmask()); }

}  // namespace vtl::platform
