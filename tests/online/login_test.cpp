/*
 * Checks ValidateLogin and CheckLoginWithHost against a RawCaptureServer that replies with a fixed
 * HTTP answer, plus how the settings file remembers the user name. ValidateLogin keeps the user
 * and password as typed only when the answer is accepted and clears them on any failure.
 * CheckLoginWithHost tells a refusal apart from a host it cannot reach.
 */
#include "online/login.h"

#include "online/post_to_host.h"
#include "online/scramble.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "raw_capture_server.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

using test::RawCaptureServer;

// Builds an HTTP/1.0 200 reply with the given body and a Content-Length that matches it exactly.
QByteArray answer(const QByteArray& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class LoginTest : public ::testing::Test {
 protected:
  // Short timeouts make the closed-port cases end quickly, and the login is global, so it is
  // cleared around every test.
  void SetUp() override {
    setPostTimeouts(3000, 5000);
    ClearLogin();
  }
  void TearDown() override { ClearLogin(); }
};

TEST_F(LoginTest, OnlyTheBareWordTrueInAnyCaseLogsIn) {
  struct Case {
    QByteArray answer;
    bool accepted;
  };
  // Only the body decides. A trailing blank, a line end, extra letters or HTML around the word is
  // a refusal, and after each refusal the kept user and password are empty.
  const Case cases[] = {
      {"true", true},     {"TRUE", true},      {"True", true},   {"tRuE", true},
      {"true ", false},   {"true\r\n", false}, {" true", false}, {"false", false},
      {"", false},        {"truex", false},    {"<html>true</html>", false},
  };
  for (const Case& c : cases) {
    RawCaptureServer server(answer(c.answer));
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(ValidateLogin(QString::fromLatin1(server.root()), QStringLiteral("ann"), QStringLiteral("pw")),
              c.accepted)
        << c.answer.constData();
    EXPECT_EQ(LoginUser(), c.accepted ? QStringLiteral("ann") : QString()) << c.answer.constData();
    EXPECT_EQ(LoginPassword(), c.accepted ? QStringLiteral("pw") : QString()) << c.answer.constData();
  }
}

TEST_F(LoginTest, BlanksAroundAreNotSentButTheLoginKeepsThem) {
  RawCaptureServer server(answer("true"));
  ASSERT_TRUE(server.ok());
  // The request holds the trimmed values, scrambled and in the code page, while LoginUser and
  // LoginPassword keep the blanks as typed.
  ASSERT_TRUE(ValidateLogin(QString::fromLatin1(server.root()), QStringLiteral("  张三 "), QStringLiteral(" p w ")));
  EXPECT_EQ(LoginUser(), QStringLiteral("  张三 "));
  EXPECT_EQ(LoginPassword(), QStringLiteral(" p w "));
  ASSERT_EQ(server.requests().size(), 1u);
  const QByteArray request = server.requests().front();
  EXPECT_TRUE(request.startsWith("POST /validate.aspx HTTP/1.0\r\n"));
  const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
  EXPECT_EQ(UnscrambleText(QString::fromLatin1(kDefaultScrambleKey), platform::fromCodePage(body)),
            QStringLiteral("u=张三&p=p w"));
  // The password never travels in the clear.
  EXPECT_FALSE(body.contains("p w"));
}

TEST_F(LoginTest, FailureAfterSuccessForgetsTheLogin) {
  {
    RawCaptureServer yes(answer("true"));
    ASSERT_TRUE(ValidateLogin(QString::fromLatin1(yes.root()), QStringLiteral("ann"), QStringLiteral("pw")));
  }
  // A server that is started and then closed leaves a port with nothing listening, so the next
  // attempt fails to connect.
  quint16 freed = 0;
  {
    RawCaptureServer gone(answer("true"));
    freed = gone.port();
  }
  // A failed attempt, here an unreachable host, also forgets the login made earlier.
  EXPECT_FALSE(ValidateLogin(QStringLiteral("http://127.0.0.1:") + QString::number(freed), QStringLiteral("ann"),
                             QStringLiteral("pw")));
  EXPECT_TRUE(LoginUser().isEmpty());
  EXPECT_TRUE(LoginPassword().isEmpty());
}

TEST_F(LoginTest, ANetworkFailureIsToldApartFromARefusal) {
  const auto check = [](const QString& root) {
    return CheckLoginWithHost(root, QStringLiteral("ann"), QStringLiteral("pw"));
  };
  {
    RawCaptureServer yes(answer("true"));
    EXPECT_EQ(check(QString::fromLatin1(yes.root())), LoginCheck::Accepted);
  }
  {
    // An answer, even an empty one or an error page, is the host's refusal.
    RawCaptureServer no(answer("false"));
    EXPECT_EQ(check(QString::fromLatin1(no.root())), LoginCheck::Refused);
    RawCaptureServer error("HTTP/1.0 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(check(QString::fromLatin1(error.root())), LoginCheck::Refused);
  }
  quint16 freed = 0;
  {
    RawCaptureServer gone(answer("true"));
    freed = gone.port();
  }
  // Only a failure to connect counts as Unreachable, and it too leaves nobody logged in.
  EXPECT_EQ(check(QStringLiteral("http://127.0.0.1:") + QString::number(freed)),
            LoginCheck::Unreachable);
  EXPECT_TRUE(LoginUser().isEmpty());
}

// Before anything is remembered, the name reads as empty. RememberUserName stores the user and
// overwrites any Password entry with empty text, so the old value is gone from the file.
TEST(LoginSettings, UserNameIsRememberedAndThePasswordNeverStored) {
  test::TestFolder folder;
  const QString file = folder.path(QStringLiteral("Folimora.ini"));
  EXPECT_EQ(RememberedUserName(file), QString());
  // A stale password from elsewhere is overwritten by the empty text.
  ASSERT_TRUE(platform::WriteIniString(QStringLiteral("SETTING"), QStringLiteral("Password"),
                                       QStringLiteral("old-secret"), file));
  ASSERT_TRUE(RememberUserName(QStringLiteral("李四"), file));
  EXPECT_EQ(RememberedUserName(file), QStringLiteral("李四"));
  EXPECT_EQ(platform::ReadIniString(QStringLiteral("SETTING"), QStringLiteral("Password"), file), QString());
  EXPECT_FALSE(folder.read(QStringLiteral("Folimora.ini")).contains("old-secret"));
}

}  // namespace
}  // namespace vtl::online
