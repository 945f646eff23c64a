#include "online/host_probe.h"

#include "online/curl_request.h"

namespace vtl::online {
namespace {
// The page itself is not wanted: a large one is cut off, and still an answer.
constexpr qint64 kProbeBodyLimit = 64 * 1024;
}  // namespace

HostReach ProbeHost(const QUrl& url, const std::atomic<bool>* cancel, long connectTimeoutMs,
                    long totalTimeoutMs) {
  if (!url.isValid() || url.host().isEmpty()) return HostReach::NoAnswer;
  detail::CurlOptions options;
  options.url = url.toEncoded();
  options.acceptAnyStatus = true;
  options.maxBytes = kProbeBodyLimit;
  options.connectTimeoutMs = connectTimeoutMs;
  options.totalTimeoutMs = totalTimeoutMs;
  options.cancel = cancel;
  const detail::CurlOutcome outcome = detail::PerformCurl(options);
  if (outcome.cancelled) return HostReach::Cancelled;
  return outcome.ok || (outcome.tooLarge && outcome.status > 0) ? HostReach::Answers
                                                                 : HostReach::NoAnswer;
}

}  // namespace vtl::online
