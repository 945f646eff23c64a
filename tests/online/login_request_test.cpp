/*
 * Checks the login request text. BuildLoginRequest forms u=USER&p=PASSWORD with blanks trimmed
 * from both ends, and LoginRequestBody scrambles that text in the code page. ParseLoginRequest
 * reads it back the way the host does, and LoginAnswerAccepted judges the host's reply.
 */
#include "online/login_request.h"

#include "online/scramble.h"
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

TEST(LoginRequest, OnlyBlanksAroundBothValuesAreRemoved) {
  EXPECT_EQ(BuildLoginRequest(QStringLiteral("  ann "), QStringLiteral(" pw  ")), QStringLiteral("u=ann&p=pw"));
  EXPECT_EQ(BuildLoginRequest(QStringLiteral("a n"), QStringLiteral("p w")), QStringLiteral("u=a n&p=p w"));
  // Tabs and line ends are kept, so only plain blanks are trimmed; inner blanks stay too, as "a n"
  // shows.
  EXPECT_EQ(BuildLoginRequest(QStringLiteral("\tann"), QStringLiteral("pw\n")), QStringLiteral("u=\tann&p=pw\n"));
  EXPECT_EQ(BuildLoginRequest(QString(), QString()), QStringLiteral("u=&p="));
}

TEST(LoginRequest, BodyIsTheScrambledTextInTheCodePage) {
  const QString key = QString::fromLatin1(kDefaultScrambleKey);
  const QByteArray body = LoginRequestBody(key, QStringLiteral("张三"), QStringLiteral("pw 1"));
  // Chinese stays as its two-byte code-page form; the rest is scrambled.
  EXPECT_TRUE(body.contains(platform::toCodePage(QStringLiteral("张三"))));
  // Decoding with fromCodePage and unscrambling with the same key gives back the exact request
  // text, Chinese user included.
  EXPECT_EQ(UnscrambleText(key, platform::fromCodePage(body)), QStringLiteral("u=张三&p=pw 1"));
}

TEST(LoginRequest, HostReadsUserUpToTheFirstSeparator) {
  struct Case {
    const char* text;
    bool ok;
    const char* user;
    const char* password;
  };
  // The user runs up to the first &p=, so everything after it is the password, even another &p=,
  // and trailing blanks survive. An empty user, a missing password field, swapped order or a
  // capital U is rejected.
  const Case cases[] = {
      {"u=ann&p=pw", true, "ann", "pw"},
      {"u=ann&p=", true, "ann", ""},
      {"u=ann&p=a&p=b", true, "ann", "a&p=b"},
      {"u=ann&p=p w ", true, "ann", "p w "},
      {"u=&p=pw", false, "", ""},
      {"u=ann", false, "", ""},
      {"p=pw&u=ann", false, "", ""},
      {"", false, "", ""},
      {"U=ann&p=pw", false, "", ""},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseLoginRequest(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(parsed->user, QString::fromUtf8(c.user)) << c.text;
    EXPECT_EQ(parsed->password, QString::fromUtf8(c.password)) << c.text;
  }
}

TEST(LoginAnswer, TrueInAnyCaseAndNothingElse) {
  for (const char* yes : {"true", "TRUE", "True", "tRuE"}) EXPECT_TRUE(LoginAnswerAccepted(QString::fromLatin1(yes))) << yes;
  // Any blank, line end or extra letter around the word makes it a refusal.
  for (const char* no : {"true ", " true", "true\n", "true\r\n", "false", "", "yes", "truee"}) {
    EXPECT_FALSE(LoginAnswerAccepted(QString::fromLatin1(no))) << no;
  }
}

}  // namespace
}  // namespace vtl::online
