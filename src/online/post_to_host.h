#pragma once
// The program's one POST to the service host: the body sent raw under a
// multipart Content-Type whose body is not framed (the host reads the raw
// body), over HTTP/1.0, the answer read whole and decoded from the code page.
// It blocks: call it off the user-interface thread.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vtl::online {

inline constexpr char kClientUserAgentHeader[] = "User-Agent:Client for Album Upload";
// 29 "-" and the 13 digits: 42 characters.
inline constexpr char kRequestBoundary[] = "-----------------------------9876543210123";
inline constexpr char kContentTypeHeader[] =
    "Content-Type:multipart/form-data, boundary=-----------------------------9876543210123";

// `host`: the service host's root ("http://name:8080", "https://name") or a
// bare host name (plain HTTP). `port` 0 keeps the root's port (or the
// scheme's default); another value replaces it. The response body as text,
// whatever the status; the empty text when the host cannot be reached or the
// transfer fails. No message is shown.
QString PostToHost(const QString& host, const QString& path, const QByteArray& body,
                   quint16 port = 0);

// PostToHost's answer with the response headers named in `keepHeaders`
// (lower-case names; the last value of each). `reached` is false when the
// host could not be reached or the transfer failed.
struct HostAnswer {
  bool reached = false;
  QString text;
  QList<QPair<QByteArray, QByteArray>> headers;
};
HostAnswer PostToHostKeepingHeaders(const QString& host, const QString& path, const QByteArray& body,
                                    const QList<QByteArray>& keepHeaders, quint16 port = 0);

// The request's time limits, milliseconds; tests shorten them.
void setPostTimeouts(long connectMs, long totalMs);

}  // namespace vtl::online
