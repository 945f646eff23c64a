/*
 * Parses the rich text into a scratch document. Copies the character format of the first character
 * of the first non-empty paragraph, and that paragraph's alignment, into the settings. Returns
 * false before touching the settings when ReadRtf rejects the data or no paragraph holds a
 * character.
 */
#include "wordart/plain_text_look.h"

#include "wordart/rtf_reader.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <cmath>

namespace vtl::wordart {
namespace {

int alignmentOf(Qt::Alignment alignment) {
  // The flags are tested in this order, so a mix resolves to the first match: right wins over
  // centre, and centre over justify. Anything else counts as left.
  if (alignment & Qt::AlignRight) return kTextAlignRight;
  if (alignment & Qt::AlignHCenter) return kTextAlignCentre;
  if (alignment & Qt::AlignJustify) return kTextAlignFit;
  return kTextAlignLeft;
}

}  // namespace

bool ReadPlainTextLook(const QByteArray& rtf, TextItemSettings& settings) {
  QTextDocument document;
  if (!ReadRtf(rtf, document)) return false;
  // The first paragraph that holds a character: an empty first line keeps
  // no format worth showing.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlock::iterator first = block.begin();
    // A block whose iterator starts at its end has no fragment, which is how an empty line is
    // skipped.
    if (first.atEnd()) continue;
    const QTextCharFormat f = first.fragment().charFormat();
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().trimmed().isEmpty()) {
      settings.fontFamily = families.first();
    }
    // A size of 0 or less means the format sets none, so the old size stays. std::lround rounds
    // halves away from zero, so 11.5 points gives 12.
    if (f.fontPointSize() > 0) settings.fontSize = int(std::lround(f.fontPointSize()));
    settings.bold = f.fontWeight() >= QFont::Bold;
    settings.italic = f.fontItalic();
    // Rich text without a colour is drawn in black.
    const QColor colour =
        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    settings.textColour = WindowsColour(colour.red(), colour.green(), colour.blue());
    settings.alignment = alignmentOf(block.blockFormat().alignment());
    return true;
  }
  return false;
}

}  // namespace vtl::wordart
