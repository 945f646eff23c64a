// The browser window `frmBrowers` against a stand-in service host on a free
// loopback port: history and its buttons, home, the busy animation through a
// page that answers only when released, the cart's POST body, "vtl://" links,
// a host that cannot be reached, and closing.
#include "shell/ui/web/browser_window.h"

#include "shell/program_settings.h"
#include "shell/service_pages.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/web/service_view.h"
#include "support/test_folder.h"
#include "support/test_http_server.h"
#include "web_click.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

class BrowserWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv(kServiceHostVariable);
    ASSERT_TRUE(server.isListening());
    settings.setServiceHost(server.root());
    server.setPage("/", "<html><head><title>首页</title></head><body>首页</body></html>");
    server.setPage("/a.htm", "<html><head><title>A</title></head><body><p>A</p>"
                             "<a id='b' href='/b.htm'>B</a></body></html>");
    server.setPage("/b.htm", "<html><head><title>B</title></head><body>B</body></html>");
  }

  QUrl url(const char* target) const { return QUrl(server.root() + QLatin1String(target)); }

  // Runs `action` and waits until the page it starts has finished.
  static bool loads(BrowserWindow& window, const std::function<void()>& action) {
    QSignalSpy finished(window.serviceView(), &ServiceView::loadFinished);
    action();
    return finished.wait(20000) || !finished.isEmpty();
  }

  static void show(BrowserWindow& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  static void clickElement(BrowserWindow& window, const QString& id) {
    ASSERT_TRUE(test::ClickElement(window.view(), id));
  }

  test::TestHttpServer server;
  test::TestFolder folder;
  ProgramSettings settings{folder.path(QStringLiteral("folimora.ini"))};
};

TEST_F(BrowserWindowTest, BackAndForwardFollowTheHistory) {
  BrowserWindow window(settings);
  show(window);
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_FALSE(window.forwardButton()->isEnabled());

  ASSERT_TRUE(loads(window, [&] { window.navigate(url("/a.htm")); }));
  EXPECT_FALSE(window.backButton()->isEnabled()) << "one page has no way back";
  EXPECT_FALSE(window.forwardButton()->isEnabled());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("A - 在线服务"));

  ASSERT_TRUE(loads(window, [&] { clickElement(window, QStringLiteral("b")); }));
  EXPECT_EQ(window.view()->url(), url("/b.htm"));
  EXPECT_TRUE(window.backButton()->isEnabled());
  EXPECT_FALSE(window.forwardButton()->isEnabled());

  ASSERT_TRUE(loads(window, [&] { QTest::mouseClick(window.backButton(), Qt::LeftButton); }));
  EXPECT_EQ(window.view()->url(), url("/a.htm"));
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_TRUE(window.forwardButton()->isEnabled());

  ASSERT_TRUE(loads(window, [&] { QTest::mouseClick(window.forwardButton(), Qt::LeftButton); }));
  EXPECT_EQ(window.view()->url(), url("/b.htm"));
  EXPECT_TRUE(window.backButton()->isEnabled());
  EXPECT_FALSE(window.forwardButton()->isEnabled());

  // The same through the keyboard; F5 asks for the page again.
  ASSERT_TRUE(loads(window, [&] { QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier); }));
  EXPECT_EQ(window.view()->url(), url("/a.htm"));
  ASSERT_TRUE(loads(window, [&] { QTest::keyClick(&window, Qt::Key_Right, Qt::AltModifier); }));
  EXPECT_EQ(window.view()->url(), url("/b.htm"));
  const int asked = server.count("/b.htm");
  ASSERT_TRUE(loads(window, [&] { QTest::keyClick(&window, Qt::Key_F5); }));
  EXPECT_EQ(server.count("/b.htm"), asked + 1);
}

TEST_F(BrowserWindowTest, HomeIsTheServiceHostsRoot) {
  BrowserWindow window(settings);
  show(window);
  ASSERT_TRUE(loads(window, [&] { window.navigate(url("/b.htm")); }));
  ASSERT_TRUE(loads(window, [&] { QTest::mouseClick(window.homeButton(), Qt::LeftButton); }));
  EXPECT_EQ(window.view()->url(), url("/"));
  EXPECT_EQ(server.count("/"), 1);
  EXPECT_TRUE(window.backButton()->isEnabled());
}

TEST_F(BrowserWindowTest, TheBusyAnimationRunsWhileAPageLoads) {
  server.setSlow("/slow.htm", "<html><body>slow</body></html>");
  BrowserWindow window(settings);
  show(window);
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.busyIndicator()->isVisible());
  EXPECT_FALSE(window.stopButton()->isEnabled());

  // Stopped by the stop button.
  window.navigate(url("/slow.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/slow.htm") == 1 && window.isBusy(); }, 20000));
  EXPECT_TRUE(window.busyIndicator()->isVisible());
  EXPECT_TRUE(window.stopButton()->isEnabled());
  QTest::mouseClick(window.stopButton(), Qt::LeftButton);
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.busyIndicator()->isVisible());
  EXPECT_FALSE(window.stopButton()->isEnabled());
  QTest::qWait(300);  // a late word from the engine must not start it again
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.isMessageShown()) << "a stop is not a failure";

  // Finished by the host.
  window.navigate(url("/slow.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/slow.htm") == 2 && window.isBusy(); }, 20000));
  QSignalSpy finished(window.serviceView(), &ServiceView::loadFinished);
  server.release("/slow.htm");
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.first().first().toBool());
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.busyIndicator()->isVisible());
  EXPECT_EQ(window.view()->url(), url("/slow.htm"));
}

TEST_F(BrowserWindowTest, EscStopsALoadingPageThenCloses) {
  server.setSlow("/slow.htm", "<html><body>slow</body></html>");
  BrowserWindow window(settings);
  show(window);
  window.navigate(url("/slow.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isBusy(); }, 20000));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isBusy());
  EXPECT_TRUE(window.isVisible());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(BrowserWindowTest, ThePostBodyArrivesAsGiven) {
  const char* cart = "/Upload_ASHX/AddProToCart.ashx?sf=1";
  server.setPage(cart, "<html><body>购物车</body></html>");
  QByteArray body("ALBM");
  body += QByteArray("\0\x01\xff", 3);
  body += QByteArray("<AlbumInfo><UserID>张三</UserID></AlbumInfo>");
  body += QByteArray(70000, 'x');  // a cover picture's worth

  BrowserWindow window(settings);
  show(window);
  ASSERT_TRUE(loads(window, [&] { window.navigate(url(cart), body); }));
  ASSERT_EQ(server.count(cart), 1);
  EXPECT_EQ(server.last(cart)->method, QByteArray("POST"));
  EXPECT_EQ(server.last(cart)->body, body);
  EXPECT_FALSE(window.isMessageShown());
}

TEST_F(BrowserWindowTest, RefreshAfterAFailureSendsTheFailedRequestAgain) {
  const char* cart = "/Upload_ASHX/AddProToCart.ashx?sf=1";
  server.setPage(cart, "<html><body>购物车</body></html>");
  const QByteArray body("ALBM cart package");
  BrowserWindow window(settings);
  show(window);
  ASSERT_TRUE(server.setListening(false));
  ASSERT_TRUE(loads(window, [&] { window.navigate(url(cart), body); }));
  ASSERT_TRUE(window.isMessageShown());
  EXPECT_EQ(server.count(cart), 0);

  ASSERT_TRUE(server.setListening(true));
  ASSERT_TRUE(loads(window, [&] { QTest::mouseClick(window.refreshButton(), Qt::LeftButton); }));
  EXPECT_FALSE(window.isMessageShown());
  ASSERT_EQ(server.count(cart), 1);
  EXPECT_EQ(server.last(cart)->method, QByteArray("POST"));
  EXPECT_EQ(server.last(cart)->body, body);
}

TEST_F(BrowserWindowTest, AVtlLinkIsOfferedAndThePageStays) {
  server.setPage("/links.htm",
                 "<html><body style='font-size:40px'>"
                 "<p><a id='get' href='vtl://download/Album?ID=1172&amp;n=A%20B'>下载</a></p>"
                 "<p><a id='new' target='_blank' href='/b.htm'>新窗口</a></p></body></html>");
  BrowserWindow window(settings);
  QSignalSpy requested(&window, &BrowserWindow::downloadRequested);
  show(window);
  ASSERT_TRUE(loads(window, [&] { window.navigate(url("/links.htm")); }));

  clickElement(window, QStringLiteral("get"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !requested.isEmpty(); }, 10000));
  EXPECT_EQ(requested.first().first().toString(), QStringLiteral("download/Album?ID=1172&n=A%20B"));
  QTest::qWait(300);
  EXPECT_EQ(requested.size(), 1);
  EXPECT_EQ(window.view()->url(), url("/links.htm"));
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.isMessageShown());
  EXPECT_FALSE(window.backButton()->isEnabled());
  EXPECT_EQ(server.count("/links.htm"), 1) << "the page was not loaded again";
  for (const auto& request : server.requests()) {
    EXPECT_FALSE(request.target.contains("Album")) << request.target.constData();
  }

  // A link for a new window opens here.
  ASSERT_TRUE(loads(window, [&] { clickElement(window, QStringLiteral("new")); }));
  EXPECT_EQ(window.view()->url(), url("/b.htm"));
  EXPECT_EQ(server.count("/b.htm"), 1);
}

TEST_F(BrowserWindowTest, AHostThatCannotBeReachedIsSaid) {
  settings.setServiceHost(test::TestHttpServer::UnreachableRoot());
  BrowserWindow window(settings);
  show(window);
  ASSERT_TRUE(loads(window, [&] { QTest::mouseClick(window.homeButton(), Qt::LeftButton); }));
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.busyIndicator()->isVisible());
  ASSERT_TRUE(window.isMessageShown());
  const QUrl home = ServiceHomeUrl(settings);
  EXPECT_TRUE(window.messageText().startsWith(QStringLiteral("无法打开网页：\n") + home.toDisplayString()))
      << window.messageText().toStdString();
  EXPECT_TRUE(window.messageText().endsWith(QStringLiteral("稍后再试。")));

  // A page that loads takes the message's place; a host's own error page is
  // shown as it stands.
  server.setPage("/back.htm", "<html><body>back</body></html>");
  ASSERT_TRUE(loads(window, [&] { window.navigate(url("/back.htm")); }));
  EXPECT_FALSE(window.isMessageShown());
  EXPECT_EQ(window.view()->url(), url("/back.htm"));
  ASSERT_TRUE(loads(window, [&] { window.navigate(url("/missing.htm")); }));
  EXPECT_FALSE(window.isMessageShown());
  EXPECT_FALSE(window.isBusy());
  QString text;
  window.view()->page()->toPlainText([&text](const QString& t) { text = t; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000));
  EXPECT_EQ(text.trimmed(), QStringLiteral("not found"));
}

TEST_F(BrowserWindowTest, CloseStopsLoadingAndCloses) {
  server.setSlow("/slow.htm", "<html><body>slow</body></html>");
  struct Case {
    const char* how;
    std::function<void(BrowserWindow&)> close;
  };
  const std::vector<Case> cases = {
      {"close button", [](BrowserWindow& w) { QTest::mouseClick(w.closeButton(), Qt::LeftButton); }},
      {"Ctrl+W", [](BrowserWindow& w) { QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier); }},
  };
  for (const Case& c : cases) {
    BrowserWindow window(settings);
    show(window);
    window.navigate(url("/slow.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isBusy(); }, 20000)) << c.how;
    c.close(window);
    EXPECT_FALSE(window.isVisible()) << c.how;
    EXPECT_FALSE(window.isBusy()) << c.how;
    EXPECT_EQ(window.result(), QDialog::Rejected) << c.how;
  }
}

}  // namespace
}  // namespace vtl::shell::ui
