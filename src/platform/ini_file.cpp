/*
 * Reads and rewrites single keys of an INI file held as lines decoded from the code page. Every
 * call reads the whole file afresh through readLines. Lookups walk it with findSectionKey, which
 * honours every block of a repeated section. WriteIniString edits only the first block of the
 * section, or appends a new section, then writes the whole file back atomically with CRLF line
 * ends.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/code_page.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::platform {
namespace {

// A missing or unreadable file reads as no lines. The empty item after a final line break is
// dropped, so each rewrite does not add another blank line.
QStringList readLines(const QString& file) {
  const auto bytes = readWholeFile(file);
  if (!bytes) return {};
  QString text = fromCodePage(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// "[name]" -> name; empty when the line is not a section header.
QString sectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
    return t.mid(1, t.size() - 2).trimmed();
  }
  return {};
}

// Blank lines, ';' comments and lines with nothing before '=' (no '=', or '=' first) are not keys.
// `value` may be null when only the key is wanted.
bool keyOf(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

// Walks the key lines of `section` (every block of that name, as a section may
// be written more than once) until `wanted(key, value)` says yes; true then.
template <typename Wanted>
bool findSectionKey(const QString& file, const QString& section, Wanted wanted) {
  bool inSection = false;
  for (const QString& line : readLines(file)) {
    const QString name = sectionOf(line);
    if (!name.isEmpty()) {
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString k, v;
    if (inSection && keyOf(line, &k, &v) && wanted(k, v)) return true;
  }
  return false;
}

}  // namespace

bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& file) {
  QStringList lines = readLines(file);
  const QString entry = key + QLatin1Char('=') + value;
  qsizetype sectionStart = -1;
  qsizetype insertAt = -1;
  qsizetype keyLine = -1;
  // The scan stops at the first line whose key matches, or at the header after the section's first
  // block. insertAt follows the last key line, so comments and blanks closing the block stay below
  // a new key: "[A]", "x=1", ";c" gets "y=2" between "x=1" and ";c".
  for (qsizetype i = 0; i < lines.size() && keyLine < 0; ++i) {
    const QString name = sectionOf(lines[i]);
    if (!name.isEmpty()) {
      if (sectionStart >= 0) break;  // the next section starts: ours has no such key
      if (name.compare(section, Qt::CaseInsensitive) == 0) {
        sectionStart = i;
        insertAt = i + 1;
      }
      continue;
    }
    QString k;
    if (sectionStart >= 0 && keyOf(lines[i], &k, nullptr)) {
      if (k.compare(key, Qt::CaseInsensitive) == 0) keyLine = i;
      insertAt = i + 1;
    }
  }
  // With duplicate keys in the block, only the first one found is overwritten.
  if (keyLine >= 0) {
    lines[keyLine] = entry;
  } else if (sectionStart >= 0) {
    lines.insert(insertAt, entry);
  } else {
    lines << (QLatin1Char('[') + section + QLatin1Char(']')) << entry;
  }
  QDir().mkpath(QFileInfo(file).absolutePath());
  return writeFileAtomically(file, toCodePage(lines.join(QStringLiteral("\r\n")) +
                                              QStringLiteral("\r\n")));
}

QString ReadIniString(const QString& section, const QString& key, const QString& file) {
  QString found;
  findSectionKey(file, section, [&](const QString& k, const QString& v) {
    if (k.compare(key, Qt::CaseInsensitive) != 0) return false;
    found = v.left(254);
    return true;
  });
  return found;
}

bool IniSectionExists(const QString& section, const QString& file) {
  return findSectionKey(file, section, [](const QString&, const QString&) { return true; });
}

}  // namespace vtl::platform
