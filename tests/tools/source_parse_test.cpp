/*
 * Tests the parsers for template and product source texts, and the table of page geometry by size
 * class. Each source is given as text along with a path. The path supplies the template identifier
 * or checks the product id, and it is the file named in errors. A parse error carries a file, a
 * 1-based line and a message, and the tests match the message by substring. The tables of bad
 * sources each add one defect to an otherwise good text and give the line where it must be
 * reported.
 */
#include "authoring/page_geometry.h"
#include "authoring/product_source.h"
#include "authoring/template_source.h"

#include "support/test_folder.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

using namespace vtl;
using namespace vtl::authoring;

namespace {

// Header keys come first, then one block of each kind. The "\\n" in the text value must become a
// real line break once parsed.
constexpr char kGoodTemplate[] =
    "# two photos\n"
    "name     双图 经典\n"
    "size     landscape\n"
    "background gradient 255,255,255 240,236,228 radial\n"
    "\n"
    "[photo]\n"
    "rect     20 30 128 150\n"
    "border   2 255,255,255\n"
    "shadow   1.5 70\n"
    "[text]\n"
    "rect     20 188 261 16\n"
    "text     我们的\\n夏天\n"
    "align    centre\n"
    "bold     yes\n"
    "[shape]\n"
    "shape    line\n"
    "rect     20 22 261 0\n"
    "stroke   0.4 190,180,165\n";

TEST(TemplateSourceTest, ReadsEveryPartOfAGoodSource) {
  test::TestFolder folder;
  SourceError error;
  const auto source = ParseTemplateText(folder.path("L2-classic.tpl"), kGoodTemplate, error);
  ASSERT_TRUE(source) << error.text().toStdString();
  // The identifier is the file name without ".tpl".
  EXPECT_EQ(source->id, "L2-classic");
  EXPECT_EQ(source->name, "双图 经典");
  EXPECT_EQ(source->sizeClass, 0);
  EXPECT_EQ(source->kind, 0);  // the size class unless given
  EXPECT_EQ(source->background.kind, Background::Kind::Gradient);
  EXPECT_EQ(source->background.direction, Background::Direction::Radial);
  EXPECT_EQ(source->background.second, QColor(240, 236, 228));
  ASSERT_EQ(source->blocks.size(), 3u);
  EXPECT_EQ(source->photoCount(), 1);
  const auto& photo = std::get<PhotoBlock>(source->blocks[0]);
  EXPECT_EQ(photo.line, 6);
  EXPECT_DOUBLE_EQ(photo.rect.width, 128);
  EXPECT_DOUBLE_EQ(photo.shadowOffset, 1.5);
  EXPECT_EQ(photo.shadowOpacity, 70);
  const auto& text = std::get<TextBlock>(source->blocks[1]);
  EXPECT_EQ(text.text, "我们的\n夏天");
  EXPECT_EQ(text.align, TextBlock::Align::Centre);
  EXPECT_TRUE(text.bold);
  // No "font" key is given, so this is the default.
  EXPECT_EQ(text.font, "Noto Sans CJK SC");
  const auto& line = std::get<ShapeBlock>(source->blocks[2]);
  EXPECT_EQ(line.shape, ShapeBlock::Shape::Line);
  EXPECT_DOUBLE_EQ(line.strokeWidth, 0.4);
}

// One defect: a label for the trace, the text added after a good header, the line where the error
// must be reported, and a part of the message.
struct BadSource {
  const char* what;
  const char* text;
  int line;
  const char* message;  // a part of the message
};

// Every source is a good header ("name"/"size" first) plus what is tested.
const BadSource kBadTemplates[] = {
    {"unknown key", "colour 1,2,3\n", 3, "unknown key \"colour\""},
    {"unknown block", "[frame]\n", 3, "unknown block [frame]"},
    {"block line", "[photo\n", 3, "a block line"},
    {"text on two lines", "[text]\nrect 20 30 40 20\ntext 我们\n的夏天\n", 6, "does not start with a key"},
    {"key twice", "[photo]\nrect 20 30 40 40\nrect 20 30 40 40\n", 5, "\"rect\" is given twice"},
    {"photo without rect", "[photo]\nborder 1 255,255,255\n", 3, "[photo] has no \"rect\""},
    {"rect with three values", "[photo]\nrect 20 30 40\n", 4, "takes 4 value(s), not 3"},
    {"length not a number", "[photo]\nrect 20 30 4o 40\n", 4, "\"4o\" is not a length"},
    {"zero width", "[photo]\nrect 20 30 0 40\n", 4, "must be above 0"},
    {"bad colour", "background colour 255,255\n", 3, "not a colour"},
    {"colour out of range", "[photo]\nrect 20 30 40 40\nborder 1 256,0,0\n", 5, "not a colour"},
    {"bad background form", "background marble 1,2,3\n", 3, "not colour, gradient, paper or picture"},
    {"missing picture file", "background picture nowhere.png\n", 3, "not found"},
    {"bad direction", "background gradient 1,1,1 2,2,2 sideways\n", 3, "not one of"},
    {"grain too strong", "background paper 1,1,1 99\n", 3, "from 0 to 40"},
    {"dpi out of range", "dpi 20\n", 3, "from 50 to 300"},
    {"bad align", "[text]\nrect 20 30 40 20\ntext a\nalign middle\n", 6, "not one of"},
    {"bold not yes/no", "[text]\nrect 20 30 40 20\ntext a\nbold 1\n", 6, "\"yes\" or \"no\""},
    {"text without text", "[text]\nrect 20 30 40 20\n", 3, "[text] has no \"text\""},
    {"line without stroke", "[shape]\nshape line\nrect 20 30 40 0\n", 3, "a line needs a \"stroke\""},
    {"shape with nothing to draw", "[shape]\nshape rectangle\nrect 0 0 40 40\n", 3, "needs a \"fill\" or a \"stroke\""},
    {"line of no length", "[shape]\nshape line\nrect 20 30 0 0\nstroke 1 0,0,0\n", 5, "a line needs a length"},
    {"photo in the fold band", "[photo]\nrect 5 30 100 100\n", 3, "fold band"},
    {"photo at the right edge", "[photo]\nrect 200 30 95 100\n", 3, "fold band"},
    {"border into the fold band", "[photo]\nrect 11 30 100 100\nborder 2 255,255,255\n", 3, "fold band"},
    {"shadow into the trim band", "[photo]\nrect 20 100 100 114\nshadow 2\n", 3, "trim band"},
    {"text into the trim band", "[text]\nrect 20 1 100 10\ntext a\n", 3, "trim band"},
};

TEST(TemplateSourceTest, BadSourcesNameTheFileAndLine) {
  test::TestFolder folder;
  const QString path = folder.path("bad.tpl");
  for (const BadSource& bad : kBadTemplates) {
    SCOPED_TRACE(bad.what);
    const QByteArray text = QByteArray("name 测试\nsize landscape\n") + bad.text;
    SourceError error;
    EXPECT_FALSE(ParseTemplateText(path, text, error));
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.line, bad.line) << error.text().toStdString();
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(bad.message))) << error.text().toStdString();
    // text() must begin with "path:line: ".
    EXPECT_TRUE(error.text().startsWith(path + QStringLiteral(":%1: ").arg(bad.line)));
  }
}

// Errors that are not tied to one line: missing header keys, an unknown size, a file name that is
// not an identifier, bytes that are not UTF-8, and a name over 32 bytes after conversion. Only the
// message is checked here.
TEST(TemplateSourceTest, WholeFileErrors) {
  test::TestFolder folder;
  struct Case {
    const char* file;
    QByteArray text;
    const char* message;
  } cases[] = {
      {"a.tpl", "size square\n", "no \"name\""},
      {"a.tpl", "name a\n", "no \"size\""},
      {"a.tpl", "name a\nsize round\n", "not landscape, square or portrait"},
      {"a b.tpl", "name a\nsize square\n", "not a template identifier"},
      {"a.tpl", "name \xff\xfe\n", "not UTF-8"},
      // 17 Chinese characters are 34 bytes in the code page.
      {"a.tpl", "name 一二三四五六七八九十一二三四五六七\nsize square\n", "longer than 32 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SourceError error;
    EXPECT_FALSE(ParseTemplateText(folder.path(QString::fromUtf8(c.file)), c.text, error));
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.message))) << error.text().toStdString();
  }
  SourceError error;
  // ParseTemplateSource reads from disk, so a file that is not there reports "cannot be read".
  EXPECT_FALSE(ParseTemplateSource(folder.path("missing.tpl"), error));
  EXPECT_TRUE(error.message.contains("cannot be read"));
}

// The picture path is resolved against the folder of the source, and TemplateInputs lists it as
// the full path there.
TEST(TemplateSourceTest, PicturesAreFoundBesideTheSource) {
  test::TestFolder folder;
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(QDir().mkpath(folder.path("pics")) && picture.save(folder.path("pics/leaf.png")));
  SourceError error;
  const auto source = ParseTemplateText(folder.path("a.tpl"),
                                        "name a\nsize square\n[picture]\nfile pics/leaf.png\nrect 0 0 10 10\n",
                                        error);
  ASSERT_TRUE(source) << error.text().toStdString();
  EXPECT_EQ(TemplateInputs(*source), QStringList{folder.path("pics/leaf.png")});
}

TEST(PageGeometryTest, SizeClassesAsTheProgramMakesAlbums) {
  struct Case {
    int sizeClass;
    int pixelWidth, pixelHeight, canvasWidth, canvasHeight;
  } cases[] = {{0, 3010, 2210, 681, 500}, {1, 2960, 2960, 500, 500}, {2, 2210, 3010, 500, 681}};
  // For each of the three size classes, the print pixels, the canvas and the safe margins are
  // checked; class 3 has no geometry.
  for (const Case& c : cases) {
    const auto page = PageGeometryOf(c.sizeClass);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelWidth, c.pixelWidth);
    EXPECT_EQ(page->pixelHeight, c.pixelHeight);
    EXPECT_EQ(page->canvasWidth, c.canvasWidth);
    EXPECT_EQ(page->canvasHeight, c.canvasHeight);
    const SafeMargins safe = SafeMarginsOf(*page);
    // One centimetre of canvas pixels, and the trim band's inner edge.
    EXPECT_NEAR(safe.sideMm, 10.1, 0.1);
    EXPECT_GT(safe.topBottomMm, 3.0);
    EXPECT_LT(safe.topBottomMm, 5.0);
  }
  EXPECT_FALSE(PageGeometryOf(3));
}

constexpr auto& kGoodProduct = test::kToolProductSource;

TEST(ProductSourceTest, ReadsAProductAndNamesItsSpreads) {
  test::TestFolder folder;
  SourceError error;
  const auto product = ParseProductText(folder.path("1001.product"), kGoodProduct, error);
  ASSERT_TRUE(product) << error.text().toStdString();
  EXPECT_EQ(product->productId, 1001);
  EXPECT_EQ(product->spreads, 11);
  // spreadTemplates(n) gives a pair of (left, right) template identifiers; spread 1 has an empty
  // left side.
  EXPECT_EQ(product->spreadTemplates(0), std::make_pair(QString("L-back"), QString("L-front")));
  EXPECT_EQ(product->spreadTemplates(1), std::make_pair(QString(), QString("L-one")));
  EXPECT_EQ(product->spreadTemplates(2), std::make_pair(QString("L-two"), QString("L-two")));
  EXPECT_EQ(product->spreadTemplates(3), std::make_pair(QString("L-one"), QString("L-front")));
  EXPECT_EQ(product->spreadTemplates(4), std::make_pair(QString("L-two"), QString("L-two")));
  // The front cover second, each template once.
  EXPECT_EQ(product->templateIds(), (QStringList{"L-back", "L-front", "L-one", "L-two"}));
}

TEST(ProductSourceTest, BadProductsNameTheLine) {
  test::TestFolder folder;
  struct Case {
    const char* file;
    const char* change;  // a line put in front of the good product
    int line;
    const char* message;
  } cases[] = {
      {"1001.product", "colour 1\n", 1, "unknown key \"colour\""},
      {"1001.product", "[photo]\n", 1, "no blocks"},
      {"1001.product", "id 1001\n", 2, "given twice"},
      {"1001.product", "cover a\n", 1, "takes 2 template identifier(s)"},
      {"1001.product", "flyleaf ../x\n", 1, "not a template identifier"},
      {"1001.product", "product-id many\n", 1, "one whole number"},
      {"1002.product", "", 0, "must be named \"1001.product\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SourceError error;
    EXPECT_FALSE(ParseProductText(folder.path(QString::fromUtf8(c.file)), QByteArray(c.change) + kGoodProduct, error));
    EXPECT_EQ(error.line, c.line) << error.text().toStdString();
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.message))) << error.text().toStdString();
  }
  SourceError error;
  QByteArray limits(kGoodProduct);
  limits.replace("min-spreads  6", "min-spreads  12");
  EXPECT_FALSE(ParseProductText(folder.path("1001.product"), limits, error));
  EXPECT_EQ(error.line, 4);
  EXPECT_TRUE(error.message.contains("must lie from min-spreads 12"));
  QByteArray missing(kGoodProduct);
  // Dropping the photos line must be reported as a missing key.
  missing.replace("photos       40\n", "");
  EXPECT_FALSE(ParseProductText(folder.path("1001.product"), missing, error));
  EXPECT_TRUE(error.message.contains("no \"photos\""));
}

}  // namespace
