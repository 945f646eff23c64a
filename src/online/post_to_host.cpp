/*
 * Sends a body to the service host with fixed headers over HTTP/1.0 and returns the decoded
 * answer. The time limits come from two process-wide atomics that setPostTimeouts changes and
 * every request reads when it starts.
 */
#include "online/post_to_host.h"

#include "online/curl_request.h"
#include "online/service_host.h"
#include "platform/code_page.h"

#include <atomic>

namespace vtl::online {
namespace {

// Atomic, so setPostTimeouts and requests on other threads can touch them at the same time.
std::atomic<long> g_connectTimeoutMs{15000};
std::atomic<long> g_totalTimeoutMs{60000};

}  // namespace

void setPostTimeouts(long connectMs, long totalMs) {
  g_connectTimeoutMs = connectMs;
  g_totalTimeoutMs = totalMs;
}

QString PostToHost(const QString& host, const QString& path, const QByteArray& body, quint16 port) {
  return PostToHostKeepingHeaders(host, path, body, {}, port).text;
}

HostAnswer PostToHostKeepingHeaders(const QString& host, const QString& path, const QByteArray& body,
                                    const QList<QByteArray>& keepHeaders, quint16 port) {
  HostAnswer answer;
  const QUrl url = ServiceUrl(host, path, port);
  if (!url.isValid()) return answer;
  detail::CurlOptions options;
  options.url = url.toEncoded();
  options.post = true;
  options.postBody = body;
  options.http10 = true;
  options.headers = {QByteArray(kClientUserAgentHeader), QByteArray(kContentTypeHeader)};
  // Any status counts, so reached is true for a 404 or 500 as well. Only a failed, cut-off or
  // cancelled transfer leaves it false.
  options.acceptAnyStatus = true;
  options.connectTimeoutMs = g_connectTimeoutMs;
  options.totalTimeoutMs = g_totalTimeoutMs;
  options.keepHeaders = keepHeaders;
  const detail::CurlOutcome outcome = detail::PerformCurl(options);
  if (!outcome.ok) return answer;
  answer.reached = true;
  // Decoded whole: a two-byte character may straddle any read boundary.
  answer.text = platform::fromCodePage(outcome.body);
  answer.headers = outcome.keptHeaders;
  return answer;
}

}  // namespace vtl::online
