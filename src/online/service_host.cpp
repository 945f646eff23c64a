/*
 * Builds addresses on the service host and decides whether an address lies on it. A root without
 * "://" is read as plain HTTP, and ports are compared only after the scheme's default port is
 * filled in.
 */
#include "online/service_host.h"

#include "shell/program_settings.h"

namespace vtl::online {
namespace {

QUrl rootUrl(const QString& root) {
  const QString trimmed = root.trimmed();
  return QUrl(trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed);
}

int effectivePort(const QUrl& url) {
  return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isWebScheme(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

QString ServiceHostRoot() { return shell::ProgramSettings().serviceHost(); }

QUrl ServiceUrl(const QString& root, const QString& pathAndQuery, quint16 port) {
  QString base = rootUrl(root).toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QUrl url(base + pathAndQuery);
  if (port != 0) url.setPort(port);
  return url;
}

bool IsOnServiceHost(const QUrl& url, const QString& root) {
  const QUrl host = rootUrl(root);
  if (!url.isValid() || !isWebScheme(url) || !isWebScheme(host)) return false;
  if (!url.userInfo().isEmpty() || url.host().isEmpty()) return false;
  // The schemes need not match, only the host names and the effective ports.
  return url.host().compare(host.host(), Qt::CaseInsensitive) == 0 &&
         effectivePort(url) == effectivePort(host);
}

std::optional<QUrl> DownloadRequestUrl(const QString& rest, const QString& root) {
  const QString text = rest.trimmed();
  // Text carrying its own scheme, or starting with "/", is refused. The rest is parsed strictly,
  // so an invalid address fails the host check.
  if (text.isEmpty() || text.contains(QLatin1String("://")) || text.startsWith(QLatin1Char('/')))
    return std::nullopt;
  const QUrl url(rootUrl(root).scheme() + QStringLiteral("://") + text, QUrl::StrictMode);
  if (!IsOnServiceHost(url, root)) return std::nullopt;
  return url;
}

}  // namespace vtl::online
