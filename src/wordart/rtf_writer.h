#pragma once
// Writes a QTextDocument as rich text (RTF) in the subset rtf_reader.h reads:
// one font table entry per family used, a colour table, and per run the
// font, size, bold, italic, underline and colour; per paragraph its
// alignment. Characters the code page holds are written as its bytes
// (\'hh), others as \uN with '?' as the fallback.
#include <QByteArray>

class QTextDocument;

namespace vtl::wordart {

// The size of text that sets none (points).
inline constexpr double kDefaultRtfPointSize = 12;

QByteArray WriteRtf(const QTextDocument& document);

}  // namespace vtl::wordart
