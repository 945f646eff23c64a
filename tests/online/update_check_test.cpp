/*
 * Tests UpdateKindOf and CheckForUpdate. UpdateKindOf reads the version and masterupdate fields of
 * the host's update XML. CheckForUpdate fetches that XML with a GET and returns the update kind
 * and the version. A RawCaptureServer answers every request with a fixed raw HTTP reply and keeps
 * the raw requests it receives.
 */
#include "online/update_check.h"

#include "raw_capture_server.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

QString info(const char* version, const char* master) {
  return QStringLiteral("<root><version>%1</version><masterupdate>%2</masterupdate></root>")
      .arg(QLatin1String(version), QLatin1String(master));
}

TEST(UpdateKind, VersionsCompareAsPlainText) {
  struct Case {
    const char* version;
    const char* master;
    UpdateKind kind;
  };
  // Versions compare as text. "1.2" and anything that sorts before it, such as "1.10", bring no
  // update, while "1.2.1" and "1.3" do. Among these cases, only a masterupdate of "1" makes an
  // update mandatory.
  const Case cases[] = {
      {"1.3", "0", UpdateKind::Optional},  {"1.3", "1", UpdateKind::Mandatory},
      {"1.2", "0", UpdateKind::None},      {"1.2", "1", UpdateKind::None},
      {"1.10", "0", UpdateKind::None},     {"1.10", "1", UpdateKind::None},  // sorts before "1.2"
      {"1.1", "1", UpdateKind::None},      {"2.0", "", UpdateKind::Optional},
      {"1.2.1", "1", UpdateKind::Mandatory}, {"", "1", UpdateKind::None},
      {"1.3", "yes", UpdateKind::Optional},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateKindOf(info(c.version, c.master)), c.kind) << c.version << " / " << c.master;
  }
  EXPECT_EQ(UpdateKindOf(QStringLiteral("not xml")), UpdateKind::None);
  // Text that is not XML, or XML without the root element, means no update.
  EXPECT_EQ(UpdateKindOf(QStringLiteral("<other><version>9</version></other>")), UpdateKind::None);
}

QByteArray answer(const QString& body) {
  const QByteArray bytes = body.toUtf8();
  // Content-Length is the byte length of the UTF-8 body, not its character count.
  return "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes;
}

TEST(CheckForUpdate, AsksTheHostsUpdatePage) {
  test::RawCaptureServer server(answer(info("1.3", "1")));
  ASSERT_TRUE(server.ok());
  const UpdateOutcome outcome = CheckForUpdate(QString::fromLatin1(server.root()));
  EXPECT_EQ(outcome.kind, UpdateKind::Mandatory);
  EXPECT_EQ(outcome.version, QStringLiteral("1.3"));
  ASSERT_EQ(server.requests().size(), 1u);
  // The request line must be a GET of softwareconnect.ashx with id=0.
  EXPECT_TRUE(server.requests().front().startsWith("GET /softwareconnect.ashx?id=0 HTTP/1."));
}

TEST(CheckForUpdate, NoAnswerIsNoUpdate) {
  quint16 freed = 0;
  {
    test::RawCaptureServer gone(answer(info("9.9", "1")));
    // The server goes out of scope and frees its port, so nothing listens there.
    freed = gone.port();
  }
  EXPECT_EQ(CheckForUpdate(QStringLiteral("http://127.0.0.1:") + QString::number(freed)).kind, UpdateKind::None);
  // An error page is no update information either.
  test::RawCaptureServer failing("HTTP/1.0 500 Oops\r\nContent-Length: 62\r\n\r\n" +
                                 info("9.9", "1").toUtf8().leftJustified(62, ' '));
  // A 500 answer means no update, even though its body holds a newer version.
  EXPECT_EQ(CheckForUpdate(QString::fromLatin1(failing.root())).kind, UpdateKind::None);
}

}  // namespace
}  // namespace vtl::online
