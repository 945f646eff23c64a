#pragma once
// The "vtl://" URL scheme and the ".alb" (album) and ".TPK" (template
// package) file types start the program: a desktop entry, a shared-mime-info
// package and the icon in the user's data folder, rewritten at each start of
// a first instance so that a moved or updated program stays the one that is
// started.
#include <QString>
#include <QStringList>

namespace vtl::platform {

inline constexpr char kDesktopEntryName[] = "folimora.desktop";
inline constexpr char kPackageMimeType[] = "application/x-vtl-template-package";
inline constexpr char kAlbumMimeType[] = "application/x-vtl-album";
inline constexpr char kUrlSchemeMimeType[] = "x-scheme-handler/vtl";
inline constexpr char kIconName[] = "folimora";

// $XDG_DATA_HOME, else ~/.local/share.
QString xdgDataHome();

// One argument of a desktop entry's Exec key: quoted and escaped as desktop
// entries require (a path with blanks, quotes, "$" or "%" stays one argument),
// then escaped as the entry's string value. Empty for a text that an Exec key
// cannot carry (a line break or another control character).
QString desktopExecArgument(const QString& argument);

// The texts written, for tests and for a look.
QByteArray desktopEntryText(const QString& executable);
QByteArray mimePackageText();

struct DesktopRegistrationResult {
  bool ok = false;           // every file is in place
  bool changed = false;      // at least one file was (re)written
  QStringList written;       // files written this time
  QStringList toolsStarted;  // cache tools started
  QString error;             // why not ok
};

// Writes the desktop entry (Exec = `executable`), the mime package and the
// icon below `dataHome`, each only when its content differs, each atomically;
// when something changed and `runTools`, starts update-desktop-database and
// update-mime-database (when they are on PATH, not waited for). A failure is
// reported in the result; the program goes on without the associations.
DesktopRegistrationResult RegisterDesktopIntegration(const QString& executable,
                                                     const QString& dataHome = xdgDataHome(),
                                                     bool runTools = true);

}  // namespace vtl::platform
