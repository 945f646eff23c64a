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

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  const CurlOptions& options = *transfer->options;
  if (options.cancel && options.cancel->load()) return 1;  // aborts the transfer
  if (options.progress) options.progress(static_cast<qint64>(received), static_cast<qint64>(total));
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
  if (outcome.ok) outcome.body = std::move(transfer.body);
  return outcome;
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
