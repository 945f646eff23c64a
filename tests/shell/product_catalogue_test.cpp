// The product window's rules without the window: which files a size class
// lists, the captions, next without a product, and deletion.
#include "shell/product_catalogue.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "shell/album_workflow_name.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vtl::shell {
namespace {

class ProductCatalogueTest : public test::AppFolderTest {
 protected:
  QString writeProduct(const QString& file, const QString& name, int size, QSize thumb = {}) {
    QString thumbFile;
    if (thumb.isValid()) {
      thumbFile = app.path(QStringLiteral("thumb.jpg"));
      EXPECT_TRUE(test::WriteJpeg(thumbFile, test::GradientImage(thumb)));
    }
    album::AlbumRecord product;
    product.Name = name;
    product.Size = size;
    product.PageCount = 2;
    product.Pages.resize(2);
    const QString path = app.path(QStringLiteral("Data/Album/") + file);
    EXPECT_TRUE(album::SaveAlbumFileFromParts(path, thumbFile, album::BuildAlbumInfoXml(product)));
    return path;
  }
  static QStringList names(const std::vector<ProductAlbum>& products) {
    QStringList out;
    for (const ProductAlbum& p : products) out << p.entry.name;
    return out;
  }
};

TEST_F(ProductCatalogueTest, ASizeClassListsItsProductFilesByFileName) {
  writeProduct("b.abm", "乙", 0, {640, 480});
  writeProduct("A.ABM", "甲", 0);  // the extension in any case
  writeProduct("c.abm", "丙", 2, {100, 80});
  writeProduct("d.alb", "丁", 0);  // not a product album file
  app.write("Data/Album/broken.abm", "not an album");

  const std::vector<ProductAlbum> landscape = ListProductAlbums(0, 160);
  EXPECT_EQ(names(landscape), QStringList({"甲", "乙"}));
  ASSERT_EQ(landscape.size(), 2u);
  EXPECT_TRUE(landscape[0].thumbnail.isNull()) << "a product without a thumbnail is still listed";
  EXPECT_EQ(landscape[1].thumbnail.size(), QSize(160, 120)) << "scaled within the side, shape kept";
  EXPECT_TRUE(landscape[1].entry.thumbnail.isEmpty()) << "the stored bytes are not kept";
  EXPECT_TRUE(ListProductAlbums(1).empty());
  const std::vector<ProductAlbum> portrait = ListProductAlbums(2, 160);
  ASSERT_EQ(portrait.size(), 1u);
  EXPECT_EQ(portrait[0].thumbnail.size(), QSize(100, 80)) << "a small thumbnail is not enlarged";
}

TEST_F(ProductCatalogueTest, CaptionsAndNextWithoutAProduct) {
  album::AlbumListEntry entry;
  entry.name = QStringLiteral("经典横册");
  entry.size = 0;
  entry.pageCount = 10;
  entry.photoCount = 40;
  EXPECT_EQ(ProductItemCaption(entry), QStringLiteral("经典横册\n") + album::CatalogueCaption(entry));
  entry.name.clear();
  EXPECT_EQ(ProductItemCaption(entry), album::CatalogueCaption(entry));
  EXPECT_EQ(ProductPanelCaption(1), QStringLiteral("方册"));
  EXPECT_EQ(ProductPanelCaption(kServicePanel), QString::fromUtf8(kServicePanelCaption));

  EXPECT_FALSE(ConfirmProductChosen(QString()));
  EXPECT_EQ(prompter.texts(), QStringList({"请先选择相册模版"}));
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("提示"));
  prompter.clear();
  EXPECT_TRUE(ConfirmProductChosen(QStringLiteral("经典横册")));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductCatalogueTest, DeleteAsksThenRemovesOnlyTheProductFile) {
  const QString path = writeProduct("7.abm", "样册", 0);
  const QString other = writeProduct("8.abm", "另一", 0);
  const std::vector<ProductAlbum> products = ListProductAlbums(0);
  ASSERT_EQ(products.size(), 2u);

  prompter.answerQuestions({false});
  EXPECT_FALSE(DeleteProductAlbum(products[0]));
  EXPECT_TRUE(QFileInfo::exists(path));

  prompter.answerQuestions({true});
  EXPECT_TRUE(DeleteProductAlbum(products[0]));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(QFileInfo::exists(other));

  // Already gone: the failure is told.
  prompter.clear();
  prompter.answerQuestions({true});
  EXPECT_FALSE(DeleteProductAlbum(products[0]));
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除样册相册 \"样册\" 吗？",
                                           "删除相册 \"样册\" 时发生错误，请稍候再试。"}));
  for (const auto& shown : prompter.shown()) EXPECT_EQ(shown.title, QStringLiteral("删除相册"));
}

}  // namespace
}  // namespace vtl::shell
