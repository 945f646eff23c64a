/*
 * Turns a QTextDocument into RTF bytes by walking its paragraphs and their fragments. Each
 * paragraph gets its alignment, and each fragment is preceded only by the character control words
 * that differ from the previous run. Fonts and colours are numbered as they are first met, so the
 * body is built first and the header with the font and colour tables is put in front once both
 * lists are complete. appendEscaped serves both the body text and the font names in the table.
 */
#include "wordart/rtf_writer.h"

#include "platform/code_page.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace vtl::wordart {

namespace {

// Text as the body of rich text: the syntax characters escaped, the rest
// ASCII, code-page bytes or \uN.
void appendEscaped(QByteArray& out, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    // Backslash and braces are RTF syntax, so each gets a backslash in front.
    if (u == '\\' || u == '{' || u == '}') {
      out.append('\\').append(char(u));
    } else if (u == '\t') {
      out.append("\\tab ");
    } else if (u == 0x2028 || u == '\n' || u == '\r') {
      out.append("\\line ");
    } else if (u == 0x00A0) {
      out.append("\\~");
    } else if (u >= 0x20 && u < 0x80) {
      out.append(char(u));
    } else if (u < 0x20) {
      continue;  // other control characters have no place in the text
    } else {
      // A surrogate pair is one character for the code page.
      const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      const QString one = pair ? text.mid(i, 2) : QString(c);
      const QByteArray bytes = platform::toCodePage(one);
      // Code-page bytes are used only when they decode back to exactly the same character, so a
      // character the code page lacks never turns into a wrong byte; a byte 0xD6, for example, is
      // written as \'d6.
      if (!bytes.isEmpty() && platform::fromCodePage(bytes) == one) {
        for (const char b : bytes) out.append(QByteArrayLiteral("\\'") + QByteArray::number(uchar(b), 16).rightJustified(2, '0'));
      } else {
        for (const QChar unit : one) out.append("\\u" + QByteArray::number(qint16(unit.unicode())) + "?");
      }
      // The low surrogate was consumed together with the high one, so it is skipped here.
      if (pair) ++i;
    }
  }
}

// The first family of the format, or the document's default family when the format names none.
QString familyOf(const QTextCharFormat& f, const QTextDocument& document) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.front().isEmpty()) return families.front();
  return document.defaultFont().family();
}

// Falls back to the document's default point size, and then to kDefaultRtfPointSize when neither
// is positive.
double pointSizeOf(const QTextCharFormat& f, const QTextDocument& document) {
  if (f.fontPointSize() > 0) return f.fontPointSize();
  const double size = document.defaultFont().pointSizeF();
  return size > 0 ? size : kDefaultRtfPointSize;
}

QByteArray alignmentWord(Qt::Alignment a) {
  if (a & Qt::AlignJustify) return "\\qj";
  if (a & Qt::AlignHCenter) return "\\qc";
  if ((a & Qt::AlignRight) && !(a & Qt::AlignAbsolute)) return "\\qr";
  return "\\ql";
}

// Character state of the last written run; -1 in font, halfPoints and colour means nothing has
// been written yet, so the first fragment always emits \f, \fs and \cf.
struct Run {
  int font = -1;
  int halfPoints = -1;
  bool bold = false, italic = false, underline = false;
  int colour = -1;
};

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) {
  QStringList fonts;
  std::vector<QColor> colours;
  // Returns a family's position in the font table, appending the family on first use, so the same
  // family always gets the same number.
  auto fontIndex = [&](const QString& family) {
    qsizetype i = fonts.indexOf(family);
    if (i < 0) {
      fonts.append(family);
      i = fonts.size() - 1;
    }
    return int(i);
  };
  // Index 0 is the empty first entry of the colour table, used when the format sets no foreground.
  // Other colours are compared by RGB value and numbered from 1.
  auto colourIndex = [&](const QTextCharFormat& f) {
    if (!f.hasProperty(QTextFormat::ForegroundBrush)) return 0;
    const QColor c = f.foreground().color().toRgb();
    for (size_t i = 0; i < colours.size(); ++i) {
      if (colours[i].rgb() == c.rgb()) return int(i) + 1;
    }
    colours.push_back(c);
    return int(colours.size());
  };

  QByteArray body;
  // The default family is registered first so that it gets number 0, which \deff0 in the header
  // names.
  fontIndex(document.defaultFont().family());
  Run current;
  bool firstBlock = true;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // \par separates paragraphs, so none follows the last one.
    if (!firstBlock) body.append("\\par\n");
    firstBlock = false;
    body.append("\\pard" + alignmentWord(block.blockFormat().alignment()) + ' ');
    bool any = false;
    auto writeFormat = [&](const QTextCharFormat& f) {
      Run next;
      next.font = fontIndex(familyOf(f, document));
      // RTF sizes are in half points: 10.5 pt becomes \fs21.
      next.halfPoints = int(std::lround(pointSizeOf(f, document) * 2));
      next.bold = f.fontWeight() >= QFont::DemiBold;
      next.italic = f.fontItalic();
      next.underline = f.fontUnderline();
      next.colour = colourIndex(f);
      QByteArray words;
      // current carries across paragraphs because \pard resets only paragraph properties, so
      // unchanged character words are left out there too.
      if (next.font != current.font) words += "\\f" + QByteArray::number(next.font);
      if (next.halfPoints != current.halfPoints) words += "\\fs" + QByteArray::number(next.halfPoints);
      if (next.bold != current.bold) words += next.bold ? "\\b" : "\\b0";
      if (next.italic != current.italic) words += next.italic ? "\\i" : "\\i0";
      if (next.underline != current.underline) words += next.underline ? "\\ul" : "\\ulnone";
      if (next.colour != current.colour) words += "\\cf" + QByteArray::number(next.colour);
      // The trailing space ends the last control word, so the text that follows is not read as
      // part of it.
      if (!words.isEmpty()) body.append(words + ' ');
      current = next;
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      writeFormat(fragment.charFormat());
      appendEscaped(body, fragment.text());
      any = true;
    }
    // An empty paragraph keeps the size of its break.
    if (!any) writeFormat(block.charFormat());
  }

  // The header is written last because the font and colour tables are complete only once the body
  // has been built.
  QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ");
    appendEscaped(out, fonts[i]);
    out.append(";}");
  }
  out.append("}\n{\\colortbl ;");
  for (const QColor& c : colours) {
    out.append("\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ";");
  }
  out.append("}\n");
  out.append(body);
  out.append("}\n");
  return out;
}

}  // namespace vtl::wordart
