#pragma once
// One libcurl transfer, set up the way every request of the online client
// is: http and https only, no redirects followed, loopback never through a
// proxy, bounded in time, the body gathered in memory up to a limit, with
// progress and cancel. Internal to src/online.
#include <QByteArray>
#include <QList>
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
};

struct CurlOptions {
  QByteArray url;
  bool post = false;
  QByteArray postBody;
  bool http10 = false;
  QList<QByteArray> headers;   // sent exactly as given ("Name:value")
  qint64 maxBytes = -1;        // < 0: no limit
  long connectTimeoutMs = 15000;
  long totalTimeoutMs = 120000;
  bool acceptAnyStatus = false;
  const std::atomic<bool>* cancel = nullptr;
  // Received and total bytes (total 0 while unknown); called on the transfer's thread.
  std::function<void(qint64 received, qint64 total)> progress;
};

CurlOutcome PerformCurl(const CurlOptions& options);

// A fetched text: in the charset its Content-Type names (the host serves
// UTF-8), in the program's code page when it names none or one unknown here.
QString DecodeFetchedText(const CurlOutcome& outcome);

}  // namespace vtl::online::detail
