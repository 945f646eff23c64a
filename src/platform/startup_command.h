#pragma once
// The desktop program's command line. Launchers, the web site and the file
// manager hand the program one request: the whole command tail is that one
// string (an unquoted package path with blanks still arrives whole). Our own
// options count only as the first words and are taken off first. A plain
// album file path (what a file manager passes for a double-clicked ".alb") is
// an open request, as "open//" + the path is.
#include <QString>
#include <QStringList>

namespace vtl::platform {

// Request codes carried between two instances of the program.
inline constexpr int kDownloadRequestCode = 15;  // a "vtl://" command, prefix included
inline constexpr int kUploadDoneCode = 17;       // full path of an uploaded file
inline constexpr int kCloseRequestCode = 18;     // close the running instance (no text)
inline constexpr int kOpenAlbumRequestCode = 19; // an "open//" command, prefix included

// The longest text (in the code page, without its terminating zero) that one
// instance hands to another.
inline constexpr int kMaxForwardedBytes = 1023;

inline constexpr char kUrlPrefix[] = "vtl://";
inline constexpr char kOpenPrefix[] = "open//";
inline constexpr int kPrefixLength = 6;

enum class StartupAction {
  // Our own options.
  ShowHelp,     // --help
  ShowVersion,  // --version
  UsageError,   // an option without its argument, or words after --preview ALBUM
  Preview,      // --preview ALBUM.alb: the read-only preview, text = album file
  // First instance.
  ShowMain,        // empty command: the main window (product window when no album is open)
  Download,        // text = the command after "vtl://"
  OpenAlbum,       // text = the command after "open//", or an album file's absolute path
  InstallPackage,  // text = the whole command (first and second instance)
  // Second instance.
  // Hand `code` with `text` to the running instance: the whole command of a
  // request; "open//" + the absolute path for an album file; "open//" alone
  // (the front, nothing to open) for an empty command.
  Forward,
  NotForwarded,  // a download or open request too long to hand over: end without it
};

struct StartupRequest {
  StartupAction action = StartupAction::ShowMain;
  QString text;
  int code = 0;             // Forward: kDownloadRequestCode or kOpenAlbumRequestCode
  bool registerDesktop = true;  // false with --no-register
  QString command;          // the command as one string, after our options
};

// The command tail as one string: `words` (the arguments after the program
// name) joined with single blanks. A "file://" URL of a local file, which some
// file managers pass for a double-clicked package, becomes its path.
QString commandOfWords(const QStringList& words);

// True when `command` is longer than the prefix and begins with it in any
// letter case ("VTL://x" is a download request; "vtl://" alone is not).
bool hasRequestPrefix(const QString& command, const char* prefix);

// True when `command` names an album file: it ends in ".alb" in any letter
// case and is not a folder. Whether the file is there is the open's to say.
bool isAlbumFileCommand(const QString& command);

// What a first (`firstInstance`) or later instance does with its arguments.
StartupRequest ParseStartup(const QStringList& words, bool firstInstance);

// The text of the --help option.
QString startupUsage();

}  // namespace vtl::platform
