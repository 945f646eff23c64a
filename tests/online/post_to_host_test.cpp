/*
 * Tests PostToHost against RawCaptureServer, a loopback server that records the raw bytes of each
 * request and answers with one fixed response. Each test builds the canned answer, makes one
 * blocking PostToHost call from the test thread, and then inspects the captured request, split
 * with headOf and bodyOf. SetUp sets the post timeouts before every test. The cases cover exact
 * request framing, empty bodies, long and length-less responses decoded from the code page, the
 * port override, and the empty text returned on any failure.
 */
#include "online/post_to_host.h"

#include "platform/code_page.h"
#include "raw_capture_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace vtl::online {
namespace {

using test::RawCaptureServer;

// Content-Length is the byte count of the body, so "true" gives "Content-Length: 4", and the
// client can stop reading exactly at the body's end.
QByteArray okResponse(const QByteArray& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

// Keeps the CRLF of the last header but drops the blank line, so every header line ends in "\r\n"
// and the search for "\r\nContent-Length: 11\r\n" also matches when that header comes last.
QByteArray headOf(const QByteArray& request) { return request.left(request.indexOf("\r\n\r\n") + 2); }
// The +4 skips the whole "\r\n\r\n", leaving only the bytes the client sent as its body.
QByteArray bodyOf(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }

// Each search restarts one byte after the previous match, so overlapping matches count too: "aa"
// is found twice in "aaa".
int countOf(const QByteArray& text, const QByteArray& part) {
  int n = 0;
  for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) ++n;
  return n;
}

class PostToHostTest : public ::testing::Test {
 protected:
  void SetUp() override { setPostTimeouts(3000, 5000); }
};

TEST_F(PostToHostTest, SendsTheRequestByteForByte) {
  RawCaptureServer server(okResponse("true"));
  ASSERT_TRUE(server.ok());
  // Bytes outside ASCII and a zero byte travel unchanged.
  const QByteArray body("u=\x01\xD5\xC5\x00zz&p=\xFF", 11);
  // The root passed here carries its scheme and port, and the expected result is the response body
  // as text.
  EXPECT_EQ(PostToHost(QString::fromLatin1(server.root()), QStringLiteral("/validate.aspx"), body),
            QStringLiteral("true"));
  ASSERT_EQ(server.requests().size(), 1u);
  const QByteArray request = server.requests().front();
  const QByteArray head = headOf(request);
  EXPECT_TRUE(head.startsWith("POST /validate.aspx HTTP/1.0\r\n")) << head.constData();
  EXPECT_TRUE(head.contains("\r\nUser-Agent:Client for Album Upload\r\n")) << head.constData();
  EXPECT_TRUE(head.contains("\r\nContent-Type:multipart/form-data, "
                            "boundary=-----------------------------9876543210123\r\n"))
      << head.constData();
  // Exactly one of each: the client adds neither an agent nor a form type of its own.
  EXPECT_EQ(countOf(head.toLower(), "\r\nuser-agent:"), 1);
  EXPECT_EQ(countOf(head.toLower(), "\r\ncontent-type:"), 1);
  // The body was built with an explicit length of 11, so its zero byte is counted and kept rather
  // than ending the data.
  EXPECT_TRUE(head.contains("\r\nContent-Length: 11\r\n")) << head.constData();
  EXPECT_EQ(bodyOf(request), body);
  // 29 dashes plus the 13 digits give the 42 bytes of the boundary.
  EXPECT_EQ(QByteArray(kRequestBoundary).size(), 42);
  EXPECT_EQ(QByteArray(kRequestBoundary), QByteArray(29, '-') + "9876543210123");
}

TEST_F(PostToHostTest, EmptyBodyIsAPostOfZeroLength) {
  RawCaptureServer server(okResponse("ok"));
  ASSERT_TRUE(server.ok());
  // The query string after the path must reach the request line unchanged.
  EXPECT_EQ(PostToHost(QString::fromLatin1(server.root()), QStringLiteral("/x.aspx?a=1"), QByteArray()),
            QStringLiteral("ok"));
  ASSERT_EQ(server.requests().size(), 1u);
  const QByteArray request = server.requests().front();
  EXPECT_TRUE(request.startsWith("POST /x.aspx?a=1 HTTP/1.0\r\n")) << request.constData();
  EXPECT_TRUE(request.contains("\r\nContent-Length: 0\r\n")) << request.constData();
  EXPECT_TRUE(bodyOf(request).isEmpty());
}

TEST_F(PostToHostTest, LongResponseComesWholeAndInOrderDecodedFromTheCodePage) {
  // Over 2,048 bytes, with two-byte characters at every offset parity, so
  // some straddle any fixed read size.
  QString expected;
  // Every third of the 3000 characters is the two-byte one, so the encoding holds 1000 × 2 + 2000
  // = 4000 bytes, well over 2048.
  for (int i = 0; i < 3000; ++i) expected += (i % 3 == 0) ? QStringLiteral("相") : QString::number(i % 10);
  const QByteArray encoded = platform::toCodePage(expected);
  ASSERT_GT(encoded.size(), 2048);
  RawCaptureServer server(okResponse(encoded));
  ASSERT_TRUE(server.ok());
  // The response is decoded from the code page before it is compared, so one equality checks
  // completeness, order and decoding together.
  EXPECT_EQ(PostToHost(QString::fromLatin1(server.root()), QStringLiteral("/p"), "b"), expected);
}

TEST_F(PostToHostTest, ResponseWithoutLengthIsReadToTheEnd) {
  // Without Content-Length the client can only stop when the server shuts its side, which
  // RawCaptureServer does after sending; 5003 characters must come back.
  RawCaptureServer server("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(5000, 'z') + "end");
  ASSERT_TRUE(server.ok());
  EXPECT_EQ(PostToHost(QString::fromLatin1(server.root()), QStringLiteral("/p"), "b"),
            QString(5000, QLatin1Char('z')) + QStringLiteral("end"));
}

TEST_F(PostToHostTest, PortArgumentReplacesTheRootsPort) {
  RawCaptureServer server(okResponse("here"));
  ASSERT_TRUE(server.ok());
  // The root's own port 1 must be replaced by the argument, and a root with no scheme must work as
  // well.
  EXPECT_EQ(PostToHost(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("/p"), "b", server.port()),
            QStringLiteral("here"));
  EXPECT_EQ(PostToHost(QStringLiteral("127.0.0.1"), QStringLiteral("/p"), "b", server.port()),
            QStringLiteral("here"));
}

TEST_F(PostToHostTest, UnreachableHostGivesTheEmptyText) {
  // The server is destroyed at the end of the block and closes its listener, so nothing answers on
  // that port unless another program takes it.
  quint16 freed = 0;
  {
    RawCaptureServer server(okResponse("never"));
    ASSERT_TRUE(server.ok());
    freed = server.port();
  }
  EXPECT_EQ(PostToHost(QStringLiteral("http://127.0.0.1"), QStringLiteral("/validate.aspx"), "b", freed),
            QString());
  // A malformed address is a failure too, without a message.
  EXPECT_EQ(PostToHost(QStringLiteral("http://[bad"), QStringLiteral("/validate.aspx"), "b"), QString());
}

TEST_F(PostToHostTest, HostThatClosesWithoutAnsweringGivesTheEmptyText) {
  // Braces are needed because parentheses around QByteArray() would declare a function. The server
  // reads the request, sends nothing and closes.
  RawCaptureServer server{QByteArray()};
  ASSERT_TRUE(server.ok());
  EXPECT_EQ(PostToHost(QString::fromLatin1(server.root()), QStringLiteral("/p"), "b"), QString());
}

}  // namespace
}  // namespace vtl::online
