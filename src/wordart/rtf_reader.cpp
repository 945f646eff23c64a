/*
 * Reads rich text into a QTextDocument in one pass over the bytes, saving the group state on a
 * stack. Control words steer bytes into document text, the font table, the colour table or a
 * skipped destination. Text gathers into a run of equal character properties, which is decoded
 * from the code page and inserted through a cursor when the properties change, a group ends or a
 * paragraph closes. ReadRtf falls back to plain text when the data does not start with "{\rtf",
 * and RtfPlainText reads the result back with line breaks turned into newlines.
 */
#include "wordart/rtf_reader.h"

#include "platform/code_page.h"

#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace vtl::wordart {

namespace {

// Text is document text, FontTable and FontName collect font entries, ColourTable collects colour
// entries, and Skip drops everything until its group closes.
enum class Destination { Text, FontTable, FontName, ColourTable, Skip };

// Control characters and the document's own marks are no text.
bool isNoText(QChar c) {
  const char16_t u = c.unicode();
  // A tab is kept even though it lies below 0x20.
  return (u < 0x20 && u != '\t') || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC;
}

// Character and paragraph properties, saved by '{' and restored by '}'.
struct State {
  Destination destination = Destination::Text;
  // A font of -1 means none was set, and charFormat then uses the \deff font. 24 half points is 12
  // points.
  int font = -1;
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Colour index 0 never sets a foreground in charFormat.
  int colour = 0;
  // Alignment is a paragraph property; finishParagraph applies the value current when the
  // paragraph ends.
  Qt::Alignment alignment = Qt::AlignLeft;
  int unicodeSkip = 1;  // \ucN: characters that follow \uN as its fallback

  bool sameCharacters(const State& o) const {
    return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
           underline == o.underline && colour == o.colour;
  }
};

// Destinations whose content is not text of the document.
bool isSkippedDestination(const QByteArray& word) {
  // A group that opens with one of these words is dropped whole, because the Skip destination
  // lasts until its '}' restores the outer state.
  static const char* const kSkipped[] = {
      "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
      "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "generator",
      "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl",
      "revtbl", "pntext", "pntxta", "pntxtb", "footnote", "annotation", "atnid", "atnauthor",
      "bkmkstart", "bkmkend", "fldinst", "nonshppict", "shppict", "falt", "panose", "fontemb",
      "fontfile", "template", "userprops", "mmathPr", "author", "operator", "title", "subject",
      "keywords", "comment", "doccomm"};
  for (const char* name : kSkipped) {
    if (word == name) return true;
  }
  return false;
}

class RtfParser {
 public:
  RtfParser(const QByteArray& data, QTextDocument& document)
      : m_data(data.left(kMaxRtfBytes)), m_cursor(&document) {}

  void run() {
    qsizetype i = 0;
    const qsizetype n = m_data.size();
    while (i < n) {
      const char c = m_data[i];
      if (c == '{') {
        m_skipFallback = 0;
        m_stack.push_back(m_state);
        // A group deeper than kMaxRtfGroupDepth is still pushed, so its '}' pops it, but its
        // content is skipped.
        if (int(m_stack.size()) > kMaxRtfGroupDepth) m_state.destination = Destination::Skip;
        ++i;
      } else if (c == '}') {
        m_skipFallback = 0;
        // endGroup runs before the outer state is restored, so the inner group's text is flushed
        // with the inner group's properties.
        endGroup();
        // Bytes after the document's closing brace are ignored.
        if (m_stack.empty()) break;  // the document's own group ended
        m_state = m_stack.back();
        m_stack.pop_back();
        ++i;
      } else if (c == '\\') {
        i = controlAt(i + 1);
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks in the source are not text. Paragraphs come from \par or from a
        // backslash written before a line break.
        ++i;
      } else {
        character(static_cast<unsigned char>(c));
        ++i;
      }
    }
    // Data that ends without closing its groups still flushes its text and closes the last
    // paragraph, without starting another one.
    endGroup();
    finishParagraph(false);
  }

 private:
  // Reads the control after a backslash at `i`; returns where reading goes on.
  qsizetype controlAt(qsizetype i) {
    const qsizetype n = m_data.size();
    if (i >= n) return i;
    const char c = m_data[i];
    if (c == '\'') {
      const int high = i + 1 < n ? hexValue(m_data[i + 1]) : -1;
      const int low = i + 2 < n ? hexValue(m_data[i + 2]) : -1;
      // Reading resumes right after the quote, so for "\'4z" the '4' and the 'z' are read as text.
      if (high < 0 || low < 0) return i + 1;  // a damaged byte: dropped
      character(static_cast<unsigned char>(high * 16 + low));
      return i + 3;
    }
    if (!isLetter(c)) {
      m_skipFallback = 0;
      switch (c) {
        case '\\': case '{': case '}': character(static_cast<unsigned char>(c)); break;
        case '*': m_state.destination = Destination::Skip; break;
        case '~': unicode(0x00A0); break;
        case '_': unicode(0x2011); break;
        case '\r': case '\n': paragraph(); break;
        default: break;  // "\-" (optional hyphen) and unknown symbols
      }
      return i + 1;
    }
    qsizetype end = i;
    while (end < n && end - i < 32 && isLetter(m_data[end])) ++end;
    const QByteArray word = m_data.mid(i, end - i);
    while (end < n && isLetter(m_data[end])) ++end;  // an over-long word: the rest of it too
    bool hasParameter = false;
    bool negative = false;
    long long value = 0;
    // A minus counts only when a digit follows it; otherwise it stays in the data and is read as
    // text.
    if (end < n && m_data[end] == '-' && end + 1 < n && isDigit(m_data[end + 1])) {
      negative = true;
      ++end;
    }
    int digits = 0;
    while (end < n && isDigit(m_data[end])) {
      // Only the first 10 digits add to the value; further digits are read and dropped. For
      // example, "\fs99999999999" gives 9999999999, which is clamped to 2147483647 and then to
      // 2000 for \fs.
      if (digits < 10) value = value * 10 + (m_data[end] - '0');
      ++digits;
      ++end;
      hasParameter = true;
    }
    if (negative) value = -value;
    // One space after a control word is its delimiter and is not text.
    if (end < n && m_data[end] == ' ') ++end;
    const int parameter = int(std::clamp<long long>(value, -2147483647LL, 2147483647LL));
    if (word == "bin") {
      // Binary data: skipped as it stands.
      return std::min(n, end + std::max(0, parameter));
    }
    if (word == "u") {
      m_skipFallback = 0;
      if (hasParameter && parameter >= -32768 && parameter <= 65535) {
        unicode(char16_t(parameter < 0 ? parameter + 65536 : parameter));
      }
      m_skipFallback = m_state.unicodeSkip;
      return end;
    }
    if (m_skipFallback > 0) {
      // A control word counts as one fallback character of \uN.
      --m_skipFallback;
      return end;
    }
    controlWord(word, hasParameter, parameter);
    return end;
  }

  void controlWord(const QByteArray& w, bool hasParameter, int p) {
    // A word without a number turns the property on, so \b sets bold and \b0 clears it.
    const int onOff = hasParameter ? p : 1;
    State& s = m_state;
    // Skip is checked first, so inside a skipped group not even \fonttbl or \colortbl switches the
    // destination.
    if (s.destination == Destination::Skip) return;
    if (w == "fonttbl") { s.destination = Destination::FontTable; return; }
    if (w == "colortbl") { s.destination = Destination::ColourTable; return; }
    if (isSkippedDestination(w)) { s.destination = Destination::Skip; return; }
    // Inside the font table only \fN matters: it starts collecting the name for font N. Every
    // other word there is ignored.
    if (s.destination == Destination::FontTable || s.destination == Destination::FontName) {
      if (w == "f" && hasParameter) {
        m_fontBeingNamed = p;
        m_fontName.clear();
        s.destination = Destination::FontName;
      }
      return;
    }
    if (s.destination == Destination::ColourTable) {
      // Each component is clamped to 0..255, and a component word without a number gives 0.
      const int v = std::clamp(p, 0, 255);
      // m_colourGiven marks the entry as set. An entry with no component is stored as an invalid
      // colour, which charFormat never applies.
      if (w == "red") m_colour.setRed(v), m_colourGiven = true;
      else if (w == "green") m_colour.setGreen(v), m_colourGiven = true;
      else if (w == "blue") m_colour.setBlue(v), m_colourGiven = true;
      return;
    }
    if (w == "par" || w == "sect" || w == "page") paragraph();
    else if (w == "line") unicode(0x2028);
    else if (w == "tab") unicode('\t');
    else if (w == "emdash") unicode(0x2014);
    else if (w == "endash") unicode(0x2013);
    else if (w == "bullet") unicode(0x2022);
    else if (w == "lquote") unicode(0x2018);
    else if (w == "rquote") unicode(0x2019);
    else if (w == "ldblquote") unicode(0x201C);
    else if (w == "rdblquote") unicode(0x201D);
    else if (w == "uc") s.unicodeSkip = std::clamp(p, 0, 10);
    else if (w == "deff") m_defaultFont = p;
    else if (w == "f" && hasParameter) s.font = p;
    else if (w == "fs" && hasParameter) s.halfPoints = std::clamp(p, 2, 2000);
    else if (w == "b") s.bold = onOff != 0;
    else if (w == "i") s.italic = onOff != 0;
    else if (w == "ul") s.underline = onOff != 0;
    else if (w == "ulnone") s.underline = false;
    else if (w == "cf" && hasParameter) s.colour = p;
    else if (w == "ql") s.alignment = Qt::AlignLeft;
    else if (w == "qr") s.alignment = Qt::AlignRight;
    else if (w == "qc") s.alignment = Qt::AlignHCenter;
    else if (w == "qj") s.alignment = Qt::AlignJustify;
    else if (w == "pard") s.alignment = Qt::AlignLeft;
    else if (w == "plain") {
      s.font = -1;
      s.halfPoints = 24;
      s.bold = s.italic = s.underline = false;
      s.colour = 0;
    }
    // Everything else changes nothing this reader keeps.
  }

  void character(unsigned char byte) {
    if (m_skipFallback > 0) {
      --m_skipFallback;
      return;
    }
    switch (m_state.destination) {
      case Destination::Skip:
      case Destination::FontTable:
        return;
      case Destination::FontName:
        if (byte == ';') {
          // The collected bytes are decoded from the code page once the whole name has arrived at
          // its ';'.
          m_fonts.insert(m_fontBeingNamed, platform::fromCodePage(m_fontName).trimmed());
          m_fontName.clear();
          m_state.destination = Destination::FontTable;
        } else {
          m_fontName.append(char(byte));
        }
        return;
      case Destination::ColourTable:
        if (byte == ';') {
          // Each ';' adds one entry, so a \cfN index matches the entry's position in the table.
          m_colours.push_back(m_colourGiven ? m_colour : QColor());
          m_colour = QColor(0, 0, 0);
          m_colourGiven = false;
        }
        return;
      case Destination::Text:
        break;
    }
    // Other control bytes in text are dropped; the tab is kept.
    if (byte < 0x20 && byte != '\t') return;
    // startRun comes before the append, so a change of properties flushes the earlier run with its
    // own format first.
    startRun();
    m_runBytes.append(char(byte));
  }

  void unicode(char16_t unit) {
    if (m_state.destination == Destination::FontName) {
      m_fontName.append(platform::toCodePage(QString(QChar(unit))));
      return;
    }
    if (m_state.destination != Destination::Text) return;
    startRun();
    // Pending bytes are decoded first, so they stay ahead of this unit in the text.
    decodeRunBytes();
    m_runText.append(QChar(unit));
  }

  // Text of other properties than the run's ends the run.
  void startRun() {
    if (!m_runBytes.isEmpty() || !m_runText.isEmpty()) {
      if (m_runState.sameCharacters(m_state)) return;
      flushRun();
    }
    // The new run takes a copy of the current properties, and later text is compared against it.
    m_runState = m_state;
  }

  void decodeRunBytes() {
    if (m_runBytes.isEmpty()) return;
    m_runText.append(platform::fromCodePage(m_runBytes));
    m_runBytes.clear();
  }

  void flushRun() {
    decodeRunBytes();
    // Control characters and the document's own marks are no text.
    m_runText.removeIf(isNoText);
    if (m_runText.isEmpty()) return;
    m_cursor.insertText(m_runText, charFormat(m_runState));
    m_runText.clear();
  }

  QTextCharFormat charFormat(const State& s) const {
    QTextCharFormat f;
    // With no \fN the \deff font is used, or font 0 when there is none. A missing or empty name
    // sets no family.
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    const auto name = m_fonts.constFind(font);
    if (name != m_fonts.cend() && !name->isEmpty()) f.setFontFamilies({*name});
    // For example, 24 half points gives 12 points.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // Index 0, an index past the table or an entry without components sets no foreground, so
    // drawing falls back to the painter's text colour.
    if (s.colour > 0 && s.colour < int(m_colours.size()) && m_colours[s.colour].isValid()) {
      f.setForeground(m_colours[s.colour]);
    }
    return f;
  }

  void paragraph() {
    if (m_state.destination != Destination::Text) return;
    finishParagraph(true);
  }

  void finishParagraph(bool another) {
    flushRun();
    QTextBlockFormat block = m_cursor.blockFormat();
    // The alignment current when the paragraph ends applies to the whole paragraph, so a \qc
    // anywhere in it centres all of it.
    block.setAlignment(m_state.alignment);
    m_cursor.setBlockFormat(block);
    // An empty paragraph keeps the size of its break, as a rich-edit box does.
    if (m_cursor.block().length() <= 1) m_cursor.setBlockCharFormat(charFormat(m_state));
    if (another) m_cursor.insertBlock();
  }

  void endGroup() {
    // A name still pending when its group closes is stored under the font being named.
    if (m_state.destination == Destination::FontName && !m_fontName.isEmpty()) {
      // A font entry without its ';'.
      m_fonts.insert(m_fontBeingNamed, platform::fromCodePage(m_fontName).trimmed());
      m_fontName.clear();
    }
    if (m_state.destination == Destination::Text) {
      // The group's properties end with it: its text is written with them.
      flushRun();
    }
  }

  static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  QByteArray m_data;
  QTextCursor m_cursor;
  State m_state;
  std::vector<State> m_stack;
  State m_runState;
  QByteArray m_runBytes;
  QString m_runText;
  int m_skipFallback = 0;
  int m_defaultFont = 0;
  QHash<int, QString> m_fonts;
  int m_fontBeingNamed = 0;
  QByteArray m_fontName;
  std::vector<QColor> m_colours;
  QColor m_colour = QColor(0, 0, 0);
  bool m_colourGiven = false;
};

}  // namespace

bool LooksLikeRtf(const QByteArray& data) {
  qsizetype i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  // Leading blanks are allowed; then the five bytes must be "{\rtf" exactly.
  return data.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& rtf, QTextDocument& document) {
  document.clear();
  if (!LooksLikeRtf(rtf)) {
    // For data that is not rich text, the text is decoded and its line ends are made '\n'. Control
    // characters other than '\n' are removed. False is returned even though the document now holds
    // the text.
    QString text = platform::fromCodePage(rtf.left(kMaxRtfBytes));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.removeIf([](QChar c) { return c != QLatin1Char('\n') && isNoText(c); });
    document.setPlainText(text);
    return false;
  }
  // Past the opening brace: the parser's stack holds the groups inside.
  RtfParser(rtf.mid(rtf.indexOf('{') + 1), document).run();
  return true;
}

QString RtfPlainText(const QByteArray& rtf) {
  QTextDocument document;
  ReadRtf(rtf, document);
  QString text = document.toPlainText();
  // \line is stored as U+2028, which is turned into a newline here like a paragraph break.
  text.replace(QChar(0x2028), QLatin1Char('\n'));
  return text;
}

}  // namespace vtl::wordart
