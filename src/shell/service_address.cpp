/*
 * Checks an address typed for the service host and reduces it to scheme, host and port.
 */
#include "shell/service_address.h"

#include <QUrl>

namespace vtl::shell {

std::optional<QString> NormalisedServiceHost(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty() || text.contains(QLatin1Char(' '))) return std::nullopt;
  const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text,
                 QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  if (url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
    return std::nullopt;
  // A bare "/" path is accepted and then dropped.
  if (!url.path().isEmpty() && url.path() != QLatin1String("/")) return std::nullopt;
  QUrl root;
  root.setScheme(scheme);
  root.setHost(url.host());
  // port() is -1 when no port was typed, which leaves the result without one.
  root.setPort(url.port());
  return root.toString(QUrl::FullyEncoded);
}

}  // namespace vtl::shell
