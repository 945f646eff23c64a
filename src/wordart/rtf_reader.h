#pragma once
// A small, strict reader for the rich text (RTF) that text items keep: the
// subset the text editor writes and stored albums hold. Font and colour
// tables, font size, bold, italic, underline, paragraph alignment, paragraph
// and line breaks, code-page bytes (\'hh) and Unicode characters (\uN with
// \ucN). Other control words and groups are skipped; ignorable destinations
// ({\* ...}) and the known non-text destinations are skipped whole.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace vtl::wordart {

// Rich text longer than this is read up to this many bytes only: a text item
// never needs more, and a damaged record must not eat the memory.
inline constexpr qsizetype kMaxRtfBytes = 4 * 1024 * 1024;
// Groups nested deeper than this are skipped (their text is lost, the rest
// is read).
inline constexpr int kMaxRtfGroupDepth = 200;

// True when `data` starts as rich text does ("{\rtf", blanks allowed before).
bool LooksLikeRtf(const QByteArray& data);

// Replaces the content of `document` with the rich text. Input that is not
// rich text is taken as plain text in the code page, so nothing is lost and
// nothing fails; damaged rich text gives what can be read of it. Returns
// true when the input was rich text.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);

// The text alone: paragraphs joined by "\n", line breaks as "\n" too.
QString RtfPlainText(const QByteArray& rtf);

}  // namespace vtl::wordart
