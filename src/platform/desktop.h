#pragma once
// What the program asks of the user's desktop: a file manager showing a file,
// a program started beside it (a folder opener, a settings window). Every
// request goes through one Desktop, so tests can put a recorder in its place
// and no window ever opens from a test.
//
// With the environment variable VTL_DESKTOP_LOG set to a file, the program's
// desktop starts nothing: it appends each request to that file as one line
// (fields separated by tabs) and says it was done. Whole-process tests use it.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vtl::platform {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // org.freedesktop.FileManager1.ShowItems on the session bus with these
  // file URIs; true when a file manager answered.
  virtual bool showItems(const QStringList& uris) = 0;
  // The full path of a program found on PATH; "" when there is none.
  virtual QString findProgram(const QString& name) = 0;
  // Starts `program` with an argument list (never through a shell), not
  // waiting for it; true when it started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
  // Shows a web page in the user's own browser; true when one was asked to.
  virtual bool openUrl(const QUrl& url) = 0;
};

// The desktop of the program: the one set with setDesktop, else the logging
// one when VTL_DESKTOP_LOG is set, else the real one.
Desktop& desktop();
// Puts `d` in place (null: back to the program's own). Not thread-safe: set
// it before jobs run.
void setDesktop(Desktop* d);

}  // namespace vtl::platform
