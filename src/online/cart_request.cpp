/*
 * Sends the cart package in one blocking curl POST carrying the upload ticket header, and reports
 * what the host answered without following any redirect. A transport failure returns a default
 * CartAnswer, with reached false; any HTTP status at all counts as reached.
 */
#include "online/cart_request.h"

#include "online/curl_request.h"
#include "online/login.h"
#include "online/service_host.h"

#include <QUrl>

namespace vtl::online {

CartAnswer PostCartPackage(const QString& host, const QString& ticket, const QByteArray& package) {
  CartAnswer answer;
  const QUrl url = ServiceUrl(host, QString::fromLatin1(kAddToCartPath));
  // An invalid address returns the unreached answer without touching the network.
  if (!url.isValid()) return answer;
  detail::CurlOptions options;
  options.url = url.toEncoded();
  options.post = true;
  options.postBody = package;
  options.headers = {QByteArray(kUploadTicketHeader) + ": " + ticket.toLatin1(),
                     "Content-Type: application/octet-stream", "Expect:"};
  options.acceptAnyStatus = true;
  // The answer's body is capped at 1 MiB.
  options.maxBytes = 1 << 20;
  options.keepHeaders = {"location"};
  const detail::CurlOutcome outcome = detail::PerformCurl(options);
  if (!outcome.ok) return answer;
  answer.reached = true;
  answer.status = outcome.status;
  answer.text = detail::DecodeFetchedText(outcome);
  const QByteArray location = outcome.header("location");
  if (!location.isEmpty()) {
    // A relative Location is resolved against the request's address, so "/Cart.aspx" becomes the
    // same host's "/Cart.aspx".
    const QUrl target = url.resolved(QUrl::fromEncoded(location));
    // Only an address on the host counts: the cart is never somewhere else.
    if (IsOnServiceHost(target, host)) answer.location = target.toString();
  }
  return answer;
}

}  // namespace vtl::online
