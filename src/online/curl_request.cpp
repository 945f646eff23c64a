#include "online/curl_request.h"

#include "platform/code_page.h"

#include <QStringDecoder>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace vtl::online::detail {
namespace {

struct Transfer {
  const CurlOptions* options = nullptr;
  QByteArray body;
  bool tooLarge = false;
  QList<QPair<QByteArray, QByteArray>> headers;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const qint64 bytes = static_cast<qint64>(size * count);
  const qint64 limit = transfer->options->maxBytes;
  if (limit >= 0 && transfer->body.size() + bytes > limit) {
    transfer->tooLarge = true;
    return 0;  // curl stops with a write error
  }
  transfer->body.append(data, bytes);
  return size * count;
}

size_t readHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
  // A new status line (an interim 100 or the next response) starts afresh.
  if (line.startsWith("HTTP/")) transfer->headers.clear();
  const qsizetype colon = line.indexOf(':');
  if (colon > 0) {
    const QByteArray name = line.left(colon).trimmed().toLower();
    if (transfer->options->keepHeaders.contains(name))
      transfer->headers.append({name, line.mid(colon + 1).trimmed()});
  }
  return size * count;
}

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t sendTotal, curl_off_t sent) {
  auto* transfer = static_cast<Transfer*>(user);
  const CurlOptions& options = *transfer->options;
  if (options.cancel && options.cancel->load()) return 1;  // aborts the transfer
  if (options.progress) options.progress(static_cast<qint64>(received), static_cast<qint64>(total));
  if (options.sendProgress) options.sendProgress(static_cast<qint64>(sent), static_cast<qint64>(sendTotal));
  return 0;
}

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlOutcome PerformCurl(const CurlOptions& options) {
  initialiseOnce();
  CurlOutcome outcome;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return outcome;
  CURL* handle = curl.get();

  Transfer transfer;
  transfer.options = &options;
  curl_easy_setopt(handle, CURLOPT_URL, options.url.constData());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // requests run on worker threads
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  if (!options.keepHeaders.isEmpty()) {
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  }
  if (options.lowSpeedBytes > 0 && options.lowSpeedTimeS > 0) {
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeS);
  }
  if (options.maxBytes >= 0) {
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  }
  if (options.http10) curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  if (options.post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // An empty body still goes as a POST with "Content-Length: 0".
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(options.postBody.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, options.postBody.constData());
    if (!options.method.isEmpty()) curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, options.method.constData());
  }
  curl_slist* headers = nullptr;
  for (const QByteArray& header : options.headers) headers = curl_slist_append(headers, header.constData());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
  if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

  const CURLcode code = curl_easy_perform(handle);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
  char* contentType = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
    outcome.contentType = QByteArray(contentType);
  outcome.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
  outcome.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
  const bool statusOk = options.acceptAnyStatus || (outcome.status >= 200 && outcome.status < 300);
  outcome.ok = code == CURLE_OK && statusOk;
  if (outcome.ok) {
    outcome.body = std::move(transfer.body);
    outcome.keptHeaders = std::move(transfer.headers);
  }
  return outcome;
}

QByteArray CurlOutcome::header(const QByteArray& lowerName) const {
  QByteArray value;
  for (const auto& [name, text] : keptHeaders)
    if (name == lowerName) value = text;
  return value;
}

QString DecodeFetchedText(const CurlOutcome& outcome) {
  const QByteArray type = outcome.contentType.toLower();
  const qsizetype at = type.indexOf("charset=");
  if (at >= 0) {
    QByteArray charset = type.mid(at + 8);
    const qsizetype end = charset.indexOf(';');
    if (end >= 0) charset.truncate(end);
    charset = charset.trimmed();
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2) charset = charset.mid(1, charset.size() - 2);
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid()) return decoder.decode(outcome.body);
  }
  return platform::fromCodePage(outcome.body);
}

}  // namespace vtl::online::detail
