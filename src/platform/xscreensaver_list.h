#pragma once
// Putting a screensaver program into XScreenSaver's list of programs: the
// "programs:" resource of the user's ~/.xscreensaver, a value that runs over
// lines joined by a backslash at each line's end, one entry per line ending
// in "\n". One entry line is added; every other line and byte of the file
// stays as the user (or XScreenSaver) wrote it.
#include <QByteArray>
#include <QString>

namespace vtl::platform {

enum class ProgramListEdit {
  Added,
  AlreadyListed,  // a line of the list names `program` already
  NoProgramList,  // the text has no "programs:" resource (the built-in list is in use)
};

// The entry line for `program` shown as `name`: the name in double quotes,
// then the program's path in single quotes (the list's commands are run by a
// shell). Empty when the path cannot be quoted safely for both the resource
// file and the shell (it holds a quote, a backslash or a control character).
QByteArray XScreenSaverEntry(const QString& name, const QString& program);

// Adds `entry` as the first entry of the "programs:" resource of `text`
// unless a line of that resource already holds `program`'s path.
ProgramListEdit AddXScreenSaverProgram(QByteArray& text, const QByteArray& entry,
                                       const QString& program);

// The user's XScreenSaver settings file: the home folder's ".xscreensaver".
QString XScreenSaverUserFile();

enum class XScreenSaverListing {
  Added,
  AlreadyListed,
  NoUserFile,       // XScreenSaver has not been set up by this user; nothing is made
  NoProgramList,
  PathNotListable,  // see XScreenSaverEntry
  WriteFailed,
};

// Lists `program` as `name` in the user's file (AddXScreenSaverProgram),
// writing it atomically (through a link, to the file it names) with its
// permissions kept. `error` gets the write's reason on WriteFailed.
XScreenSaverListing ListInXScreenSaver(const QString& name, const QString& program,
                                       QString* error = nullptr);

}  // namespace vtl::platform
