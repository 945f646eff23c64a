/*
 * ListInXScreenSaver finds the user file, following a link to its target, and builds the quoted
 * line with XScreenSaverEntry. It then reads the whole file, has AddXScreenSaverProgram splice the
 * line in as text, and writes the result back atomically. Each early exit maps to one
 * XScreenSaverListing value. The edit splits on '\n' and joins with '\n' again, so untouched lines
 * keep their bytes.
 */
#include "platform/xscreensaver_list.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace vtl::platform {
namespace {

bool continues(const QByteArray& line) { return line.endsWith('\\'); }

// True when the line starts the "programs:" resource.
bool isProgramsHeader(const QByteArray& line) {
  return line.trimmed().startsWith("programs:");
}

}  // namespace

QByteArray XScreenSaverEntry(const QString& name, const QString& program) {
  // The name goes inside double quotes and the path inside single quotes, so both are checked.
  for (const QChar c : program + name) {
    if (c == QLatin1Char('\'') || c == QLatin1Char('\\') || c == QLatin1Char('"') ||
        c.unicode() < 0x20 || c.unicode() == 0x7f) {
      return {};
    }
  }
  // The name "Album" with the program /opt/a b/run gives "Album"  '/opt/a b/run', two spaces
  // apart.
  return "\"" + name.toUtf8() + "\"  '" + QFile::encodeName(program) + "'";
}

ProgramListEdit AddXScreenSaverProgram(QByteArray& text, const QByteArray& entry,
                                       const QString& program) {
  QList<QByteArray> lines = text.split('\n');
  qsizetype header = -1;
  // The inner loop moves i to the last line of a continued value, so the next step looks at the
  // line after that value.
  for (qsizetype i = 0; i < lines.size() && header < 0; ++i) {
    if (isProgramsHeader(lines[i])) header = i;
    // A continued value of another resource is not a header.
    while (header < 0 && continues(lines[i]) && i + 1 < lines.size()) ++i;
  }
  if (header < 0) return ProgramListEdit::NoProgramList;
  const QByteArray path = QFile::encodeName(program);
  for (qsizetype i = header;; ++i) {
    // A byte-substring test over the resource's lines, from the header to its last continued line
    // or the end of the text.
    if (lines[i].contains(path)) return ProgramListEdit::AlreadyListed;
    if (!continues(lines[i]) || i + 1 >= lines.size()) break;
  }
  QByteArray& head = lines[header];
  if (continues(head)) {
    // The list already goes on past the header, so the new line also ends in a continuation
    // backslash to keep the lines after it joined.
    lines.insert(header + 1, "\t\t\t\t" + entry + "\t\t\\n\\");
  } else {
    // A value on the header line alone: it goes on over our line.
    const QByteArray value = head.mid(head.indexOf(':') + 1).trimmed();
    // An empty header just gets a continuation. A header with a value, such as "programs: foo",
    // ends that entry with "\n\" first. Either way, the new line closes the resource.
    head += value.isEmpty() ? QByteArray("\t\\") : QByteArray(" \\n\\");
    lines.insert(header + 1, "\t\t\t\t" + entry + "\t\t\\n");
  }
  text = lines.join('\n');
  return ProgramListEdit::Added;
}

QString XScreenSaverUserFile() { return QDir::homePath() + QStringLiteral("/.xscreensaver"); }

XScreenSaverListing ListInXScreenSaver(const QString& name, const QString& program,
                                       QString* error) {
  QString file = XScreenSaverUserFile();
  const QFileInfo info(file);
  if (!info.exists()) return XScreenSaverListing::NoUserFile;
  // The canonical path makes the atomic write replace the linked file rather than the link itself.
  if (info.isSymLink()) file = info.canonicalFilePath();
  const QByteArray entry = XScreenSaverEntry(name, program);
  // Checked before the file is read, so an unquotable path never reads or touches the file.
  if (entry.isEmpty()) return XScreenSaverListing::PathNotListable;
  std::optional<QByteArray> text = readWholeFile(file);
  if (!text) {
    if (error) *error = file + QStringLiteral(": cannot be read");
    return XScreenSaverListing::WriteFailed;
  }
  switch (AddXScreenSaverProgram(*text, entry, program)) {
    case ProgramListEdit::AlreadyListed: return XScreenSaverListing::AlreadyListed;
    case ProgramListEdit::NoProgramList: return XScreenSaverListing::NoProgramList;
    case ProgramListEdit::Added: break;
  }
  if (!writeFileAtomically(file, *text)) {
    if (error) *error = lastWriteError();
    return XScreenSaverListing::WriteFailed;
  }
  return XScreenSaverListing::Added;
}

}  // namespace vtl::platform
