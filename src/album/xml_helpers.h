#pragma once
// Small helpers over pugixml shared by every reader and writer of the album
// documents: building elements with text, finding texts by name or by path,
// loading and serialising documents, and the text <-> number rules of the
// documents.
#include <QString>

#include <pugixml.hpp>

namespace vtl::album {

// True for a plain XML element name: a letter or "_", then letters, digits,
// "_", "-" or ".". No ":", blanks, brackets or XPath operators, so such a name
// can be put into an XPath without changing what the XPath does.
bool IsPlainXmlName(const QString& name);

// Appends an element `name` with the text `text` to `parent` and returns it.
// A null node when `parent` is null or `name` is not a plain name.
pugi::xml_node AddTextElement(pugi::xml_node parent, const QString& name, const QString& text);
// Sets (or replaces) an attribute on an element; false when it cannot.
bool SetElementAttribute(pugi::xml_node node, const QString& name, const QString& value);

// The text of a node as a DOM's text content: for an element, every text and
// CDATA below it in document order; for an attribute or a text node, its value.
QString NodeText(const pugi::xml_node& node);
QString NodeText(const pugi::xpath_node& node);
// Only the text and CDATA children of the node itself, in order.
QString OwnText(const pugi::xml_node& node);

// Text of the first descendant element that ".//" + `name` selects, names
// matched exactly; `defaultText` when there is none or `name` is not a plain
// name (outside text never reaches the XPath). An empty element gives "".
QString GetChildText(pugi::xml_node node, const QString& name, const QString& defaultText);

// Loads `xmlText` as a new document and returns the text of the first node the
// XPath selects. Empty text when the document does not parse, has no root
// element, the XPath is invalid or selects nothing; never throws.
QString GetXmlPathText(const QString& xmlText, const QString& xpath);

// Walks `path` ("A/B/C") from `node`: each step takes the first child element
// whose local name equals the step when both are upper-cased. A null node when
// a step is missing or empty.
pugi::xml_node FindChildByPath(pugi::xml_node node, const QString& path);
// NodeText of FindChildByPath; empty when a step is missing.
QString GetChildTextByPath(pugi::xml_node node, const QString& path);

// Parses a document held as text. Texts made only of blanks are kept when they
// are an element's only content (an album name of one blank survives). False
// when it does not parse or has no root element.
bool LoadXmlText(pugi::xml_document& document, const QString& xmlText);

// The document as text: no declaration, no indentation (format_raw), so no
// blank is ever added to a text. A carriage return in a text is written as a
// character reference, so that the line-end rule of the reader keeps it.
QString XmlDocumentText(const pugi::xml_document& document);

// The leading-number rule of the documents. Blanks (spaces, tabs, line ends) in
// front are skipped, then an optional "+" or "-", then the longest run of
// decimal digits; no digits gives 0. "12abc" -> 12, " 7" -> 7, "-3" -> -3,
// "12.7" -> 12, "abc" -> 0. A number beyond the int range is clamped to it.
int LeadingInteger(const QString& text);
// As LeadingInteger, with an optional "." and fraction digits (".5" -> 0.5,
// "5." -> 5). Always "." whatever the locale; no exponent ("1e3" -> 1). Beyond
// the float range the result is clamped to the largest float; below the
// smallest it is 0.
float LeadingDecimal(const QString& text);
// The shortest plain decimal text that reads back as the same float: 20.5, 30,
// 0.1, never an exponent. Not-a-number and infinities are written as 0.
QString DecimalText(float value);

}  // namespace vtl::album
