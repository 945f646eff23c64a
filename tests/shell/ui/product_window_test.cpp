// The product window `frmProduct` on a small catalogue of the test's own:
// each panel lists its size class, a chosen product's template set is
// written on a worker and played, next hands the product back, an installed
// package brings its panel up, a failed deletion keeps the entry, and the
// sample page comes from the service host (a stand-in server of the test's).
#include "shell/ui/web/product_window.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "jobs/flash_preview.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/atomic_file.h"
#include "shell/album_workflow_name.h"
#include "shell/product_catalogue.h"
#include "shell/program_settings.h"
#include "shell/service_pages.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/web/service_view.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"
#include "support/test_http_server.h"
#include "template/template_package_writer.h"
#include "ui/player_fixture.h"
#include "web_click.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QWebEngineView>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// The list's row texts in order, compared against `ProductItemCaption` for each product the window
// reports.
QStringList captions(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class ProductWindowTest : public test::AppFolderTest {
 protected:
  // The player face is copied into Data/flash and the catalogue written before any window is
  // built. The service-host variable is pointed at the test server here and unset in TearDown, so
  // each test starts with the server as host.
  void SetUp() override {
    test::AppFolderTest::SetUp();
    ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Flip.html"), app.path(QStringLiteral("Data/flash")),
                                     QStringLiteral("Flip.html")));
    ASSERT_TRUE(test::WriteTestCatalogue(app.path()));
    ASSERT_TRUE(server.isListening());
    server.setPage(kSample, "<html><head><title>样册</title></head><body>在线样册</body></html>");
    qputenv(kServiceHostVariable, server.root().toUtf8());
  }
  void TearDown() override {
    qunsetenv(kServiceHostVariable);
    test::AppFolderTest::TearDown();
  }

  // The sample page's path with its query. `setPage`, `count` and `release` are all keyed on this
  // exact string.
  static constexpr char kSample[] = "/sf_sample.htm?sf=1";
  test::TestHttpServer server;

  // Uses EXPECT rather than ASSERT, so a failed write records a failure and returns an empty path
  // instead of leaving the helper early.
  QString writeProduct(const QString& file, const QString& name, int size, int spreads = 3) {
    const QString path = test::WriteTestProduct(app.path(), file, name, size, spreads);
    EXPECT_FALSE(path.isEmpty());
    return path;
  }

  // Waits until listing has ended, then processes pending events once more before callers read the
  // list widget.
  static void waitListed(ProductWindow& window) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isListing(); }, 10000));
    QCoreApplication::processEvents();
  }
  // Clicks the centre of the tab's rectangle, so the change of panel goes through the tab bar as a
  // user's click would.
  static void clickTab(ProductWindow& window, int panel) {
    QTest::mouseClick(window.tabs(), Qt::LeftButton, {}, window.tabs()->tabRect(panel).center());
  }
  // The click goes to the list's viewport at the item's centre, which is where the list receives
  // mouse input.
  static void clickItem(ProductWindow& window, int row) {
    QListWidget* list = window.list();
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // Selects `row` and waits for its book.
  static void play(ProductWindow& window, int row) {
    // The spy exists before the click so an early `playerLoaded` is not missed. On timeout the
    // message prints the row, the status text, the writing flag and the view's URL.
    QSignalSpy loaded(&window, &ProductWindow::playerLoaded);
    clickItem(window, row);
    ASSERT_TRUE(loaded.wait(30000)) << window.list()->currentRow() << " " << window.statusText().toStdString()
                                    << " " << window.isWriting() << " " << window.view()->url().toString().toStdString();
    // The first argument of `playerLoaded` must be true; a false one means the book did not load.
    ASSERT_TRUE(loaded.first().first().toBool());
  }
};

TEST_F(ProductWindowTest, EachPanelListsItsSizeClass) {
  // Size class 0 gets two products and size class 2 gets one. The list order for panel 0 differs
  // from the order in which the files are written. The broken .abm must be skipped without a
  // prompt.
  writeProduct("20", "横二", 0);
  writeProduct("10", "横一", 0);
  writeProduct("30", "竖一", 2);
  app.write("Data/Album/broken.abm", "not an album");

  ProductWindow window;  // opens on the sample page
  window.show();
  EXPECT_EQ(window.panel(), kServicePanel);
  EXPECT_TRUE(window.findChild<ServiceView*>(QStringLiteral("WebBrowser1"))->isVisible());
  EXPECT_FALSE(window.list()->isVisible());

  struct Case {
    int panel;
    QStringList names;
  };
  // Panel 1 has no products and must list nothing, while still showing the list in place of the
  // web view.
  for (const Case& c : {Case{0, {"横一", "横二"}}, Case{1, {}}, Case{2, {"竖一"}}}) {
    clickTab(window, c.panel);
    waitListed(window);
    EXPECT_EQ(window.panel(), c.panel);
    EXPECT_TRUE(window.list()->isVisible());
    QStringList names;
    QStringList expectedCaptions;
    for (const ProductAlbum& p : window.products()) {
      names << p.entry.name;
      expectedCaptions << ProductItemCaption(p.entry);
      // Each product carries a stored thumbnail no larger than 160 pixels on either side, and each
      // row has an icon.
      EXPECT_FALSE(p.thumbnail.isNull()) << "the stored thumbnail is shown";
      EXPECT_LE(std::max(p.thumbnail.width(), p.thumbnail.height()), 160);
    }
    EXPECT_EQ(names, c.names) << c.panel;
    EXPECT_EQ(captions(window.list()), expectedCaptions);
    for (int i = 0; i < window.list()->count(); ++i) EXPECT_FALSE(window.list()->item(i)->icon().isNull());
  }
  // After the loop panel 2 is current, so the first caption belongs to its only product and starts
  // with its name followed by a newline.
  EXPECT_TRUE(captions(window.list()).first().startsWith(QStringLiteral("竖一\n竖册")));
  clickTab(window, kServicePanel);
  EXPECT_FALSE(window.list()->isVisible());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductWindowTest, TheSamplePanelLoadsTheServicePageWithTheBusyAnimation) {
  server.setSlow(kSample, "<html><body><a id='get' href='vtl://album?id=1172'>样册</a></body></html>");
  ProductWindow window;
  QSignalSpy requested(&window, &ProductWindow::downloadRequested);
  window.show();
  EXPECT_EQ(window.panel(), kServicePanel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(kSample) == 1; }, 20000));
  EXPECT_TRUE(window.isServicePageBusy());
  EXPECT_TRUE(window.serviceBusyIndicator()->isVisible());

  QSignalSpy finished(window.serviceView(), &ServiceView::loadFinished);
  server.release(kSample);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.first().first().toBool());
  EXPECT_FALSE(window.isServicePageBusy());
  EXPECT_FALSE(window.serviceBusyIndicator()->isVisible());
  // The view's URL must be the host root plus the sample path, with nothing redirected or
  // rewritten.
  EXPECT_EQ(window.serviceView()->view()->url().toString(), server.root() + QString::fromLatin1(kSample));
  EXPECT_FALSE(window.serviceView()->isMessageShown());

  // Its "vtl://" links are offered, and the page stays.
  ASSERT_TRUE(test::ClickElement(window.serviceView()->view(), QStringLiteral("get")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !requested.isEmpty(); }, 10000));
  EXPECT_EQ(requested.first().first().toString(), QStringLiteral("album?id=1172"));

  // Each time the panel comes back, the page is asked for again.
  clickTab(window, 0);
  // The sample panel is left and then chosen again; that second choice makes the count reach 2
  // below.
  waitListed(window);
  clickTab(window, kServicePanel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(kSample) == 2; }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isServicePageBusy(); }, 20000));
  EXPECT_EQ(window.serviceView()->view()->url().toString(), server.root() + QString::fromLatin1(kSample));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductWindowTest, AHostThatDoesNotAnswerOpensTheFirstLocalPanelAndOurOwnPageWithARetry) {
  writeProduct("10", "横一", 0);
  // With the server not listening, the window's request for the sample page gets no answer.
  ASSERT_TRUE(server.setListening(false));
  ProductWindow window;  // asked for the sample page
  window.show();
  // With no answer from the host, the window moves itself to panel 0, the first local panel, and
  // lists its one product.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.panel() == 0; }, 20000));
  waitListed(window);
  EXPECT_EQ(window.tabs()->currentIndex(), 0);
  EXPECT_TRUE(window.list()->isVisible());
  EXPECT_EQ(window.list()->count(), 1);
  EXPECT_FALSE(window.serviceBusyIndicator()->isBusy());

  // The sample panel shows our page: what failed, where, and a retry.
  clickTab(window, kServicePanel);
  // After the user picks the sample panel, the window probes the host again. The panel must stay
  // the user's choice while the window's own unreachable page is shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isProbingHost(); }, 20000));
  EXPECT_EQ(window.panel(), kServicePanel) << "a panel the user chose stays";
  ServiceView* view = window.serviceView();
  ASSERT_TRUE(view->isUnreachableShown());
  EXPECT_TRUE(view->unreachableText().startsWith(QStringLiteral("无法连接服务器\n")));
  EXPECT_TRUE(view->unreachableText().contains(server.root()))
      << view->unreachableText().toStdString();
  EXPECT_TRUE(view->retryButton()->isVisible());
  // A count of 0 means no request for the sample page ever reached the server while it was not
  // listening.
  EXPECT_EQ(server.count(kSample), 0);
  EXPECT_FALSE(window.isServicePageBusy());

  // The host is back: a retry shows the page.
  ASSERT_TRUE(server.setListening(true));
  // The retry button loads the real page once the server listens again, and the unreachable page
  // goes away.
  QSignalSpy finished(view, &ServiceView::loadFinished);
  QTest::mouseClick(view->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.first().first().toBool());
  EXPECT_FALSE(view->isUnreachableShown());
  EXPECT_EQ(view->view()->url().toString(), server.root() + QString::fromLatin1(kSample));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductWindowTest, SelectingAProductPlaysItsTemplateSet) {
  // Two products with 4 and 2 spreads, so the second one must write fewer pages than the first.
  writeProduct("10", "横一", 0, 4);
  writeProduct("11", "横二", 0, 2);
  // Passing 0 opens the window on panel 0 instead of the sample page.
  ProductWindow window(0);
  window.show();
  waitListed(window);
  ASSERT_EQ(window.list()->count(), 2);

  QSignalSpy loaded(&window, &ProductWindow::playerLoaded);
  // These checks run straight after the click, while the worker is still writing, so the status is
  // shown and no album name is set yet.
  clickItem(window, 0);
  // The data is written on a worker; the window says so meanwhile.
  EXPECT_TRUE(window.isStatusShown());
  EXPECT_EQ(window.statusText(), QString::fromUtf8(kProcessingProductText));
  EXPECT_TRUE(window.currentAlbumName().isEmpty());
  ASSERT_TRUE(loaded.wait(30000));
  ASSERT_TRUE(loaded.first().first().toBool());
  ASSERT_TRUE(window.outcome().ok) << window.outcome().error.toStdString();
  EXPECT_EQ(window.currentAlbumName(), QStringLiteral("横一"));
  // The same count must appear in three places: the pages in the preview data file, the outcome's
  // `pageCount`, and the pages the player shows.
  const int written = test::PageDataCount(jobs::PreviewDataFile());
  EXPECT_GT(written, 0);
  EXPECT_EQ(written, window.outcome().pageCount);
  EXPECT_EQ(test::WaitForPlayerPages(window.view()), written);

  // The arrow keys move to the other product, which plays in its place.
  const int first = written;
  // The spy is cleared so that `wait()` below waits for the second product's load, not the first.
  loaded.clear();
  window.list()->setFocus();
  QTest::keyClick(window.list(), Qt::Key_Down);
  EXPECT_EQ(window.list()->currentRow(), 1);
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_EQ(window.currentAlbumName(), QStringLiteral("横二"));
  const int second = test::PageDataCount(jobs::PreviewDataFile());
  // 2 spreads write fewer pages than 4, so the file now holds fewer pages than before.
  EXPECT_LT(second, first);
  EXPECT_EQ(test::WaitForPlayerPages(window.view()), second);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductWindowTest, NextWithoutAProductNoticesThenReturnsTheChosenOne) {
  const QString path = writeProduct("10", "横一", 0);
  ProductWindow window(0);
  QSignalSpy chosen(&window, &ProductWindow::productChosen);
  window.show();
  waitListed(window);

  // With no product selected, Next shows a notice and neither closes the window nor emits
  // `productChosen`.
  QTest::mouseClick(window.nextButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({"请先选择相册模版"}));
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("提示"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(chosen.isEmpty());

  // Enter only hands the product back after it has played. The prompter is cleared so the final
  // check covers just the Enter step.
  play(window, 0);
  prompter.clear();
  // Enter on the product is next.
  window.list()->setFocus();
  QTest::keyClick(window.list(), Qt::Key_Return);
  // `productChosen` carries the product's file path, and the dialog ends as Accepted and hidden.
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first().first().toString(), path);
  EXPECT_EQ(window.chosenProductFile(), path);
  EXPECT_EQ(window.chosenProduct().Name, QStringLiteral("横一"));
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProductWindowTest, TheKeyboardReachesEveryPartAndEscClosesWithoutAProduct) {
  writeProduct("10", "横一", 0);
  ProductWindow window(0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  waitListed(window);
  window.tabs()->setFocus();
  // The expected Tab order is: tabs, list, next, the close button, install, then delete.
  for (QWidget* next : std::vector<QWidget*>{window.list(), window.nextButton(),
                                             window.findChild<QPushButton*>("CommandClose"),
                                             window.installButton(), window.deleteButton()}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  // The arrows on the tabs change the panel.
  window.tabs()->setFocus();
  // Right moves to panel 1 and Left back to 0. Panel 0 is then listed again, so the test waits
  // before playing a product.
  QTest::keyClick(window.tabs(), Qt::Key_Right);
  EXPECT_EQ(window.panel(), 1);
  QTest::keyClick(window.tabs(), Qt::Key_Left);
  EXPECT_EQ(window.panel(), 0);
  waitListed(window);
  play(window, 0);
  // Esc rejects the dialog and leaves no chosen file, even though a product has just played.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.chosenProductFile().isEmpty());
}

TEST_F(ProductWindowTest, AnInstalledPackageBringsUpItsPanel) {
  writeProduct("10", "横一", 0);
  // The template data is read from the catalogue the fixture wrote, and packed with album info for
  // size class 2.
  const QByteArray tpt = *platform::readWholeFile(app.path(QStringLiteral("Data/template/one.tpt")));
  const QString package = app.path(QStringLiteral("77.tpk"));
  ASSERT_TRUE(templates::WriteTemplatePackage(
      package,
      QStringLiteral("<AlbumInfo><AlbumID>77</AlbumID><AlbumSize>2</AlbumSize><AlbumName>新竖册</AlbumName>"
                     "<ALbumPageCount>1</ALbumPageCount></AlbumInfo>"),
      {{QStringLiteral("seven"), tpt}}));

  ProductWindow window(0);
  window.show();
  waitListed(window);
  QSignalSpy listed(&window, &ProductWindow::listed);
  // The file answer is queued before the click because the install button asks for a file first.
  prompter.answerFiles({package});
  QTest::mouseClick(window.installButton(), Qt::LeftButton);
  ASSERT_GE(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::FileChoice);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("请选择您从网站下载的模版文件"));
  EXPECT_EQ(prompter.shown()[0].filter, QStringLiteral("Tpk file(*.Tpk)|*.Tpk"));
  // Installing a size-2 package switches to panel 2 and relists it, and the new entry is selected.
  EXPECT_EQ(window.panel(), 2);
  EXPECT_EQ(window.tabs()->currentIndex(), 2);
  ASSERT_TRUE(listed.wait(10000));
  ASSERT_EQ(window.products().size(), 1u);
  EXPECT_EQ(window.products()[0].entry.name, QStringLiteral("新竖册"));
  EXPECT_EQ(window.list()->currentRow(), 0) << "the installed product is selected";

  // A cancelled choice changes nothing.
  prompter.clear();
  // An empty file answer stands for a cancelled choice: the panel stays and only the file-choice
  // prompt is shown.
  prompter.answerFiles({QString()});
  QTest::mouseClick(window.installButton(), Qt::LeftButton);
  EXPECT_EQ(window.panel(), 2);
  EXPECT_EQ(prompter.shown().size(), 1u);
}

TEST_F(ProductWindowTest, DeleteAsksAndAFailureKeepsTheEntry) {
  const QString first = writeProduct("10", "横一", 0);
  const QString second = writeProduct("11", "横二", 0);
  ProductWindow window(0);
  window.show();
  waitListed(window);
  ASSERT_EQ(window.list()->count(), 2);

  // No keeps everything.
  window.list()->setCurrentRow(0);
  // Answering No to the question leaves both the file and the list entry in place.
  prompter.answerQuestions({false});
  QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除样册相册 \"横一\" 吗？"}));
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("删除相册"));
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_EQ(window.list()->count(), 2);

  // The file went behind the window's back: the deletion fails, the entry stays.
  ASSERT_TRUE(QFile::remove(first));
  prompter.clear();
  prompter.answerQuestions({true});
  QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除样册相册 \"横一\" 吗？",
                                           "删除相册 \"横一\" 时发生错误，请稍候再试。"}));
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("删除相册"));
  EXPECT_EQ(captions(window.list()).size(), 2);

  // Yes on a product that is there deletes its file and its entry.
  window.list()->setCurrentRow(1);
  // Row 1 still has its file, so Yes removes the file and its entry, leaving only the first
  // product listed.
  prompter.clear();
  prompter.answerQuestions({true});
  QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除样册相册 \"横二\" 吗？"}));
  EXPECT_FALSE(QFileInfo::exists(second));
  ASSERT_EQ(window.products().size(), 1u);
  EXPECT_EQ(window.products()[0].entry.name, QStringLiteral("横一"));
  EXPECT_EQ(window.list()->count(), 1);
}

}  // namespace
}  // namespace vtl::shell::ui
