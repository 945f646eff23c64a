// The price window `frmPrice` on a stand-in service host: the album's price
// from the main window's order button (the cover mock-up POSTed with the
// size class and spread count) and the price of a book not made yet from the
// name dialog's price link (the page value not rounded).
#include "shell/ui/web/price_window.h"

#include "checked_album.h"
#include "shell/price_pages.h"
#include "shell/program_settings.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/main_window.h"
#include "shell/ui/modal_script.h"
#include "shell/ui/new_album_road.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"
#include "support/recording_desktop.h"
#include "support/test_http_server.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// Returns the active modal widget cast to T, or null when no modal widget is up or it is of
// another type. The script predicates rely on that null both to wait for the price window and to
// find it again before sending the key.
template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

class PriceWindowTest : public test::AppFolderTest {
 protected:
  // The settings file lives in the test's own application folder and points the service host at
  // the test server's root. That way every page the price window asks for is recorded by `server`
  // and can be counted and inspected.
  void SetUp() override {
    test::AppFolderTest::SetUp();
    settings = std::make_unique<ProgramSettings>(app.path(QStringLiteral("settings/desktop.ini")));
    settings->setServiceHost(server.root());
  }

  // Script: the price window once `target` was asked for and has loaded,
  // closed with Esc.
  void scriptPriceShown(ModalScript& script, const QByteArray& target) {
    script.then("the price page",
                [this, target] {
                  PriceWindow* w = modal<PriceWindow>();
                  // All three must hold before Esc is sent: the window is modal, the server has
                  // seen exactly one request for `target`, and loading has stopped. Requiring a
                  // count of exactly 1 means a repeated request for the same page also keeps the
                  // script waiting.
                  return w && server.count(target) == 1 && !w->isBusy();
                },
                [] { QTest::keyClick(modal<PriceWindow>(), Qt::Key_Escape); });
  }

  test::TestHttpServer server;
  test::ScopedEnv noHost{kServiceHostVariable, QString()};
  std::unique_ptr<ProgramSettings> settings;
};

// The order handler is replaced below, so triggering the Order tool goes straight to `showPrice()`
// on the loaded album.
TEST_F(PriceWindowTest, TheOrderButtonPostsTheCoverWithSizeAndSpreads) {
  auto album = test::NewCheckedAlbumFixture();
  const QString albumFile = test::WriteCheckedAlbum(*album, true);
  ASSERT_FALSE(albumFile.isEmpty());
  // The path is built from size class 0 and 3 spreads, and it must be the exact key the server was
  // given in `setPage`, or `count` and `last` would never match.
  const QByteArray target = AlbumPricePath(0, 3).toLatin1();
  EXPECT_EQ(target, QByteArray("/Pro_Price.aspx?size=0&page=3"));
  server.setPage(target, "<html><head><title>价格</title></head><body>¥ 99</body></html>");

  MainWindow window(*settings);
  window.setOrderHandler([&window] { window.showPrice(); });
  window.show();
  QSignalSpy shown(&window, &MainWindow::albumShown);
  window.openAlbumFile(albumFile);
  // `albumShown` may already have fired inside `openAlbumFile`, so the spy is checked before
  // waiting for a signal that would not come again.
  ASSERT_TRUE(!shown.isEmpty() || shown.wait(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.facade().isBusy(); }, 10000));
  ASSERT_TRUE(window.tool(MainWindow::Order)->isVisible());

  // The script is set up before the trigger because the price window is modal. The script acts on
  // it from inside the window's event loop, and `qWaitFor` only polls `done()`.
  ModalScript script;
  scriptPriceShown(script, target);
  window.tool(MainWindow::Order)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, 30000)) << script.waitingFor();

  // `last` returns null if no request for `target` arrived. Once it is non-null, the body must
  // begin with those two bytes and also decode as a JPEG.
  const test::TestHttpServer::Request* posted = server.last(target);
  ASSERT_NE(posted, nullptr);
  EXPECT_EQ(posted->method, QByteArray("POST"));
  ASSERT_TRUE(posted->body.startsWith("\xFF\xD8"));
  QImage cover;
  ASSERT_TRUE(cover.loadFromData(posted->body, "JPEG"));
  // The thumbnail mock-up: within 140 x 140.
  EXPECT_LE(std::max(cover.width(), cover.height()), 140);
  // After the price window closes, the facade must go idle again, so the order round leaves no
  // work running.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.facade().isBusy(); }, 5000));
}

// The page count in the request is pages / 2 + 0.5: 19 gives 9.5 + 0.5 = 10 and 21 gives 10.5 +
// 0.5 = 11. Both 19 and 21 lie inside the product's MinPage–MaxPage range of 11–50.
TEST_F(PriceWindowTest, TheNameDialogsLinkAsksForHalfThePagesPlusAHalf) {
  album::AlbumRecord product;
  product.Size = 1;
  product.MinPage = 11;
  product.MaxPage = 50;
  for (const auto& [pages, target] :
       {std::pair{19, QByteArray("/Pro_Pricenoparam.aspx?size=1&page=10")},
        std::pair{21, QByteArray("/Pro_Pricenoparam.aspx?size=1&page=11")}}) {
    server.setPage(target, "<html><body>价格</body></html>");
    // A new dialog each round, so the second case does not reuse the first case's page box or link
    // state.
    AlbumNameDialog dialog(product);
    // The opener passes the dialog itself as the parent of the price window, together with the
    // product and the page count chosen in the box.
    dialog.setPriceOpener([this](QWidget* over, const album::AlbumRecord& chosen, int chosenPages) {
      OpenNoAlbumPrice(over, *settings, chosen, chosenPages);
    });
    dialog.show();
    ASSERT_TRUE(dialog.priceLink()->isVisible());
    dialog.pageBox()->setValue(pages);

    ModalScript script;
    scriptPriceShown(script, target);
    QTest::mouseClick(dialog.priceLink(), Qt::LeftButton);  // returns once the window closed
    // No wait is needed here because the click only returns after the script has pressed Esc.
    EXPECT_TRUE(script.done()) << script.waitingFor();
    ASSERT_NE(server.last(target), nullptr);
    // This request is a GET with the numbers in the query, unlike the POST of the order button.
    EXPECT_EQ(server.last(target)->method, QByteArray("GET"));
    // The dialog is still there for the name.
    EXPECT_TRUE(dialog.isVisible());
  }
}

// With no price opener set, the link stays hidden even after `show()`.
TEST_F(PriceWindowTest, TheLinkIsHiddenWithoutAWindowAndWorksFromTheKeyboard) {
  album::AlbumRecord product;
  AlbumNameDialog plain(product);
  plain.show();
  EXPECT_FALSE(plain.priceLink()->isVisible());

  AlbumNameDialog offered(product);
  QList<int> asked;
  offered.setPriceOpener([&](QWidget*, const album::AlbumRecord&, int pages) { asked << pages; });
  offered.show();
  offered.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&offered));
  offered.pageBox()->setFocus();
  offered.pageBox()->setValue(23);
  // Tab from the page box must land on the link, and Space on the link calls the opener with the
  // box's current value, 23, and nothing else.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), offered.priceLink());
  QTest::keyClick(offered.priceLink(), Qt::Key_Space);
  EXPECT_EQ(asked, QList<int>{23});
}

// `setSlow` holds the response until `release`, so the busy state can be checked while the page is
// still on its way.
TEST_F(PriceWindowTest, TheBusyAnimationRunsUntilTheSlowPageArrives) {
  server.setSlow("/slow.aspx", "<html><body>价格</body></html>");
  PriceWindow window({QUrl(server.root() + QStringLiteral("/slow.aspx")), {}});
  window.show();
  // Waiting for the request to arrive means the busy check below happens while the response is
  // held, not before the window has asked for the page.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/slow.aspx") == 1; }, 20000));
  EXPECT_TRUE(window.busyIndicator()->isBusy());
  server.release("/slow.aspx");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isBusy(); }, 20000));
  EXPECT_FALSE(window.busyIndicator()->isBusy());
}

TEST(PriceSpreadsTextTest, EvenCountsKeepTheHalf) {
  for (const auto& [pages, text] : {std::pair{20, "10.5"}, std::pair{21, "11"}, std::pair{1, "1"},
                                    std::pair{2, "1.5"}, std::pair{100, "50.5"}}) {
    // The text is pages / 2 + 0.5 with no trailing ".0": 20 gives "10.5", 21 gives "11", 1 gives
    // "1", 2 gives "1.5" and 100 gives "50.5".
    EXPECT_EQ(PriceSpreadsText(pages), QString::fromLatin1(text)) << pages;
  }
}

}  // namespace
}  // namespace vtl::shell::ui
