/*
 * Runs one blocking libcurl transfer from a CurlOptions, reports it as a CurlOutcome, and turns a
 * fetched body into text. PerformCurl gets the loaded library and sets every option on a fresh
 * easy handle. It hands one Transfer to three callbacks: writeBody gathers the body, readHeader
 * keeps the chosen response headers, and onProgress reports progress and checks the cancel flag.
 * After the transfer, the outcome is filled from the result code, the status and the Transfer.
 * DecodeFetchedText later reads the outcome's Content-Type to pick a decoder.
 */
#include "online/curl_request.h"

#include "online/curl_library.h"
#include "platform/code_page.h"

#include <QStringDecoder>

#include <memory>

namespace vtl::online::detail {
namespace {

// State shared by the callbacks of one PerformCurl call and passed to libcurl as their user
// pointer. It lives on PerformCurl's stack, so it lasts as long as the transfer. tooLarge records
// that writeBody refused data; headers holds only names listed in options->keepHeaders.
struct Transfer {
  const CurlOptions* options = nullptr;
  QByteArray body;
  bool tooLarge = false;
  QList<QPair<QByteArray, QByteArray>> headers;
};

// Appends each chunk unless it would push the body past maxBytes. With a limit of 65536 and 65000
// bytes held, a 1000-byte chunk gives 66000 > 65536, so tooLarge is set and 0 is returned. libcurl
// treats any count other than size * count as a failure and ends the transfer. A negative limit
// accepts everything.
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

// libcurl calls this once per header line, line ending included, hence the trim. Names are
// lower-cased before the lookup, so keepHeaders must hold lower-case names. A line whose colon is
// missing or comes first is ignored. Every line is reported as consumed.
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

// Returning nonzero makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which PerformCurl reports
// as cancelled. The cancel flag is read before the callbacks, so a cancelled transfer reports no
// further progress.
int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t sendTotal, curl_off_t sent) {
  auto* transfer = static_cast<Transfer*>(user);
  const CurlOptions& options = *transfer->options;
  if (options.cancel && options.cancel->load()) return 1;  // aborts the transfer
  if (options.progress) options.progress(static_cast<qint64>(received), static_cast<qint64>(total));
  if (options.sendProgress) options.sendProgress(static_cast<qint64>(sent), static_cast<qint64>(sendTotal));
  return 0;
}

}  // namespace

CurlOutcome PerformCurl(const CurlOptions& options) {
  CurlOutcome outcome;
  const CurlLibrary* lib = curlLibrary();
  if (!lib) return outcome;
  // The handle is cleaned up through the loaded function on every return below, the early ones
  // included.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easyInit(), lib->easyCleanup);
  if (!curl) return outcome;
  CURL* handle = curl.get();

  Transfer transfer;
  transfer.options = &options;
  // Through the loaded function no compiler checks the values: numbers go as
  // long (curl_off_t for the _LARGE options), as libcurl reads them.
  lib->easySetopt(handle, CURLOPT_URL, options.url.constData());
  // Only http and https URLs are fetched, and a redirect is not followed. Its 3xx status becomes
  // the outcome's status, which is not ok unless acceptAnyStatus is set.
  lib->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  lib->easySetopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  lib->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // requests run on worker threads
  lib->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  lib->easySetopt(handle, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  lib->easySetopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
  lib->easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
  lib->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
  lib->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  lib->easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
  // Without headers to keep, no header callback is installed and keptHeaders stays empty.
  if (!options.keepHeaders.isEmpty()) {
    lib->easySetopt(handle, CURLOPT_HEADERFUNCTION, readHeader);
    lib->easySetopt(handle, CURLOPT_HEADERDATA, &transfer);
  }
  // Both values must be positive; either one at zero leaves libcurl's low-speed check off.
  if (options.lowSpeedBytes > 0 && options.lowSpeedTimeS > 0) {
    lib->easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
    lib->easySetopt(handle, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeS);
  }
  // Lets libcurl refuse a response whose announced size already exceeds the limit
  // (CURLE_FILESIZE_EXCEEDED). writeBody still bounds bodies whose size is not announced.
  if (options.maxBytes >= 0) {
    lib->easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  }
  if (options.http10) lib->easySetopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  if (options.post) {
    lib->easySetopt(handle, CURLOPT_POST, 1L);
    // An empty body still goes as a POST with "Content-Length: 0".
    lib->easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(options.postBody.size()));
    lib->easySetopt(handle, CURLOPT_POSTFIELDS, options.postBody.constData());
    if (!options.method.isEmpty()) lib->easySetopt(handle, CURLOPT_CUSTOMREQUEST, options.method.constData());
  }
  curl_slist* headers = nullptr;
  for (const QByteArray& header : options.headers) headers = lib->slistAppend(headers, header.constData());
  // The list is freed when this function returns, after easyPerform has used it.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, lib->slistFreeAll);
  if (headers) lib->easySetopt(handle, CURLOPT_HTTPHEADER, headers);

  const CURLcode code = lib->easyPerform(handle);
  // The status is read even after a failure, so a transfer cut off for size still shows the status
  // the host sent. It stays 0 when no response arrived.
  lib->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
  char* contentType = nullptr;
  if (lib->easyGetinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
    outcome.contentType = QByteArray(contentType);
  outcome.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
  outcome.tooLarge = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
  // With acceptAnyStatus, a 404 or 500 still counts as ok as long as the transfer itself
  // completed.
  const bool statusOk = options.acceptAnyStatus || (outcome.status >= 200 && outcome.status < 300);
  outcome.ok = code == CURLE_OK && statusOk;
  // The body and kept headers are handed over only for an ok outcome; a failed, cancelled or
  // too-large transfer returns an empty body.
  if (outcome.ok) {
    outcome.body = std::move(transfer.body);
    outcome.keptHeaders = std::move(transfer.headers);
  }
  return outcome;
}

// Scans every kept pair, so the last value of a repeated header wins; an absent name gives an
// empty array.
QByteArray CurlOutcome::header(const QByteArray& lowerName) const {
  QByteArray value;
  for (const auto& [name, text] : keptHeaders)
    if (name == lowerName) value = text;
  return value;
}

// For text/html; Charset="UTF-8", the lowered type yields "utf-8" in quotes after the eight
// characters of charset=, and the quotes are then stripped. A charset QStringDecoder does not
// know, or no charset at all, falls back to the program's code page.
QString DecodeFetchedText(const CurlOutcome& outcome) {
  const QByteArray type = outcome.contentType.toLower();
  const qsizetype at = type.indexOf("charset=");
  if (at >= 0) {
    QByteArray charset = type.mid(at + 8);
    const qsizetype end = charset.indexOf(';');
    if (end >= 0) charset.truncate(end);
    charset = charset.trimmed();
    // The size check keeps a lone quote, which both starts and ends the text, from being treated
    // as a quoted value.
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2) charset = charset.mid(1, charset.size() - 2);
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid()) return decoder.decode(outcome.body);
  }
  return platform::fromCodePage(outcome.body);
}

}  // namespace vtl::online::detail
