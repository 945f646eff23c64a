/*
 * Checks the upload ticket a login takes from the host's X-Upload-Ticket header. ValidateLogin
 * keeps it only for an accepted answer whose value is 64 lower-case hex digits, and ClearLogin or
 * a later failed login forgets it. HostAcceptsLogin holds the ticket aside, and only the next
 * SetLogin of the same user takes it.
 */
#include "online/login.h"

#include "online/post_to_host.h"
#include "raw_capture_server.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

using test::RawCaptureServer;

// Sixty-four lower-case hex digits, the shape IsUploadTicket accepts.
const QByteArray kTicket = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

QByteArray answer(const QByteArray& body, const QByteArray& ticketHeader) {
  return "HTTP/1.0 200 OK\r\n" + ticketHeader + "Content-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

class LoginTicketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPostTimeouts(3000, 5000);
    ClearLogin();
  }
  void TearDown() override { ClearLogin(); }
};

TEST_F(LoginTicketTest, AnAcceptedLoginKeepsTheHostsTicketOnlyInItsWellFormedShape) {
  struct Case {
    QByteArray body;
    QByteArray header;
    QString ticket;
  };
  const QString ticket = QString::fromLatin1(kTicket);
  // The header name matches in any case, and blanks around the value are trimmed. Upper-case
  // digits, only 63 digits, a non-hex letter, or a refused login leave no ticket.
  const Case cases[] = {
      {"true", "X-Upload-Ticket: " + kTicket + "\r\n", ticket},
      {"true", "x-upload-ticket:" + kTicket + "  \r\n", ticket},  // any case, blanks around
      {"true", "", QString()},                                      // an older host: none
      {"true", "X-Upload-Ticket: " + kTicket.toUpper() + "\r\n", QString()},
      {"true", "X-Upload-Ticket: " + kTicket.left(63) + "\r\n", QString()},
      {"true", "X-Upload-Ticket: " + kTicket.left(63) + "g\r\n", QString()},
      {"false", "X-Upload-Ticket: " + kTicket + "\r\n", QString()},  // refused: no ticket
  };
  for (const Case& c : cases) {
    RawCaptureServer server(answer(c.body, c.header));
    ASSERT_TRUE(server.ok());
    // The return value is not checked; each case expects its own ticket or none, so a ticket left
    // over from the case before would fail the check.
    ValidateLogin(QString::fromLatin1(server.root()), QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(LoginUploadTicket(), c.ticket) << c.body.constData() << " " << c.header.constData();
  }
}

TEST_F(LoginTicketTest, LoggingOutOrFailingALaterLoginForgetsTheTicket) {
  {
    RawCaptureServer server(answer("true", "X-Upload-Ticket: " + kTicket + "\r\n"));
    ASSERT_TRUE(ValidateLogin(QString::fromLatin1(server.root()), QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_EQ(LoginUploadTicket(), QString::fromLatin1(kTicket));
  }
  ClearLogin();
  EXPECT_EQ(LoginUploadTicket(), QString());

  // A refused login after an accepted one clears the ticket the accepted one kept.
  RawCaptureServer accepted(answer("true", "X-Upload-Ticket: " + kTicket + "\r\n"));
  ASSERT_TRUE(ValidateLogin(QString::fromLatin1(accepted.root()), QStringLiteral("ann"), QStringLiteral("pw")));
  RawCaptureServer refused(answer("false", ""));
  EXPECT_FALSE(ValidateLogin(QString::fromLatin1(refused.root()), QStringLiteral("ann"), QStringLiteral("pw")));
  EXPECT_EQ(LoginUploadTicket(), QString());
}

// The login window checks on a worker and logs in on its own thread.
TEST_F(LoginTicketTest, TheTicketOfACheckGoesOnlyToTheLoginOfTheSameUser) {
  RawCaptureServer server(answer("true", "X-Upload-Ticket: " + kTicket + "\r\n"));
  // The check gets a ticket for ann without logging anyone in, and a login as bob does not receive
  // ann's ticket.
  ASSERT_TRUE(HostAcceptsLogin(QString::fromLatin1(server.root()), QStringLiteral("ann"), QStringLiteral("pw")));
  EXPECT_EQ(LoginUploadTicket(), QString());  // a check logs nobody in
  SetLogin(QStringLiteral("bob"), QStringLiteral("pw"));
  EXPECT_EQ(LoginUploadTicket(), QString());

  ASSERT_TRUE(HostAcceptsLogin(QString::fromLatin1(server.root()), QStringLiteral("ann"), QStringLiteral("pw")));
  // After a fresh check, the login of the same user takes the ticket.
  SetLogin(QStringLiteral("ann"), QStringLiteral("pw"));
  EXPECT_EQ(LoginUploadTicket(), QString::fromLatin1(kTicket));
  // Used once: a later login of the same user without a check has none.
  SetLogin(QStringLiteral("ann"), QStringLiteral("pw"));
  EXPECT_EQ(LoginUploadTicket(), QString());
}

// Empty text, upper case, a 65th digit or the non-ASCII digit U+0660 in the last place are all
// refused.
TEST(UploadTicketShape, SixtyFourLowerCaseHexDigitsAndNothingElse) {
  EXPECT_TRUE(IsUploadTicket(QString::fromLatin1(kTicket)));
  EXPECT_FALSE(IsUploadTicket(QString()));
  EXPECT_FALSE(IsUploadTicket(QString::fromLatin1(kTicket).toUpper()));
  EXPECT_FALSE(IsUploadTicket(QString::fromLatin1(kTicket) + QLatin1Char('0')));
  EXPECT_FALSE(IsUploadTicket(QString::fromLatin1(kTicket.left(63)) + QChar(0x0660)));
}

}  // namespace
}  // namespace vtl::online
