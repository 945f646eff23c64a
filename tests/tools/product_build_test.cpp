/*
 * Tests BuildProduct, which writes a product's package (.TPK) and album file (.abm) from built
 * templates. SetUp builds four template sources, with 0, 1, 1 and 2 photos, into tpt/ so that the
 * product text can name them. product() parses the shared test product, and buildProduct() writes
 * both outputs under out/. The tests read the outputs back through the package and album readers
 * and compare the description fields, captions and thumbnail. They also check that a missing
 * template, or one of another kind, is refused.
 */
#include "authoring/product_build.h"
#include "authoring/product_source.h"
#include "authoring/template_build.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_list_entry.h"
#include "album/xml_helpers.h"
#include "support/test_folder.h"
#include "template/template_package.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <pugixml.hpp>

using namespace vtl;
using namespace vtl::authoring;

namespace {

constexpr auto& kProduct = test::kToolProductSource;

class ProductBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    // Each template identifier is paired with the photo count passed to ToolTemplateSource.
    const std::pair<const char*, int> templates[] = {{"L-back", 0}, {"L-front", 1}, {"L-one", 1}, {"L-two", 2}};
    for (const auto& [id, photos] : templates) {
      const QString source = folder.write(QStringLiteral("src/%1.tpl").arg(id), test::ToolTemplateSource(photos));
      SourceError error;
      // The built file goes to tpt/<id>.tpt; any build error stops SetUp and shows the error's
      // text.
      ASSERT_TRUE(BuildTemplateFile(source, folder.path(QStringLiteral("tpt/%1.tpt").arg(id)), error))
          << error.text().toStdString();
    }
  }

  // The text is parsed as 1001.product, the name the parser expects for product 1001. A parse
  // failure is recorded and an empty optional is returned, so callers assert on the result.
  std::optional<ProductSource> product(const QByteArray& text = kProduct) {
    SourceError error;
    auto parsed = ParseProductText(folder.path("1001.product"), text, error);
    if (!parsed) ADD_FAILURE() << error.text().toStdString();
    return parsed;
  }

  bool buildProduct(const ProductSource& p, SourceError& error) {
    // Templates are looked up in tpt/, and both outputs are written to out/.
    return BuildProduct(p, folder.path("tpt"), folder.path("out/1001.TPK"), folder.path("out/1001.abm"), error);
  }

  test::TestFolder folder;
};

TEST_F(ProductBuildTest, ThePackageHoldsTheDescriptionAndEveryTemplateFrontCoverSecond) {
  const auto p = product();
  ASSERT_TRUE(p);
  SourceError error;
  ASSERT_TRUE(buildProduct(*p, error)) << error.text().toStdString();
  const auto package = templates::ReadTemplatePackage(folder.path("out/1001.TPK"));
  ASSERT_TRUE(package);
  QStringList names;
  for (const auto& entry : package->entries) names << entry.name;
  EXPECT_EQ(names, (QStringList{"L-back", "L-front", "L-one", "L-two"}));
  // Entry 1 (the front cover) must be exactly as long as its built .tpt file.
  EXPECT_EQ(package->entries[1].dataSize, folder.read("tpt/L-front.tpt").size());

  album::AlbumRecord record;
  // The description is decoded into an AlbumRecord. Its geometry is the landscape figures: a
  // 681x500 canvas and 3010x2210 print pixels.
  ASSERT_TRUE(album::ReadAlbumInfo(package->description, record));
  EXPECT_EQ(record.Width, 681);
  EXPECT_EQ(record.Height, 500);
  EXPECT_EQ(record.RealPixelWidth, 3010);
  EXPECT_EQ(record.RealPixelHeight, 2210);
  EXPECT_FLOAT_EQ(record.RealWidth, 301);
  EXPECT_EQ(record.Size, 0);
  EXPECT_EQ(record.Res, 254);
  EXPECT_EQ(record.PageCount, 11);
  EXPECT_EQ(record.MinPage, 6);
  EXPECT_EQ(record.MaxPage, 26);
  EXPECT_EQ(record.ProductId, 1001);
  EXPECT_EQ(record.SourceId, 1001);
  EXPECT_EQ(record.Name, "经典横册");
  ASSERT_EQ(record.Pages.size(), 11u);
  // Spread 0 pairs the back and front covers. Spread 1 has no left template and L-one on the
  // right, as the flyleaf line gives.
  EXPECT_EQ(record.Pages[0].TemplateLeft, "L-back");
  EXPECT_EQ(record.Pages[0].TemplateRight, "L-front");
  EXPECT_EQ(record.Pages[1].TemplateLeft, "");
  EXPECT_EQ(record.Pages[1].TemplateRight, "L-one");
  EXPECT_EQ(record.Pages[10].TemplateLeft, "L-two");  // the spread lines, used again

  pugi::xml_document document;
  ASSERT_TRUE(album::LoadXmlText(document, package->description));
  // Some elements are read from the raw XML by path, with names spelt as they stand.
  EXPECT_EQ(album::GetChildTextByPath(document.document_element(), "ALbumID"), "1001");
  EXPECT_EQ(album::GetChildTextByPath(document.document_element(), "ALbumPhotoCount"), "40");
  EXPECT_EQ(album::GetChildTextByPath(document.document_element(), "AlbumDescription"), "A calm landscape book.");
}

TEST_F(ProductBuildTest, TheProductAlbumFileListsWithTheRightCaptions) {
  const auto p = product();
  ASSERT_TRUE(p);
  SourceError error;
  ASSERT_TRUE(buildProduct(*p, error)) << error.text().toStdString();
  const QString abm = folder.path("out/1001.abm");
  ASSERT_TRUE(album::IsAlbumFile(abm));
  const auto entry = album::ReadAlbumListEntry(abm);
  ASSERT_TRUE(entry);
  // The captions are compared as whole strings, spaces included.
  EXPECT_EQ(album::CatalogueCaption(*entry), "横册  21 页/40 张");
  EXPECT_EQ(album::ProductListCaption(*entry), "经典横册(21页)");
  // The product's picture is the front cover's preview.
  const QImage thumbnail = QImage::fromData(entry->thumbnail);
  ASSERT_FALSE(thumbnail.isNull());
  // The thumbnail is decoded from the entry's bytes and must be kPreviewSide wide.
  EXPECT_EQ(thumbnail.width(), kPreviewSide);
  // The album file carries the same description as the package.
  QByteArray bytes;
  QString text;
  // Both outputs must hold the same description: the album file's "XML" part text is compared with
  // the package's.
  ASSERT_TRUE(album::ReadAlbumPart(abm, "XML", bytes, text));
  EXPECT_EQ(text, templates::ReadTemplatePackage(folder.path("out/1001.TPK"))->description);
}

TEST_F(ProductBuildTest, AMissingOrForeignTemplateIsRefused) {
  QByteArray missing(kProduct);
  // Only the flyleaf line is replaced, so parsing still succeeds and the refusal must come from
  // BuildProduct.
  missing.replace("flyleaf      L-one", "flyleaf      L-none");
  auto p = product(missing);
  ASSERT_TRUE(p);
  SourceError error;
  EXPECT_FALSE(buildProduct(*p, error));
  EXPECT_TRUE(error.message.contains("template \"L-none\" not found")) << error.text().toStdString();

  const QString square = folder.write("src/S-one.tpl", test::ToolTemplateSource(1, "square"));
  // The same SourceError object is reused for this build and the product build below.
  ASSERT_TRUE(BuildTemplateFile(square, folder.path("tpt/S-one.tpt"), error));
  QByteArray foreign(kProduct);
  foreign.replace("flyleaf      L-one", "flyleaf      S-one");
  p = product(foreign);
  ASSERT_TRUE(p);
  EXPECT_FALSE(buildProduct(*p, error));
  EXPECT_TRUE(error.message.contains("of kind 1")) << error.text().toStdString();
  // No album file may be in out/ after a refused build. Neither refused build in this test may
  // have left one.
  EXPECT_FALSE(QFile::exists(folder.path("out/1001.abm")));
}

}  // namespace
