// The name dialog's page limits from the service's product catalogue: the
// catalogue named by the road (or the cached one) gives the dialog its range
// for the chosen product; the product itself stays as it is. And the
// catalogue fetched once in the background after the start.
#include "shell/ui/new_album_road.h"

#include "album/album_record.h"
#include "online/catalogue_lookup.h"
#include "shell/catalogue_refresh.h"
#include "shell/program_settings.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/modal_script.h"
#include "shell/ui/web/standard_web_windows.h"
#include "shell/ui/web_windows.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// Three products: 7 carries its own page limits and has spaces around its ID, 8 is listed without
// any limits, and 9 carries limits of 21 to 61.
const QByteArray kCatalogue =
    "<Products><COUNT>3</COUNT>"
    "<INDEX1><title>横册</title><ProductID> 7 </ProductID><MinPagecount>15</MinPagecount>"
    "<MaxPagecount>40</MaxPagecount></INDEX1>"
    "<INDEX2><title>方册</title><ProductID>8</ProductID></INDEX2>"
    "<INDEX3><title>竖册</title><ProductID>9</ProductID><MinPagecount>21</MinPagecount>"
    "<MaxPagecount>61</MaxPagecount></INDEX3>"
    "</Products>";

// The product window as a chooser that picks `product` once.
class OneProduct : public ProductChooser {
 public:
  explicit OneProduct(album::AlbumRecord product) : m_product(std::move(product)) {}
  // std::exchange sets m_chosen and returns its old value, so the first call returns true and
  // every later call returns false.
  bool choose() override { return !std::exchange(m_chosen, true); }
  const album::AlbumRecord& chosenProduct() const override { return m_product; }

 private:
  album::AlbumRecord m_product;
  bool m_chosen = false;
};

// The linked web windows, with the product window replaced.
class ChoosingWindows : public WebWindows {
 public:
  explicit ChoosingWindows(album::AlbumRecord product) : m_product(std::move(product)) {}
  // Each call forwards to a new StandardWebWindows object, so only the product window differs from
  // the linked windows.
  void runPreview(const editor::AlbumSession& s, jobs::JobRunner& r, QWidget* p, QPointer<QDialog>& shown) override {
    StandardWebWindows().runPreview(s, r, p, shown);
  }
  void runPreviewWithUpload(const editor::AlbumSession& s, jobs::JobRunner& r, QWidget* p,
                            QPointer<QDialog>& shown, const std::function<void(QDialog&)>& upload) override {
    StandardWebWindows().runPreviewWithUpload(s, r, p, shown, upload);
  }
  void runBrowser(const ProgramSettings& settings, const QUrl& url, QWidget* p, const DownloadHandler& d,
                  QPointer<QDialog>& shown) override {
    StandardWebWindows().runBrowser(settings, url, p, d, shown);
  }
  void showPostedPage(const ProgramSettings& settings, const PostedPage& page, QWidget* p,
                      const DownloadHandler& d, QPointer<QDialog>& shown) override {
    StandardWebWindows().showPostedPage(settings, page, p, d, shown);
  }
  void runPrice(const ProgramSettings& settings, const PricePage& page, QWidget* p) override {
    StandardWebWindows().runPrice(settings, page, p);
  }
  // The arguments are ignored. Each product window is a new OneProduct holding its own copy of
  // m_product, so it can be chosen once.
  std::unique_ptr<ProductChooser> newProductWindow(int, QWidget*, const ProgramSettings&,
                                                   const DownloadHandler&) override {
    return std::make_unique<OneProduct>(m_product);
  }

 private:
  album::AlbumRecord m_product;
};

class CataloguePageLimitsTest : public test::AppFolderTest {
 protected:
  // Each test gets catalogue.xml in its app folder, written from kCatalogue. If the open fails,
  // ASSERT_TRUE returns from SetUp before anything is written.
  void SetUp() override {
    test::AppFolderTest::SetUp();
    catalogue = app.path(QStringLiteral("catalogue.xml"));
    QFile file(catalogue);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kCatalogue);
  }
  void TearDown() override {
    // Puts the linked windows back, so later tests do not reach a ChoosingWindows object that
    // lived only inside an earlier test.
    UseLinkedWebWindows();
    test::AppFolderTest::TearDown();
  }
  // The values are stored as the product's own MinPage and MaxPage. The no-catalogue check in the
  // first test reads them as spreads.
  static album::AlbumRecord product(int id, int fewest, int most) {
    album::AlbumRecord r;
    r.ProductId = id;
    r.MinPage = fewest;
    r.MaxPage = most;
    return r;
  }
  QString catalogue;
};

TEST_F(CataloguePageLimitsTest, TheCatalogueNamesTheLimitsOrLeavesTheProductsOwn) {
  struct Case {
    int id;
    int fewest, most;  // what the dialog is offered, in pages (product 12 is not listed)
  };
  // Product 12 is missing from the catalogue. Its 25 and 59 are what the own 13 and 30 give with
  // no catalogue, matching the check below.
  for (const Case& c : {Case{7, 15, 40}, Case{8, 11, 50}, Case{9, 21, 61}, Case{12, 25, 59}}) {
    const album::AlbumRecord own = product(c.id, 13, 30);
    const album::AlbumRecord offered = WithCataloguePageLimits(own, catalogue);
    EXPECT_EQ(offered.MinPage, c.fewest) << c.id;
    EXPECT_EQ(offered.MaxPage, c.most) << c.id;
    EXPECT_EQ(offered.ProductId, c.id);
  }
  // No catalogue at all: the product's own, which count spreads, as pages.
  const album::AlbumRecord offered = WithCataloguePageLimits(product(7, 13, 30), app.path(QStringLiteral("none.xml")));
  // 13 spreads give 25 pages and 30 spreads give 59, which is two pages per spread less one.
  EXPECT_EQ(offered.MinPage, 25);
  EXPECT_EQ(offered.MaxPage, 59);
}

TEST_F(CataloguePageLimitsTest, TheRoadsNameDialogOffersTheCataloguesRange) {
  ChoosingWindows windows(product(7, 13, 30));
  UseWebWindows(&windows);
  ProgramSettings settings(app.path(QStringLiteral("settings/desktop.ini")));
  int fewest = 0, most = 0;
  // The script is set up before the road runs because the dialog's exec() blocks. The script's
  // timer then finds the dialog while the road is still waiting on it.
  ModalScript script;
  script.then("the name dialog", [] { return qobject_cast<AlbumNameDialog*>(QApplication::activeModalWidget()); },
              [&] {
                auto* dialog = qobject_cast<AlbumNameDialog*>(QApplication::activeModalWidget());
                fewest = dialog->pageBox()->minimum();
                most = dialog->pageBox()->maximum();
                // Escape cancels the dialog, so the road creates nothing and returns an empty
                // string.
                QTest::keyClick(dialog, Qt::Key_Escape);
              });
  const QString made = RunNewAlbumRoad(nullptr, {0, &settings, {}, catalogue});
  // waitingFor() names the step that never ran, which makes the failure message point to the
  // missing window.
  EXPECT_TRUE(script.done()) << script.waitingFor();
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(fewest, 15);
  // Product 7's own 13 to 30 spreads are replaced by the catalogue's 15 to 40 pages, and the upper
  // bound is then trimmed to 39.
  EXPECT_EQ(most, 39) << "40 pages: the most a book of whole spreads can have is 39";
}

TEST_F(CataloguePageLimitsTest, TheRefreshRunsOffTheCallersThreadAndKeepsTheCatalogue) {
  test::TestHttpServer server;
  // setSlow holds the answer for the catalogue path until release() is called. Only the arrival of
  // the request can be seen before that.
  server.setSlow(online::kCataloguePath, kCatalogue);
  const QString cache = app.path(QStringLiteral("cache/catalogue.xml"));
  QFuture<bool> refresh = StartCatalogueRefresh(server.root(), cache);
  // Back at once, though the host has not answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(online::kCataloguePath) == 1; }, 10000));
  // The request has arrived but its answer is still held, so the unfinished future shows that
  // StartCatalogueRefresh returned without waiting for the host.
  EXPECT_FALSE(refresh.isFinished());
  server.release(online::kCataloguePath);
  ASSERT_TRUE(QTest::qWaitFor([&] { return refresh.isFinished(); }, 10000));
  EXPECT_TRUE(refresh.result());
  online::PageLimits limits;
  // Product 9's 21 to 61 are read back from the cache file, which shows that the refresh wrote the
  // catalogue it fetched.
  EXPECT_TRUE(online::LookupPageLimits(cache, 9, limits));
  EXPECT_EQ(limits.fewest, 21);
  EXPECT_EQ(limits.most, 61);
}

}  // namespace
}  // namespace vtl::shell::ui
