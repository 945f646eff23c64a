/*
 * Checks the XML helpers around pugixml: reading the leading number of a text, writing a float as
 * plain decimal text that reads back exactly, finding element text below a node by name, by XPath
 * or by a case-blind child path, and building, serialising and reloading documents. Number parsing
 * is tested on hand-picked edge cases and on a stride through all float bit patterns. The lookup
 * tests load their documents through the local parse helper, which goes through LoadXmlText. The
 * building tests write with AddTextElement and SetElementAttribute, serialise with XmlDocumentText
 * and read the result back with LoadXmlText and NodeText.
 */
#include "album/xml_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace vtl::album;

namespace {

// Records a test failure if the text does not load, but still returns the document so the calling
// test runs on.
pugi::xml_document parse(const char* text) {
  pugi::xml_document document;
  EXPECT_TRUE(LoadXmlText(document, QString::fromUtf8(text))) << text;
  return document;
}

}  // namespace

// Leading spaces, tabs and line ends are skipped; one sign is allowed but must touch the digits,
// so "- 3" and "--3" give 0; reading stops at the first non-digit, so "12.7" gives 12; no digits
// gives 0; values past the int range clamp, so "2147483648" gives 2147483647 and "-2147483649"
// gives -2147483648.
TEST(LeadingNumber, IntegerTakesTheLongestLeadingDecimalNumber) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"12abc", 12}, {"abc", 0},        {"", 0},       {" 7", 7},     {"\t\r\n 7", 7},
      {"-3", -3},    {"+4", 4},         {"- 3", 0},    {"--3", 0},    {"12.7", 12},
      {"007", 7},    {"1 2", 1},        {"x12", 0},    {"-", 0},      {"2147483647", kMax},
      {"2147483648", kMax}, {"-2147483648", kMin}, {"-2147483649", kMin},
      {"99999999999999999999999999", kMax}, {"-99999999999999999999999", kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingInteger(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
  // Only ASCII digits count: full-width digits are text.
  EXPECT_EQ(LeadingInteger(QStringLiteral("１２")), 0);
}

// Reading stops at anything but digits and one dot, so "1,5" gives 1 in any locale and "1e3" gives
// 1 because no exponent is read; digits on one side of the dot are enough, and a lone dot gives 0.
TEST(LeadingNumber, DecimalUsesTheDotWhateverTheLocale) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"20.5", 20.5f}, {"30", 30.0f}, {"0.1", 0.1f},    {".5", 0.5f},    {"5.", 5.0f},
      {"-2.25x", -2.25f}, {" 3.5", 3.5f}, {"1e3", 1.0f}, {"1,5", 1.0f}, {"abc", 0.0f},
      {".", 0.0f},     {"-.", 0.0f},   {"", 0.0f},       {"0.000001", 0.000001f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingDecimal(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
  // 1 followed by 60 zeros is 1e60, beyond the largest float near 3.4e38, so it clamps to that
  // value instead of infinity; the negative clamps likewise.
  EXPECT_EQ(LeadingDecimal(QStringLiteral("1") + QString(60, QLatin1Char('0'))),
            std::numeric_limits<float>::max());
  EXPECT_EQ(LeadingDecimal(QStringLiteral("-1") + QString(60, QLatin1Char('0'))),
            -std::numeric_limits<float>::max());
  // 1e-61 lies below the smallest subnormal float, near 1.4e-45, so it reads as zero.
  EXPECT_EQ(LeadingDecimal(QStringLiteral("0.") + QString(60, QLatin1Char('0')) +
                           QStringLiteral("1")),
            0.0f);
}

// Output never uses exponent form and has no trailing zeros or dot: 1e-7f is written with all its
// leading zeros, 1e10f with all ten zeros, 2^24 as its full integer; NaN and infinity are written
// as "0".
TEST(LeadingNumber, DecimalTextIsShortestPlainDecimal) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {20.5f, "20.5"}, {30.0f, "30"},   {0.1f, "0.1"},   {-2.25f, "-2.25"},
      {1e-7f, "0.0000001"}, {16777216.0f, "16777216"}, {1e10f, "10000000000"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
      {std::numeric_limits<float>::infinity(), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalText(c.value), QString::fromLatin1(c.expected)) << c.expected;
  }
}

TEST(LeadingNumber, EveryFiniteFloatSurvivesWritingAndReading) {
  // A stride through all bit patterns reaches every exponent, subnormals too.
  int checked = 0;
  // The 64-bit counter lets the loop end after 0xffffffff instead of wrapping; a stride of 40009
  // visits about 107,000 patterns, roughly 209 in each 2^23-wide block of one exponent, so every
  // exponent from the subnormals up is hit, and skipping NaN and infinities still leaves over
  // 100,000.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 40009) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    float value;
    // memcpy moves the bits into the float without breaking aliasing rules.
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    const QString text = DecimalText(value);
    ASSERT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
    // Exact equality: the text must read back to the very same float, not a neighbour.
    ASSERT_EQ(LeadingDecimal(text), value) << text.toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 100000);
  // The stride may miss the two extremes, so the largest float and the smallest subnormal are
  // tried directly.
  EXPECT_EQ(LeadingDecimal(DecimalText(std::numeric_limits<float>::max())),
            std::numeric_limits<float>::max());
  EXPECT_EQ(LeadingDecimal(DecimalText(std::numeric_limits<float>::denorm_min())),
            std::numeric_limits<float>::denorm_min());
}

TEST(GetChildText, FindsTheFirstDescendantByExactName) {
  const auto document = parse(
      "<r><a><AlbumName>inner</AlbumName></a><AlbumName>outer</AlbumName>"
      "<Empty/><Mixed>x<b>y</b>z</Mixed></r>");
  // The search runs in document order, so the AlbumName inside <a> is found before the later one
  // at the top level.
  EXPECT_EQ(GetChildText(document, QStringLiteral("AlbumName"), QStringLiteral("d")),
            QStringLiteral("inner"));
  EXPECT_EQ(GetChildText(document.document_element().child("a"), QStringLiteral("AlbumName"),
                         QStringLiteral("d")),
            QStringLiteral("inner"));
  // Names match exactly; an empty element is found and gives "", not the default.
  EXPECT_EQ(GetChildText(document, QStringLiteral("albumname"), QStringLiteral("d")),
            QStringLiteral("d"));
  EXPECT_EQ(GetChildText(document, QStringLiteral("Empty"), QStringLiteral("d")), QString());
  // Mixed content gives all its descendant text joined, "xyz".
  EXPECT_EQ(GetChildText(document, QStringLiteral("Mixed"), QString()), QStringLiteral("xyz"));
  // The search is below the node: the node itself does not count.
  EXPECT_EQ(GetChildText(document.document_element().child("Empty"), QStringLiteral("Empty"),
                         QStringLiteral("d")),
            QStringLiteral("d"));
  // A null node gives the default.
  EXPECT_EQ(GetChildText(pugi::xml_node(), QStringLiteral("a"), QStringLiteral("d")),
            QStringLiteral("d"));
}

TEST(GetChildText, NamesThatWouldChangeTheXPathGiveTheDefault) {
  const auto document = parse("<r><AlbumName>n</AlbumName><Secret>s</Secret></r>");
  // Each of these would select something if it reached the XPath unchanged.
  for (const char* name : {"*", "Secret | //AlbumName", "AlbumName[1]", "../r", "r/Secret",
                           "@x", "text()", "", " AlbumName", "AlbumName ", "x:AlbumName",
                           "1AlbumName", "AlbumName)"}) {
    // None of these is a plain XML name: XPath operators, predicates, axes, attributes, functions,
    // whitespace at either end, a prefix, a leading digit and an empty name all give the default,
    // not a match.
    EXPECT_EQ(GetChildText(document, QString::fromUtf8(name), QStringLiteral("d")),
              QStringLiteral("d"))
        << name;
  }
  // Plain names may mix case and digits, use underscore, dot and hyphen, and hold non-ASCII
  // letters.
  EXPECT_TRUE(IsPlainXmlName(QStringLiteral("TempLateINDEX12")));
  EXPECT_TRUE(IsPlainXmlName(QStringLiteral("_a.b-c")));
  EXPECT_TRUE(IsPlainXmlName(QStringLiteral("相册")));
}

TEST(GetXmlPathText, SelectsByXPathAndIsEmptyOnAnyFailure) {
  const QString document =
      QStringLiteral("<root v=\"9\"><version>2.1</version><masterupdate>1</masterupdate></root>");
  // GetXmlPathText parses the text itself and returns the text of the selected node, an attribute
  // included.
  EXPECT_EQ(GetXmlPathText(document, QStringLiteral("root/version")), QStringLiteral("2.1"));
  EXPECT_EQ(GetXmlPathText(document, QStringLiteral("root/masterupdate")), QStringLiteral("1"));
  EXPECT_EQ(GetXmlPathText(document, QStringLiteral("root/@v")), QStringLiteral("9"));
  // A path that selects nothing gives the same empty string as the failures below.
  EXPECT_EQ(GetXmlPathText(document, QStringLiteral("root/missing")), QString());

  const struct {
    const char* text;
    const char* xpath;
  } failures[] = {
      {"garbage \x01\x02 <<<", "root/version"},
      {"", "root/version"},
      {"<!-- only a comment -->", "root/version"},
      {"<root><version>2.1</version>", "root/version"},  // not closed
      {"<root><version>2.1</version></root>", "root/["},  // invalid XPath
      {"<root><version>2.1</version></root>", "count(//version)"},  // not a node set
      {"<root><version>2.1</version></root>", ""},
  };
  // Unparseable or unclosed text, a document with no element, an XPath that does not compile or
  // yields no nodes, and an empty XPath all come back empty.
  for (const auto& f : failures) {
    EXPECT_EQ(GetXmlPathText(QString::fromUtf8(f.text), QString::fromUtf8(f.xpath)), QString())
        << f.text << " / " << f.xpath;
  }
}

TEST(GetChildTextByPath, StepsMatchChildrenWithoutRegardToCase) {
  const auto document = parse(
      "<AlbumInfo><AlbumID>77</AlbumID><albumsize>2</albumsize>"
      "<TempLates><TempLateINDEX0><CheckResult>OK</CheckResult></TempLateINDEX0></TempLates>"
      "<p:Prefixed>pre</p:Prefixed><Twice>1</Twice><Twice>2</Twice></AlbumInfo>");
  const pugi::xml_node root = document.document_element();
  // Each step matches a direct child by name with case ignored, a prefix is not compared, and the
  // first of equal siblings wins; from the document node the root element is the first step.
  EXPECT_EQ(GetChildTextByPath(root, QStringLiteral("ALbumID")), QStringLiteral("77"));
  EXPECT_EQ(GetChildTextByPath(root, QStringLiteral("AlbumSize")), QStringLiteral("2"));
  EXPECT_EQ(GetChildTextByPath(root, QStringLiteral("templates/templateindex0/checkresult")),
            QStringLiteral("OK"));
  EXPECT_EQ(GetChildTextByPath(root, QStringLiteral("Prefixed")), QStringLiteral("pre"));
  EXPECT_EQ(GetChildTextByPath(root, QStringLiteral("Twice")), QStringLiteral("1"));
  EXPECT_EQ(GetChildTextByPath(document, QStringLiteral("AlbumInfo/AlbumID")),
            QStringLiteral("77"));
  // Children only, never deeper; a missing or empty step gives "".
  for (const char* path : {"CheckResult", "TempLates/Missing", "TempLates//CheckResult", "",
                           "/AlbumID", "AlbumID/"}) {
    // Steps never search deeper than one level, and an empty step from a leading, trailing or
    // doubled slash gives an empty result.
    EXPECT_EQ(GetChildTextByPath(root, QString::fromUtf8(path)), QString()) << path;
  }
}

TEST(XmlText, TextsSurviveSerialisingAndLoading) {
  // Texts that strain the writer: markup characters and a CDATA end marker, CR LF and bare CR line
  // ends, whitespace-only text, padding, non-ASCII text and an empty string.
  const QString texts[] = {
      QStringLiteral("<&>\"' ]]>"), QStringLiteral("line\r\nnext\rlast"), QStringLiteral(" "),
      QStringLiteral("\t"),         QStringLiteral(" padded "),         QStringLiteral("我的相册"),
      QString(),
  };
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("r");
  for (const QString& text : texts) {
    ASSERT_TRUE(AddTextElement(root, QStringLiteral("t"), text));
  }
  ASSERT_TRUE(SetElementAttribute(root, QStringLiteral("a"), QStringLiteral("1 & \"2\"")));
  // Setting the same attribute twice replaces its value, so only "<3>" is read back.
  ASSERT_TRUE(SetElementAttribute(root, QStringLiteral("a"), QStringLiteral("<3>")));
  const QString serialised = XmlDocumentText(document);
  // The root element comes first, with no declaration before it.
  EXPECT_TRUE(serialised.startsWith(QStringLiteral("<r a=")));
  // A raw CR would come back as LF from the reader's line-end rule.
  EXPECT_FALSE(serialised.contains(QLatin1Char('\r')));

  pugi::xml_document loaded;
  ASSERT_TRUE(LoadXmlText(loaded, serialised));
  // Elements are read back in the order they were added.
  pugi::xml_node element = loaded.document_element().first_child();
  for (const QString& text : texts) {
    ASSERT_TRUE(element);
    EXPECT_EQ(NodeText(element), text);
    element = element.next_sibling();
  }
  EXPECT_STREQ(loaded.document_element().attribute("a").value(), "<3>");
}

TEST(XmlText, BadNamesAndNullParentsBuildNothing) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("r");
  // A null parent, or a name that is not a plain XML name, makes the call return false.
  EXPECT_FALSE(AddTextElement(pugi::xml_node(), QStringLiteral("a"), QStringLiteral("x")));
  EXPECT_FALSE(AddTextElement(root, QStringLiteral("a b"), QStringLiteral("x")));
  EXPECT_FALSE(AddTextElement(root, QStringLiteral("<a>"), QStringLiteral("x")));
  EXPECT_FALSE(SetElementAttribute(root, QStringLiteral("a=\"1\""), QStringLiteral("x")));
  // No partial child or attribute is left behind: the document still serialises as an empty root.
  EXPECT_FALSE(root.first_child());
  EXPECT_EQ(XmlDocumentText(document), QStringLiteral("<r/>"));
}
