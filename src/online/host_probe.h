#pragma once
// Whether the service host answers at all, asked before a window shows one of
// its pages or the program keeps a new address: one small GET, bounded in
// time and cancellable, where any HTTP answer (a 404 too) counts. Blocks:
// call it off the user-interface thread.
#include <QUrl>

#include <atomic>

namespace vtl::online {

enum class HostReach { Answers, NoAnswer, Cancelled };

// Long enough for a slow line, short enough that a window waiting on it
// still feels alive (a refused connection answers at once).
inline constexpr long kProbeConnectTimeoutMs = 5000;
inline constexpr long kProbeTotalTimeoutMs = 8000;

HostReach ProbeHost(const QUrl& url, const std::atomic<bool>* cancel = nullptr,
                    long connectTimeoutMs = kProbeConnectTimeoutMs,
                    long totalTimeoutMs = kProbeTotalTimeoutMs);

}  // namespace vtl::online
