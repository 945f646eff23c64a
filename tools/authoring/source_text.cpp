/*
 * Splits source text into SourceLine records and reads single values out of them. SplitSourceLines
 * decodes the bytes strictly as UTF-8, drops blank and comment lines, and turns each remaining
 * line into either a block name or a key with its rest and values. The parsers then read those
 * values with the Parse functions and report through SourceProblems, which keeps only the first
 * error.
 */
#include "authoring/source_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vtl::authoring {

QString SourceError::text() const {
  if (line > 0) return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
  return QStringLiteral("%1: %2").arg(file, message);
}

std::optional<QList<SourceLine>> ReadSourceLines(const QString& path, SourceError& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = {path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString())};
    return std::nullopt;
  }
  return SplitSourceLines(path, file.readAll(), error);
}

std::optional<QList<SourceLine>> SplitSourceLines(const QString& path, const QByteArray& bytes,
                                                  SourceError& error) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  // An invalid UTF-8 sequence fails the whole file instead of being replaced.
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) {
    error = {path, 0, QStringLiteral("is not UTF-8 text")};
    return std::nullopt;
  }
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  static const QRegularExpression keyWord(QStringLiteral("^[a-z][a-z0-9-]*$"));
  static const QRegularExpression blockLine(QStringLiteral("^\\[([a-z]+)\\]$"));
  QList<SourceLine> lines;
  const QStringList raw = text.split(QLatin1Char('\n'));
  for (int i = 0; i < raw.size(); ++i) {
    QString line = raw[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    // Only whole lines are comments; a "#" after a key stays in that line's values.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    SourceLine entry;
    // Numbers count every raw line, skipped ones included, so they match the line numbers of the
    // file itself.
    entry.number = i + 1;
    if (trimmed.startsWith(QLatin1Char('['))) {
      const QRegularExpressionMatch match = blockLine.match(trimmed);
      if (!match.hasMatch()) {
        error = {path, entry.number, QStringLiteral("a block line is \"[name]\": %1").arg(trimmed)};
        return std::nullopt;
      }
      entry.key = match.captured(1);
      entry.isBlock = true;
    } else {
      // The key ends at the first run of blanks or tabs: "name My  book" gives key "name", rest
      // "My  book" and values "My" and "book".
      const qsizetype split = trimmed.indexOf(blanks);
      entry.key = split < 0 ? trimmed : trimmed.left(split);
      entry.rest = split < 0 ? QString() : trimmed.mid(split).trimmed();
      entry.values = entry.rest.split(blanks, Qt::SkipEmptyParts);
      if (!keyWord.match(entry.key).hasMatch()) {
        error = {path, entry.number,
                 QStringLiteral("the line does not start with a key (lower-case letters): \"%1\"; "
                                "a text stays on its line, \\n breaks it").arg(entry.key)};
        return std::nullopt;
      }
    }
    lines.append(entry);
  }
  return lines;
}

bool ParseDecimal(const QString& text, double& out) {
  // Both sides of "." need digits, so ".5" and "5." are refused.
  static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  if (!decimal.match(text).hasMatch()) return false;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return false;
  out = value;
  return true;
}

bool ParseWhole(const QString& text, int& out) {
  // At most nine digits keep toInt within int range, since 999999999 is below 2^31 - 1.
  static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
  if (!whole.match(text).hasMatch()) return false;
  out = text.toInt();
  return true;
}

bool ParseColour(const QString& text, QColor& out) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 3) return false;
  int rgb[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!ParseWhole(parts[i], rgb[i]) || rgb[i] < 0 || rgb[i] > 255) return false;
  }
  out = QColor(rgb[0], rgb[1], rgb[2]);
  return true;
}

bool ParseYesNo(const QString& text, bool& out) {
  if (text == QLatin1String("yes")) {
    out = true;
  } else if (text == QLatin1String("no")) {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool SourceProblems::fail(int line, const QString& message) {
  if (!m_failed) {
    m_failed = true;
    m_error = {m_file, line, message};
  }
  return false;
}

}  // namespace vtl::authoring
