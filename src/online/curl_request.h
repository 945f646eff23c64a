#pragma once
// One libcurl transfer, set up the way every request of the online client
// is: http and https only, no redirects followed, loopback never through a
// proxy, bounded in time, the body gathered in memory up to a limit, with
// progress and cancel. Internal to src/online.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>

namespace vtl::online::detail {

struct CurlOutcome {
  bool ok = false;           // transfer complete with a 2xx status (or any status, see acceptAnyStatus)
  bool cancelled = false;
  bool tooLarge = false;
  long status = 0;
  QByteArray contentType;  // as the host named it
  QByteArray body;
  // The values of the response headers named in CurlOptions::keepHeaders,
  // under their lower-case names; the last of a repeated header wins.
  QList<QPair<QByteArray, QByteArray>> keptHeaders;
  QByteArray header(const QByteArray& lowerName) const;
};

struct CurlOptions {
  QByteArray url;
  bool post = false;
  QByteArray postBody;
  // Sent with another method than POST ("PUT"); the body is postBody.
  QByteArray method;
  bool http10 = false;
  QList<QByteArray> headers;   // sent exactly as given ("Name:value")
  qint64 maxBytes = -1;        // < 0: no limit
  long connectTimeoutMs = 15000;
  long totalTimeoutMs = 120000;  // 0: no limit (pair it with a low-speed limit)
  // Aborts a transfer slower than this many bytes a second for lowSpeedTimeS seconds.
  long lowSpeedBytes = 0;
  long lowSpeedTimeS = 0;
  // Response headers to keep (lower-case names).
  QList<QByteArray> keepHeaders;
  bool acceptAnyStatus = false;
  const std::atomic<bool>* cancel = nullptr;
  // Received and total bytes (total 0 while unknown); called on the transfer's thread.
  std::function<void(qint64 received, qint64 total)> progress;
  // Sent bytes of the request body and its size; called on the transfer's thread.
  std::function<void(qint64 sent, qint64 total)> sendProgress;
};

CurlOutcome PerformCurl(const CurlOptions& options);

// A fetched text: in the charset its Content-Type names (the host serves
// UTF-8), in the program's code page when it names none or one unknown here.
QString DecodeFetchedText(const CurlOutcome& outcome);

}  // namespace vtl::online::detail
