/*
 * Reads and writes the 48 values of one frame as XML. The constructor fills the defaults. fromXml
 * walks the parsed document once and takes the first element named "V01" to "V48", passing every
 * non-text value through the leading-number rule. toXml writes all 48 values back under "Values"
 * in number order. The accessors index m_values by n - 1 and ignore numbers outside 1..48.
 */
#include "editor/frame_record.h"

#include "album/xml_helpers.h"

#include <pugixml.hpp>

namespace vtl::editor {
namespace {

// Zero-padded to two digits, so 7 gives "V07" and 48 gives "V48", the form valueNumberOf accepts.
QString elementName(int n) { return QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0')); }

// "V07" -> 7; 0 for any other name.
int valueNumberOf(const char* name) {
  // Exactly three characters are needed. The checks stop at the first mismatch, so a name like
  // "V7" fails on its terminator and is never read past its end.
  if (name[0] != 'V' || name[1] < '0' || name[1] > '9' || name[2] < '0' || name[2] > '9' ||
      name[3] != '\0') {
    return 0;
  }
  const int n = (name[1] - '0') * 10 + (name[2] - '0');
  // "V00" and "V49" to "V99" give 0, so such elements are skipped like any other name.
  return (n >= 1 && n <= FrameRecord::kValueCount) ? n : 0;
}

}  // namespace

FrameRecord::FrameRecord() {
  // Value n is kept at index n - 1.
  m_values.fill(QStringLiteral("0"));
  m_values[30 - 1] = QStringLiteral("Arial");
  m_values[31 - 1] = QStringLiteral("16");
  m_values[37 - 1] = QStringLiteral("1");
  m_values[40 - 1] = QStringLiteral("255");
}

bool FrameRecord::isTextValue(int n) {
  return n == kFramePhotoRef || n == kFrameText1 || n == kFrameText2 || n == kFrameFontName;
}

FrameRecord FrameRecord::fromXml(const QString& xml) {
  FrameRecord record;
  pugi::xml_document document;
  // Text that does not parse returns the default-filled record.
  if (!album::LoadXmlText(document, xml)) return record;
  // One walk in document order finds the first element of every name, as a
  // ".//Vnn" search per value would, without 48 searches per frame.
  std::array<bool, kValueCount> seen{};
  for (pugi::xml_node node = document.document_element(); node;) {
    if (node.type() == pugi::node_element) {
      const int n = valueNumberOf(node.name());
      // Later elements of an already seen name are skipped, so the first one in document order
      // wins, however deeply it is nested.
      if (n > 0 && !seen[n - 1]) {
        seen[n - 1] = true;
        const QString text = album::NodeText(node);
        if (isTextValue(n)) {
          record.m_values[n - 1] = text;
        } else {
          // Numbers are stored re-formatted, so "12px" is kept as "12" and toXml later writes the
          // clean number.
          record.m_values[n - 1] = QString::number(album::LeadingInteger(text));
        }
      }
    }
    // Pre-order step: go down to the first child, otherwise climb until a node has a next sibling.
    // The walk ends when the climb leaves the document and gives a null node.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return record;
}

QString FrameRecord::toXml() const {
  pugi::xml_document document;
  pugi::xml_node values = document.append_child("Values");
  for (int n = 1; n <= kValueCount; ++n) album::AddTextElement(values, elementName(n), m_values[n - 1]);
  return album::XmlDocumentText(document);
}

QString FrameRecord::text(int n) const {
  return (n >= 1 && n <= kValueCount) ? m_values[n - 1] : QString();
}

int FrameRecord::number(int n) const {
  // The stored text is parsed on each call, so text values such as "V20" give their leading
  // number.
  return (n >= 1 && n <= kValueCount) ? album::LeadingInteger(m_values[n - 1]) : 0;
}

void FrameRecord::setText(int n, const QString& text) {
  if (n >= 1 && n <= kValueCount) m_values[n - 1] = text;
}

void FrameRecord::setNumber(int n, int value) { setText(n, QString::number(value)); }

QString PhotoOfFrame(const QString& reference, const QString& kind) {
  const QString ref = reference.trimmed();
  // Example: "ID=ab" has 5 characters and gives "", so a usable reference needs more than its
  // prefix.
  if (ref.size() <= 5) return {};
  const QString wanted = kind.toUpper();
  if (ref.left(3).toUpper() == QLatin1String("ID=")) {
    // A reference of the other kind gives "" rather than the wrong part.
    return wanted == QLatin1String("ID") ? ref.mid(3) : QString();
  }
  if (ref.left(5).toUpper() == QLatin1String("FILE=")) {
    return wanted == QLatin1String("FILE") ? ref.mid(5) : QString();
  }
  return {};
}

}  // namespace vtl::editor
