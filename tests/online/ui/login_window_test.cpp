/*
 * Drives LoginWindow against a local TestHttpServer. The window posts the user name and password
 * to validate.aspx, scrambled with the default key, and emits validated with the result. On
 * success it closes accepted and keeps the user and password in the process-wide login state that
 * LoginUser and LoginPassword read; only the user name goes into the settings file. On failure it
 * shows one error message, chosen by whether the host answered at all, and stays open until Esc.
 * ClearLogin runs before and after each test so this state does not carry over.
 */
#include "online/ui/login_window.h"

#include "online/login.h"
#include "online/scramble.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"
#include "support/recording_desktop.h"
#include "support/test_folder.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::online::ui {
namespace {

class LoginWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setPrompter(&prompter);
    ClearLogin();
    // Only the path is set here; a test writes the settings file first when it needs a remembered
    // name.
    settings = folder.path(QStringLiteral("Folimora.ini"));
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    ClearLogin();
  }
  // Types into the window's fields and presses Enter in the password.
  static void typeAndEnter(LoginWindow& window, const QString& user, const QString& password) {
    // The window may have filled in a remembered name, so the field is cleared before typing.
    window.userEdit()->clear();
    QTest::keyClicks(window.userEdit(), user);
    // Tab must move focus on to the password field, so this relies on the password being next in
    // the tab order.
    QTest::keyClick(window.userEdit(), Qt::Key_Tab);
    QTest::keyClicks(window.passwordEdit(), password);
    QTest::keyClick(window.passwordEdit(), Qt::Key_Return);
  }

  test::TestFolder folder;
  QString settings;
  platform::ScriptedPrompter prompter;
  test::TestHttpServer server;
};

TEST_F(LoginWindowTest, EnterLogsInRemembersTheNameAndNeverStoresThePassword) {
  // A remembered name must appear in the user field, and that field has focus when the window
  // opens.
  ASSERT_TRUE(platform::WriteIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"), QStringLiteral("王五"), settings));
  // The bare word in capitals counts as success.
  server.setPage("/validate.aspx", "TRUE");
  LoginWindow window(nullptr, server.root(), settings);
  QSignalSpy validated(&window, &LoginWindow::validated);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.userEdit()->text(), QStringLiteral("王五"));
  EXPECT_EQ(QApplication::focusWidget(), window.userEdit());

  // The trailing blank in "ann " stays in LoginUser but is not in the name sent to the host, as
  // the unscrambled body below shows.
  typeAndEnter(window, QStringLiteral("ann "), QStringLiteral("s3cret"));
  ASSERT_TRUE(validated.wait(10000));
  EXPECT_TRUE(validated.front().front().toBool());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(LoginUser(), QStringLiteral("ann "));
  EXPECT_EQ(LoginPassword(), QStringLiteral("s3cret"));
  // A success clears the password field.
  EXPECT_TRUE(window.passwordEdit()->text().isEmpty());
  EXPECT_TRUE(prompter.shown().empty());

  // Read back as INI values are, without the blank at the end.
  EXPECT_EQ(platform::ReadIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"), settings), QStringLiteral("ann"));
  EXPECT_EQ(platform::ReadIniString(QStringLiteral("SETTING"), QStringLiteral("Password"), settings), QString());
  // The password appears in the file under no key.
  EXPECT_FALSE(folder.read(QStringLiteral("Folimora.ini")).contains("s3cret"));

  const auto* request = server.last("/validate.aspx");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->method, QByteArray("POST"));
  EXPECT_FALSE(request->body.contains("s3cret"));
  // The body goes out in the code page, scrambled. Decoding it back to text and unscrambling it
  // with the default key gives the form fields.
  EXPECT_EQ(UnscrambleText(QString::fromLatin1(kDefaultScrambleKey), platform::fromCodePage(request->body)),
            QStringLiteral("u=ann&p=s3cret"));
}

TEST_F(LoginWindowTest, FailureTellsTheUserAndKeepsTheWindowOpenUntilEsc) {
  server.setPage("/validate.aspx", "true\r\n");  // not the bare word
  LoginWindow window(nullptr, server.root(), settings);
  QSignalSpy validated(&window, &LoginWindow::validated);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(window.userEdit()->text().isEmpty());  // nothing remembered yet

  typeAndEnter(window, QStringLiteral("ann"), QStringLiteral("wrong"));
  ASSERT_TRUE(validated.wait(10000));
  EXPECT_FALSE(validated.front().front().toBool());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown().front().text, QStringLiteral("用户名或密码错误或网络连接失败,请重试"));
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("错误"));
  EXPECT_TRUE(window.isVisible());
  // Focus returns to the user field for another try.
  EXPECT_EQ(QApplication::focusWidget(), window.userEdit());
  EXPECT_TRUE(LoginUser().isEmpty());

  // Esc after a failure rejects the window and leaves the login state empty.
  QTest::keyClick(window.userEdit(), Qt::Key_Escape);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(LoginUser().isEmpty());
  EXPECT_TRUE(LoginPassword().isEmpty());
}

TEST_F(LoginWindowTest, AHostThatDoesNotAnswerIsANetworkFailureNotAWrongPassword) {
  LoginWindow window(nullptr, test::TestHttpServer::UnreachableRoot(), settings);
  QSignalSpy validated(&window, &LoginWindow::validated);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  typeAndEnter(window, QStringLiteral("ann"), QStringLiteral("pw"));
  ASSERT_TRUE(validated.wait(20000));
  // A host with nothing listening gets the connection message, not the wrong-password message.
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("无法连接服务器，请检查网络连接后重试")});
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("错误"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(LoginUser().isEmpty());

  // The same window, once the host answers and refuses: the refusal's own words.
  server.setPage("/validate.aspx", "false");
  LoginWindow again(nullptr, server.root(), settings);
  QSignalSpy second(&again, &LoginWindow::validated);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
  typeAndEnter(again, QStringLiteral("ann"), QStringLiteral("pw"));
  ASSERT_TRUE(second.wait(20000));
  // back() is needed because the first window's message is still recorded.
  EXPECT_EQ(prompter.texts().back(), QStringLiteral("用户名或密码错误或网络连接失败,请重试"));
}

TEST_F(LoginWindowTest, WindowStaysResponsiveAndCancelWinsOverALateAnswer) {
  // The answer is held until release, so the window stays busy.
  server.setSlow("/validate.aspx", "true");
  LoginWindow window(nullptr, server.root(), settings);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  typeAndEnter(window, QStringLiteral("ann"), QStringLiteral("pw"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/validate.aspx") == 1; }, 10000));
  EXPECT_TRUE(window.busy());
  // While busy, the window sets a wait cursor for the whole application, and closing the window
  // must restore the cursor.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The event loop runs: Esc closes the window at once.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  server.release("/validate.aspx");
  // Gives the late "true" time to arrive; it must neither log the user in nor show a message.
  QTest::qWait(300);
  EXPECT_TRUE(LoginUser().isEmpty());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(LoginWindowTest, RegisterOpensTheHostsPageInTheBrowser) {
  // RecordingDesktop records URL-open requests instead of launching a browser.
  test::RecordingDesktop desktop;
  LoginWindow window(nullptr, QStringLiteral("http://127.0.0.1:8123"), settings);
  window.show();
  QTest::mouseClick(window.registerButton(), Qt::LeftButton);
  ASSERT_EQ(desktop.requests.size(), 1);
  EXPECT_EQ(desktop.requests.front(),
            (QStringList{QStringLiteral("open"), QStringLiteral("http://127.0.0.1:8123/registe.aspx")}));
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace vtl::online::ui
