/*
 * Builds, searches, loads and writes pugixml documents, and turns document text into numbers and
 * back. Every caller-supplied name passes IsPlainXmlName before it reaches append_child, an
 * attribute or an XPath, so a bad name gives a null node, false or the default text. Both NodeText
 * overloads gather element text through the iterative appendText walk, and GetChildText,
 * GetXmlPathText and GetChildTextByPath all end in NodeText. LoadXmlText and XmlDocumentText are
 * the read and write pair, while LeadingInteger and LeadingDecimal share skipBlanksAndSign for
 * their prefix.
 */
#include "album/xml_helpers.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

namespace vtl::album {
namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\r');
}

// QChar::isLetter accepts non-ASCII letters too, so such a name still counts as plain.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

bool isNameChar(QChar c) {
  return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The name without a namespace prefix, as the base name of a DOM node.
QString localName(const pugi::xml_node& node) {
  // lastIndexOf keeps only what follows the last colon: "a:b:c" gives "c", and a name with no
  // colon is returned whole.
  const QString name = QString::fromUtf8(node.name());
  const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
  return colon < 0 ? name : name.mid(colon + 1);
}

void appendText(const pugi::xml_node& node, std::string& out) {
  // Iterative walk: a deeply nested document must not exhaust the stack.
  pugi::xml_node current = node.first_child();
  // Depth-first in document order. Descend to a first child if there is one, else climb until a
  // next sibling exists. The climb stops on reaching `node`, so the siblings of `node` itself are
  // never visited.
  while (current && current != node) {
    if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
      out += current.value();
    }
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
}

class StringWriter : public pugi::xml_writer {
 public:
  // Collects everything document.save writes, so XmlDocumentText gets the whole serialised text as
  // one string.
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

// Where a leading number starts after the blanks and the sign; sets `negative`.
qsizetype skipBlanksAndSign(const QString& text, bool& negative) {
  // For "  -12" the blanks end at 2, the "-" sets negative, and 3 is returned, the index of "1".
  qsizetype i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  return i;
}

}  // namespace

bool IsPlainXmlName(const QString& name) {
  if (name.isEmpty() || !isNameStart(name[0])) return false;
  for (const QChar c : name) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

pugi::xml_node AddTextElement(pugi::xml_node parent, const QString& name, const QString& text) {
  if (!parent || !IsPlainXmlName(name)) return {};
  pugi::xml_node element = parent.append_child(name.toUtf8().constData());
  if (!element) return {};
  // An empty text adds no text child at all.
  if (!text.isEmpty()) element.text().set(text.toUtf8().constData());
  return element;
}

bool SetElementAttribute(pugi::xml_node node, const QString& name, const QString& value) {
  if (node.type() != pugi::node_element || !IsPlainXmlName(name)) return false;
  const QByteArray key = name.toUtf8();
  pugi::xml_attribute attribute = node.attribute(key.constData());
  // An existing attribute is reused, so a second call replaces its value instead of adding a
  // duplicate.
  if (!attribute) attribute = node.append_attribute(key.constData());
  return attribute && attribute.set_value(value.toUtf8().constData());
}

QString NodeText(const pugi::xml_node& node) {
  if (!node) return {};
  // Text, CDATA, comment and other non-element nodes give their own value; only elements and
  // documents are walked.
  if (node.type() != pugi::node_element && node.type() != pugi::node_document) {
    return QString::fromUtf8(node.value());
  }
  std::string text;
  appendText(node, text);
  return QString::fromStdString(text);
}

QString OwnText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return QString::fromStdString(text);
}

QString NodeText(const pugi::xpath_node& node) {
  // An xpath_node holds either an attribute or a node, and the attribute is checked first.
  if (node.attribute()) return QString::fromUtf8(node.attribute().value());
  return NodeText(node.node());
}

QString GetChildText(pugi::xml_node node, const QString& name, const QString& defaultText) {
  if (!node || !IsPlainXmlName(name)) return defaultText;
  // The name is plain, so ".//" + name only selects descendants with exactly that name, at any
  // depth. For "Size" the query is ".//Size", and the first match in document order is used.
  const QByteArray query = QByteArrayLiteral(".//") + name.toUtf8();
  try {
    const pugi::xpath_node found = node.select_node(query.constData());
    return found ? NodeText(found) : defaultText;
  } catch (const std::exception&) {
    return defaultText;
  }
}

QString GetXmlPathText(const QString& xmlText, const QString& xpath) {
  pugi::xml_document document;
  if (!LoadXmlText(document, xmlText)) return {};
  try {
    const QByteArray query = xpath.toUtf8();
    return NodeText(document.select_node(query.constData()));
  } catch (const std::exception&) {
    // pugixml throws xpath_exception for a bad XPath or one that does not
    // select nodes, and bad_alloc when a query runs out of memory.
    return {};
  }
}

pugi::xml_node FindChildByPath(pugi::xml_node node, const QString& path) {
  if (!node || path.isEmpty()) return {};
  for (const QString& step : path.split(QLatin1Char('/'))) {
    // An empty step, as in "A//B" or a trailing "/", fails the whole path.
    if (step.isEmpty()) return {};
    // Both sides are upper-cased and any prefix is dropped, so "albuminfo/name" finds
    // <AlbumInfo><x:Name>.
    const QString wanted = step.toUpper();
    pugi::xml_node next;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element && localName(child).toUpper() == wanted) {
        next = child;
        break;
      }
    }
    if (!next) return {};
    node = next;
  }
  return node;
}

QString GetChildTextByPath(pugi::xml_node node, const QString& path) {
  return NodeText(FindChildByPath(node, path));
}

bool LoadXmlText(pugi::xml_document& document, const QString& xmlText) {
  const QByteArray utf8 = xmlText.toUtf8();
  const pugi::xml_parse_result result =
      document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata_single,
                           pugi::encoding_utf8);
  // Text that parses but holds no element, only comments for example, is refused as well.
  return result && document.document_element();
}

QString XmlDocumentText(const pugi::xml_document& document) {
  StringWriter writer;
  document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // format_raw adds no line ends of its own, so every raw CR is inside a text.
  QString text = QString::fromStdString(writer.text);
  // The replacement runs after saving, so pugixml never sees the "&" and cannot escape it a second
  // time.
  text.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
  return text;
}

int LeadingInteger(const QString& text) {
  bool negative = false;
  qsizetype i = skipBlanksAndSign(text, negative);
  // A negative number may reach 2147483648 and a positive one 2147483647, so "-99999999999" clamps
  // to the int minimum.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  std::int64_t magnitude = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    // Keep reading digits after the limit so the clamp holds for any length.
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[i].unicode() - '0');
  }
  if (magnitude > limit) magnitude = limit;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

float LeadingDecimal(const QString& text) {
  bool negative = false;
  qsizetype i = skipBlanksAndSign(text, negative);
  std::string digits;
  bool anyDigit = false;
  // Only integer digits count here; it decides later whether an out-of-range result was too large
  // or too small.
  bool nonZeroInteger = false;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    digits += static_cast<char>(text[i].unicode());
    anyDigit = true;
    if (text[i] != QLatin1Char('0')) nonZeroInteger = true;
  }
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    std::string fraction;
    for (++i; i < text.size() && isAsciiDigit(text[i]); ++i) {
      fraction += static_cast<char>(text[i].unicode());
    }
    // "5." adds nothing here and reads as 5, while "." alone leaves anyDigit false and gives 0.
    if (!fraction.empty()) {
      digits += '.';
      digits += fraction;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0f;
  // ".5" becomes "0.5", so the text always starts with a digit.
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  float value = 0.0f;
  // The string holds only digits and at most one ".", so fixed format reads all of it.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too large only when the integer part is not zero; otherwise too small.
    value = nonZeroInteger ? std::numeric_limits<float>::max() : 0.0f;
  } else if (error != std::errc()) {
    return 0.0f;
  }
  return negative ? -value : value;
}

QString DecimalText(float value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  char buffer[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same float. The
  // 64 bytes hold the longest case: 39 integer digits for the largest float, or about 47
  // characters for the smallest subnormal, plus a sign.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                          std::chars_format::fixed);
  if (error != std::errc()) return QStringLiteral("0");
  return QString::fromLatin1(buffer, end - buffer);
}

}  // namespace vtl::album
