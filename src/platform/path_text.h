#pragma once
// The small path and text helpers the whole program shares. Paths may use
// either separator: documents store "\" and the system uses "/", so both count
// as a separator here and the input's own separators are kept in the result.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vtl::platform {

// The text without the blanks (spaces only) at its ends: tabs and line breaks
// are part of the text.
QString TrimBlanks(const QString& text);
// The path trimmed of blanks, then without one trailing separator; a path that
// does not end in a separator (after trimming) comes back untrimmed.
QString TrimTrailingBackslash(const QString& path);
// The part after the last separator (after TrimTrailingBackslash).
QString FileNameOfPath(const QString& path);
// FileNameOfPath up to its first ".".
QString BaseNameOfPath(const QString& path);
// The path without its last component, without a trailing separator.
QString ParentOfPath(const QString& path);

// The folders EnsureFolderPath walks, in order, each a prefix of `path`. A UNC
// path ("\\server\share\...") starts below its share; an absolute path keeps
// its root.
QStringList FolderPrefixesOfPath(const QString& path);
// Creates every missing folder along the path; true when the folder exists
// afterwards. Creation errors end the walk without a message.
bool EnsureFolderPath(const QString& path);

// "1023 B", "1.0 KB", "1.00 MB" (halves rounded away from zero).
QString FormatByteSize(std::int64_t bytes);
// BaseNameOfPath, without a leading 32-character identifier and its "_".
QString DisplayNameOfId(const QString& path);
// A colour number (red + 256 x green + 65536 x blue) as "R,G,B".
QString ColorToRgbText(std::int64_t colour);

struct InputState {
  int shift = 0;   // 1 SHIFT, 2 CTRL, 4 ALT, added
  int button = 0;  // 1 LEFT, 2 RIGHT, 4 MIDDLE; 0 none
};
// From a text naming keys and buttons, e.g. "CTRL+LEFT".
InputState ParseInputState(const QString& text);

}  // namespace vtl::platform
