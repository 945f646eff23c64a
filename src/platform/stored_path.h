#pragma once
// Documents store Windows-style paths ("page\3.pag", "Data\Album"). They stay
// so inside files; this is the one place where such a path becomes a native
// one and back, and where the install tree is searched without regard to case.
#include <QString>

namespace vtl::platform {

// "page\3.pag" -> "page/3.pag". Absolute native paths pass through unchanged.
QString nativeFromStored(const QString& stored);
// "page/3.pag" -> "page\3.pag".
QString storedFromNative(const QString& native);

// Joins a native base folder and a stored relative path, then resolves every
// component that exists under another letter case ("data\album" finds
// "Data/Album"). Components that exist nowhere are kept as written, so the
// result is also the right path to create.
QString resolveInFolder(const QString& baseFolder, const QString& storedRelative);

// Resolves an absolute path (either separator) component by component without
// regard to case, below `root` only; returns the input unchanged when it does
// not lie below root.
QString resolveCaseInsensitive(const QString& root, const QString& path);

// True when `name` is a plain file name: not blank, no separator of either
// kind, not "." and holding no "..", no drive ("C:") and no control characters. Names that
// come from packages, downloads or URLs must pass this before they touch a path.
bool isPlainFileName(const QString& name);

}  // namespace vtl::platform
