// The quick question whether the service host answers: any HTTP answer
// counts, a closed port or a host that never answers does not, and a stop
// ends the wait.
#include "online/host_probe.h"

#include "raw_capture_server.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

QUrl rootOf(const QByteArray& root) {
  return QUrl(QString::fromLatin1(root) + QStringLiteral("/"));
}

TEST(HostProbe, AnyAnswerCountsAndAClosedPortDoesNot) {
  for (const QByteArray status : {QByteArray("200 OK"), QByteArray("404 Not Found"),
                                  QByteArray("500 Internal Server Error")}) {
    test::RawCaptureServer server("HTTP/1.0 " + status + "\r\nContent-Length: 2\r\n\r\nok");
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(ProbeHost(rootOf(server.root())), HostReach::Answers) << status.constData();
    EXPECT_EQ(server.requests().size(), 1u);
  }
  // A page larger than the probe reads is still an answer.
  const QByteArray big(256 * 1024, 'x');
  const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(big.size());
  test::RawCaptureServer large(head + "\r\n\r\n" + big);
  EXPECT_EQ(ProbeHost(rootOf(large.root())), HostReach::Answers);

  quint16 freed = 0;
  {
    test::RawCaptureServer gone("HTTP/1.0 200 OK\r\n\r\n");
    freed = gone.port();
  }
  const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(freed));
  EXPECT_EQ(ProbeHost(closed), HostReach::NoAnswer);
  EXPECT_EQ(ProbeHost(QUrl(QStringLiteral("not an address"))), HostReach::NoAnswer);
}

// The connection is taken (the system's backlog) but nothing ever answers.
TEST(HostProbe, AHostThatNeverAnswersIsGivenUpOrStopped) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
  EXPECT_EQ(ProbeHost(url, nullptr, 300, 600), HostReach::NoAnswer);

  const std::atomic<bool> stop{true};
  EXPECT_EQ(ProbeHost(url, &stop), HostReach::Cancelled);
}

}  // namespace
}  // namespace vtl::online
