/*
 * Registers the program with the freedesktop desktop. It builds a desktop entry whose Exec line
 * points at the given executable, a shared-mime-info package and the bundled icon, and writes each
 * below the data folder through putFile. putFile skips unchanged content and writes atomically.
 * RegisterDesktopIntegration gathers every write into one result and, only when something changed,
 * starts the desktop and mime cache tools without waiting for them.
 */
#include "platform/desktop_registration.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace vtl::platform {
namespace {

constexpr char kIconResource[] = ":/folimora/icons/folimora.svg";

// Returns empty when the resource cannot be opened, which the caller reports as a missing icon.
QByteArray iconBytes() {
  QFile file(QString::fromLatin1(kIconResource));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Writes `bytes` to `path` unless it already holds them.
bool putFile(const QString& path, const QByteArray& bytes, DesktopRegistrationResult& result) {
  // An identical file counts as success without being touched, so result.changed reflects only
  // real writes.
  if (const auto old = readWholeFile(path); old && *old == bytes) return true;
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    result.error = folder + QStringLiteral(": cannot create the folder");
    return false;
  }
  if (!writeFileAtomically(path, bytes)) {
    result.error = path + QStringLiteral(": ") + lastWriteError();
    return false;
  }
  result.written << path;
  result.changed = true;
  return true;
}

// A tool absent from PATH is skipped silently. One that starts is recorded and never waited for.
void startTool(const QString& name, const QString& folder, DesktopRegistrationResult& result) {
  const QString program = QStandardPaths::findExecutable(name);
  if (program.isEmpty()) return;
  if (QProcess::startDetached(program, {folder})) result.toolsStarted << name;
}

}  // namespace

QString xdgDataHome() {
  const QString home = qEnvironmentVariable("XDG_DATA_HOME");
  // Only an absolute path counts; a relative one is to be ignored.
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) return home;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QString desktopExecArgument(const QString& argument) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : argument) {
    // Any control character makes the argument unusable, which is signalled by an empty return.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
    if (c == QLatin1Char('%')) quoted += QLatin1Char('%');  // not a field code
  }
  quoted += QLatin1Char('"');
  // The key's value is a string: its own escape of the backslash comes on top.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return quoted;
}

QByteArray desktopEntryText(const QString& executable) {
  const QString exec = desktopExecArgument(executable);
  // No entry is produced for a path that the Exec key cannot carry.
  if (exec.isEmpty()) return {};
  QString text;
  text += QStringLiteral("[Desktop Entry]\n");
  text += QStringLiteral("Type=Application\n");
  text += QStringLiteral("Version=1.4\n");
  text += QStringLiteral("Name=Folimora\n");
  text += QStringLiteral("GenericName=Photo Book Designer\n");
  text += QStringLiteral("Comment=Design photo books and order them from the photo service\n");
  // %u: one URL ("vtl://...") or one album or package file, as the single
  // command (a file manager passes a file's path or its "file://" URL).
  text += QStringLiteral("Exec=") + exec + QStringLiteral(" %u\n");
  text += QStringLiteral("Icon=") + QLatin1String(kIconName) + QLatin1Char('\n');
  text += QStringLiteral("Terminal=false\n");
  text += QStringLiteral("StartupNotify=true\n");
  text += QStringLiteral("Categories=Graphics;Photography;\n");
  text += QStringLiteral("MimeType=") + QLatin1String(kUrlSchemeMimeType) + QLatin1Char(';') +
          QLatin1String(kAlbumMimeType) + QLatin1Char(';') + QLatin1String(kPackageMimeType) +
          QStringLiteral(";\n");
  return text.toUtf8();
}

QByteArray mimePackageText() {
  // Globs without case-sensitive="true" match in any letter case: "*.tpk"
  // covers "x.TPK", "x.Tpk" and the rest.
  return QByteArray(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-vtl-album\">\n"
      "    <comment>Folimora photo book</comment>\n"
      "    <comment xml:lang=\"zh_CN\">沐朗乐相册书</comment>\n"
      "    <icon name=\"folimora\"/>\n"
      "    <glob pattern=\"*.alb\"/>\n"
      "  </mime-type>\n"
      "  <mime-type type=\"application/x-vtl-template-package\">\n"
      "    <comment>Folimora template package</comment>\n"
      "    <icon name=\"folimora\"/>\n"
      "    <glob pattern=\"*.tpk\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n");
}

DesktopRegistrationResult RegisterDesktopIntegration(const QString& executable, const QString& dataHome,
                                                     bool runTools) {
  DesktopRegistrationResult result;
  // A relative executable path is made absolute against the current folder before it goes into
  // Exec.
  const QByteArray entry = desktopEntryText(QFileInfo(executable).absoluteFilePath());
  if (entry.isEmpty()) {
    result.error = QStringLiteral("the program's path cannot stand in a desktop entry");
    return result;
  }
  const QByteArray icon = iconBytes();
  const QString applications = dataHome + QStringLiteral("/applications");
  const QString mime = dataHome + QStringLiteral("/mime");
  // Each putFile runs before its result is combined with ok, so every file is attempted even after
  // a failure. result.error keeps the last failure.
  bool ok = putFile(applications + QLatin1Char('/') + QLatin1String(kDesktopEntryName), entry, result);
  ok = putFile(mime + QStringLiteral("/packages/folimora.xml"), mimePackageText(), result) && ok;
  if (icon.isEmpty()) {
    ok = false;
    result.error = QStringLiteral("the program's icon is missing");
  } else {
    ok = putFile(dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + QLatin1String(kIconName) +
                     QStringLiteral(".svg"),
                 icon, result) &&
         ok;
  }
  // The tools run only when a file was rewritten, so an unchanged installation starts nothing.
  if (result.changed && runTools) {
    startTool(QStringLiteral("update-desktop-database"), applications, result);
    startTool(QStringLiteral("update-mime-database"), mime, result);
  }
  result.ok = ok;
  return result;
}

}  // namespace vtl::platform
