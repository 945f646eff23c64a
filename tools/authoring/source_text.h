#pragma once
// The line-oriented text of template and product sources: "key values" lines,
// "[block]" lines, "#" comment lines. Every error names the file and the line.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vtl::authoring {

struct SourceError {
  QString file;
  int line = 0;  // 0 when the error concerns the whole file
  QString message;

  // "file:line: message", or "file: message" without a line.
  QString text() const;
};

struct SourceLine {
  int number = 0;
  // "[photo]" lines have the block name ("photo") here and `isBlock` set.
  QString key;
  bool isBlock = false;
  // The rest of the line after the key, trimmed (for text values).
  QString rest;
  // The rest split at blanks.
  QStringList values;
};

// The statements of a source file, comments and blank lines left out. Nothing,
// with `error` set, when the file cannot be read or is not UTF-8.
std::optional<QList<SourceLine>> ReadSourceLines(const QString& path, SourceError& error);
std::optional<QList<SourceLine>> SplitSourceLines(const QString& path, const QByteArray& bytes,
                                                  SourceError& error);

// Value readers: true and `out` set, or false for text that is not one.
// A decimal number with "." ("12", "12.5"; no exponent, no blanks).
bool ParseDecimal(const QString& text, double& out);
// A whole number in decimal.
bool ParseWhole(const QString& text, int& out);
// "r,g,b", each 0..255, no blanks.
bool ParseColour(const QString& text, QColor& out);
// "yes" or "no".
bool ParseYesNo(const QString& text, bool& out);

// Collects the first error of a parse and names the file in it.
class SourceProblems {
 public:
  explicit SourceProblems(QString file) : m_file(std::move(file)) {}
  // Records the error unless one is recorded already; always returns false,
  // so that a check can end with `return problems.fail(...)`.
  bool fail(int line, const QString& message);
  bool failed() const { return m_failed; }
  const SourceError& error() const { return m_error; }
  const QString& file() const { return m_file; }

 private:
  QString m_file;
  bool m_failed = false;
  SourceError m_error;
};

}  // namespace vtl::authoring
