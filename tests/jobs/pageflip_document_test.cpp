/*
 * Checks the page-flip player's data: PageflipDocumentText builds an XML text with a Settings
 * element followed by a PageOrder element, and PageflipScriptText wraps that XML as a JSON string
 * in a one-line script. Each test parses the produced bytes back with pugixml or QJsonDocument. It
 * then compares attribute names, values and order against fixed lists, so a renamed, moved or
 * extra attribute fails. The last test checks that WritePageflipDocument puts both files under a
 * fresh test folder, with bytes equal to what the two text functions return for the same input.
 */
#include "jobs/pageflip_document.h"

#include "support/test_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace vtl::jobs {
namespace {

// The 26 attributes that follow the optional PageWidth/PageHeight pair, in the exact order the
// writer must emit them. The size-class test appends this list after that pair, so adding or
// moving a setting in the writer means changing this list too.
const std::vector<std::string> kSettingsAfterSize = {
    "AutoSize",          "StartPage",           "Hardcover",
    "LargeCover",        "HcoverAngle",         "ClickArea",
    "AutoFlipArea",      "GotoPageSpeed",       "MousePursuitSpeed",
    "OnReleaseSpeed",    "FlippingEnabled",     "TransparencyEnabled",
    "BackgroundColour",  "ZoomAreaWidth",       "ZoomAreaHeight",
    "ThumbnailsEnabled", "ThumbnailsOnEachSide", "ThumbnailsOnFacingPages",
    "ThumbnailMargin",   "ThumbnailPadding",    "ThumbnailBorderWidth",
    "ThumbnailBorderColor", "ThumbnailBorderHoverColor", "MouseHandler",
    "FlipBeforeLoaded",  "MinPagesBeforeFlip"};

// Returns (name, value) pairs in document order rather than a map, so that EXPECT_EQ against a
// list catches a swapped, missing or repeated attribute.
std::vector<std::pair<std::string, std::string>> attributes(pugi::xml_node node) {
  std::vector<std::pair<std::string, std::string>> list;
  for (pugi::xml_attribute a : node.attributes()) list.emplace_back(a.name(), a.value());
  return list;
}

// Size classes 0, 1 and 2 each carry their own width and height, while 3 and -1 are outside that
// range and must write no PageWidth/PageHeight at all, leaving the other settings as they are.
// Example: class 0 expects 28 names (the pair, then the 26 of kSettingsAfterSize), while class 3
// expects only the 26.
TEST(PageflipDocument, SettingsInTheirOrderWithThePageSizeOfSizeClassesZeroToTwoOnly) {
  struct Case {
    int size;
    const char* width;  // nullptr: no page size written
    const char* height;
  };
  for (const Case& c : {Case{0, "500", "367"}, Case{1, "500", "500"}, Case{2, "367", "500"},
                        Case{3, nullptr, nullptr}, Case{-1, nullptr, nullptr}}) {
    // Tags every failure inside the loop with the size class being checked.
    SCOPED_TRACE(c.size);
    const QByteArray text = PageflipDocumentText(c.size, {});
    // The declaration must be the very first bytes; the first 60 bytes are printed on failure to
    // show what came instead.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.left(60).data();
    pugi::xml_document doc;
    // ASSERT rather than EXPECT, because every later check walks the parsed tree.
    ASSERT_TRUE(doc.load_buffer(text.constData(), text.size()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "PageflipDataSet");
    // first_child and next_sibling check that Settings comes before PageOrder, not only that both
    // exist.
    EXPECT_STREQ(root.first_child().name(), "Settings");
    EXPECT_STREQ(root.first_child().next_sibling().name(), "PageOrder");
    const auto settings = attributes(root.child("Settings"));
    std::vector<std::string> names;
    for (const auto& [name, value] : settings) names.push_back(name);
    std::vector<std::string> expected;
    // The expected list starts with the size pair only when the case has a width.
    if (c.width) expected = {"PageWidth", "PageHeight"};
    expected.insert(expected.end(), kSettingsAfterSize.begin(), kSettingsAfterSize.end());
    EXPECT_EQ(names, expected);
    if (c.width) {
      // Indexes 0 and 1 are known to be PageWidth and PageHeight because the name list has already
      // matched.
      EXPECT_EQ(settings[0].second, c.width);
      EXPECT_EQ(settings[1].second, c.height);
    }
  }
}

// Pins every value for size class 1, in order. Letter case is compared too, so BackgroundColour's
// upper-case prefix and the border colours' lower-case one must both come out exactly as listed.
TEST(PageflipDocument, SettingValuesAreThePlayersOwn) {
  pugi::xml_document doc;
  const QByteArray text = PageflipDocumentText(1, {});
  ASSERT_TRUE(doc.load_buffer(text.constData(), text.size()));
  const pugi::xml_node settings = doc.child("PageflipDataSet").child("Settings");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"PageWidth", "500"}, {"PageHeight", "500"}, {"AutoSize", "true"}, {"StartPage", "1"},
      {"Hardcover", "true"}, {"LargeCover", "true"}, {"HcoverAngle", "-30"},
      {"ClickArea", "64"}, {"AutoFlipArea", "56"}, {"GotoPageSpeed", "2"},
      {"MousePursuitSpeed", "5"}, {"OnReleaseSpeed", "3"}, {"FlippingEnabled", "true"},
      {"TransparencyEnabled", "true"}, {"BackgroundColour", "0XFFFFFF"},
      {"ZoomAreaWidth", "500"}, {"ZoomAreaHeight", "500"}, {"ThumbnailsEnabled", "true"},
      {"ThumbnailsOnEachSide", "false"}, {"ThumbnailsOnFacingPages", "true"},
      {"ThumbnailMargin", "0"}, {"ThumbnailPadding", "20"}, {"ThumbnailBorderWidth", "0"},
      {"ThumbnailBorderColor", "0x000000"}, {"ThumbnailBorderHoverColor", "0x000000"},
      {"MouseHandler", "true"}, {"FlipBeforeLoaded", "false"}, {"MinPagesBeforeFlip", "3"}};
  EXPECT_EQ(attributes(settings), expected);
}

// One PageData element is written per input pair, in input order. A true flag adds a TearOff
// attribute with the value "false"; a false flag adds no TearOff at all. The second path mixes
// non-ASCII characters, a quote, an ampersand and a space, which must be escaped in the XML and
// come back unchanged after parsing.
TEST(PageflipDocument, PagesInOrderWithTearOffOnlyWhereAsked) {
  const QByteArray text = PageflipDocumentText(
      0, {{"Photo/tp1.tmp", true}, {"/tmp/vtlflash/相册 \"a\"&.jpg", false}});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text.constData(), text.size()));
  const pugi::xml_node order = doc.child("PageflipDataSet").child("PageOrder");
  std::vector<std::vector<std::pair<std::string, std::string>>> pages;
  for (pugi::xml_node page : order.children()) {
    EXPECT_STREQ(page.name(), "PageData");
    // PageData elements carry everything in attributes and must have no child nodes.
    EXPECT_TRUE(page.first_child().empty());
    pages.push_back(attributes(page));
  }
  const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
      {{"PageFile", "Photo/tp1.tmp"}, {"TearOff", "false"}},
      {{"PageFile", "/tmp/vtlflash/相册 \"a\"&.jpg"}}};
  EXPECT_EQ(pages, expected);
}

// The path holds a quote, a backslash, a newline and non-ASCII characters. These check that the
// JSON escaping is done correctly: an unescaped newline would break the one-line count, and the
// decoded string must equal the XML exactly.
TEST(PageflipDocument, ScriptHoldsTheWholeXmlAsOneJsonString) {
  const QByteArray xml = PageflipDocumentText(2, {{"/tmp/a \"b\"\\c\n相册.jpg", true}});
  const QByteArray script = PageflipScriptText(xml);
  const QByteArray head = "window.folimoraPageData = ";
  ASSERT_TRUE(script.startsWith(head));
  ASSERT_TRUE(script.endsWith(";\n"));
  EXPECT_EQ(script.count('\n'), 1);  // one statement, one line
  // Takes the bytes between the assignment head and the trailing two-byte ";\n", which should be a
  // bare JSON string literal.
  const QByteArray literal = script.mid(head.size(), script.size() - head.size() - 2);
  // Wrapping the literal in brackets lets QJsonDocument, which needs an array or object at the top
  // level, parse a lone string.
  const QJsonDocument parsed = QJsonDocument::fromJson("[" + literal + "]");
  ASSERT_TRUE(parsed.isArray());
  EXPECT_EQ(parsed.array().at(0).toString(), QString::fromUtf8(xml));
}

// The script file is compared with PageflipScriptText of the XML file's bytes as read back, so
// both files must describe the same document.
TEST(PageflipDocument, WritesScriptAndXmlIntoANewFolder) {
  test::TestFolder folder;
  const QString xmlPath = folder.path("data/flash/photo/pagedata.xml");
  QString error;
  ASSERT_TRUE(WritePageflipDocument(xmlPath, 0, {{"a.jpg", true}}, error)) << error.toStdString();
  const QByteArray xml = folder.read("data/flash/photo/pagedata.xml");
  EXPECT_EQ(xml, PageflipDocumentText(0, {{"a.jpg", true}}));
  EXPECT_EQ(folder.read("data/flash/photo/pagedata.js"), PageflipScriptText(xml));
}

}  // namespace
}  // namespace vtl::jobs
