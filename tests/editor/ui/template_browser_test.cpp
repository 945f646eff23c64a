// The template browser on the real widget: the frame-count filter over the
// album's size class, previews decoded off this thread, the drag data of a
// template, Enter applying a template, and a product's template set.
#include "editor/ui/template_browser.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/drag_formats.h"
#include "editor/frames.h"
#include "template/template_writer.h"
#include "tools_window_fixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace vtl::editor::ui {
namespace {

class TemplateBrowserTest : public ToolsWindowTest {
 protected:
  // A template of `kind` holding `frames` frames (header and preview only).
  void writeTemplate(const QString& name, int kind, int frames, int version = 3) {
    templates::TemplateHeader header;
    header.name = name.toLatin1();
    header.version = version;
    header.kind = kind;
    header.frameCount = frames;
    ASSERT_TRUE(templates::WriteTemplateFile(app.path(QStringLiteral("Data/template/") + name + QStringLiteral(".tpt")),
                                             header, test::JpegBytes(test::GradientImage({200, 150})), {}));
  }

  static QStringList names(const TemplateBrowser& browser) {
    QStringList out;
    for (const QString& path : browser.templateFiles()) out << QFileInfo(path).completeBaseName();
    return out;
  }

  bool waitListed(TemplateBrowser& browser) {
    return QTest::qWaitFor([&] { return !browser.isListing(); }, 10000);
  }
};

TEST_F(TemplateBrowserTest, TheFilterListsTheAlbumsSizeClassByFrameCount) {
  writeTemplate("f1", 1, 1);
  writeTemplate("f10", 1, 10);
  writeTemplate("f11", 1, 11);
  writeTemplate("f12", 1, 12);
  writeTemplate("f3", 1, 3);
  writeTemplate("other-size", 0, 3);
  writeTemplate("old", 1, 3, 2);
  TemplateBrowser browser(facade);
  browser.show();
  ASSERT_TRUE(waitListed(browser));
  EXPECT_EQ(browser.mode(), TemplateBrowser::Mode::AlbumTemplates);

  const struct {
    int filter;
    QStringList listed;
  } cases[] = {
      {TemplateBrowser::kAllTemplates, {"f1", "f10", "f11", "f12", "f3", "two"}},
      {1, {"f1"}},
      {2, {"two"}},  // the fixture's own template has two frames
      {3, {"f3"}},   // neither the other size class nor version 2
      {10, {"f10"}},
      {11, {"f11", "f12"}},  // more than ten
  };
  for (const auto& c : cases) {
    // The user picks the entry in the box.
    browser.filterBox()->setCurrentIndex(browser.filterBox()->findData(c.filter));
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(names(browser), c.listed) << c.filter;
  }
  EXPECT_EQ(browser.filterBox()->itemText(browser.filterBox()->count() - 1), QStringLiteral("10 张以上"));
  // Each preview came decoded from the pool.
  EXPECT_FALSE(browser.list()->item(0)->icon().isNull());
  EXPECT_TRUE(browser.heading()->text().startsWith(QStringLiteral("方册模版")));
}

TEST_F(TemplateBrowserTest, ATemplateIsDraggedAsItsPathAndEnterAppliesIt) {
  TemplateBrowser browser(facade);
  browser.show();
  ASSERT_TRUE(waitListed(browser));
  ASSERT_EQ(browser.list()->count(), 1);
  QAbstractItemModel* model = browser.list()->model();
  const std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
  ASSERT_TRUE(data);
  EXPECT_EQ(DraggedTemplate(data.get()), templatePath);
  EXPECT_TRUE(DraggedPhotos(data.get()).isEmpty());
  EXPECT_TRUE(browser.list()->dragEnabled());

  // The cover is open: Enter applies the template to its selected (left) page.
  ASSERT_EQ(FrameCount(album.session.canvas), 0);
  browser.list()->setFocus();
  browser.list()->setCurrentRow(0);
  QTest::keyClick(browser.list(), Qt::Key_Return);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(FrameCount(album.session.canvas), 2);
  EXPECT_EQ(ReadFrame(album.session.canvas, 1).side(), 0);
}

TEST_F(TemplateBrowserTest, AProductShowsItsTemplateSetPageByPage) {
  album::AlbumRecord product;
  product.Name = QStringLiteral("方款");
  product.Size = 1;
  product.PageCount = 3;
  product.Pages.resize(3);
  for (album::SpreadEntry& entry : product.Pages) {
    entry.TemplateLeft = QStringLiteral("two");
    entry.TemplateRight = QStringLiteral("two");
  }
  const QString file = app.path(QStringLiteral("Data/Album/7.abm"));
  ASSERT_TRUE(album::SaveAlbumFileFromParts(file, QString(), album::BuildAlbumInfoXml(product)));

  TemplateBrowser browser(facade);
  QSignalSpy shown(&browser, &TemplateBrowser::shown);
  browser.showProduct(file);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(shown.at(0).at(0).toString(), file);
  EXPECT_EQ(browser.mode(), TemplateBrowser::Mode::ProductSet);
  EXPECT_EQ(browser.heading()->text(), QStringLiteral("模版：方款(5页)"));
  QStringList captions;
  for (int row = 0; row < browser.list()->count(); ++row) captions << browser.list()->item(row)->text();
  EXPECT_EQ(captions, QStringList({"封底( 5页 )", "封面( 1页 )", "扉页", "1 页", "2 页", "3 页", "4 页"}));
  EXPECT_FALSE(browser.filterBox()->isEnabled());
  // The flyleaf's blank page is no template and is not dragged.
  EXPECT_TRUE(browser.templateFiles().at(2).isEmpty());
  EXPECT_FALSE(browser.list()->item(2)->flags() & Qt::ItemIsDragEnabled);
  EXPECT_EQ(QFileInfo(browser.templateFiles().at(3)).fileName(), QStringLiteral("two.tpt"));

  // A product that cannot be read says so.
  const QString broken = app.path(QStringLiteral("Data/Album/broken.abm"));
  QFile out(broken);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("ABUM?");
  out.close();
  browser.showProduct(broken);
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(browser.heading()->text(), QStringLiteral("无法读取相册模版：broken.abm"));
  EXPECT_EQ(browser.list()->count(), 0);
}

}  // namespace
}  // namespace vtl::editor::ui
