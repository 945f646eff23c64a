/*
 * Builds the service's home address, recognises links of the "vtl" scheme and composes the
 * messages shown when a page or the host fails.
 */
#include "shell/service_pages.h"

namespace vtl::shell {
namespace {
constexpr int kSchemeLength = 6;  // "vtl://"
}

QUrl ServiceHomeUrl(const ProgramSettings& settings) { return ServicePageUrl(settings, QStringLiteral("/")); }

std::optional<QString> DownloadRequestOf(const QString& link) {
  if (link.size() <= kSchemeLength) return std::nullopt;
  if (link.left(kSchemeLength).compare(QLatin1String("vtl://"), Qt::CaseInsensitive) != 0) return std::nullopt;
  return link.mid(kSchemeLength);
}

bool IsDownloadScheme(const QUrl& url) {
  return url.scheme().compare(QLatin1String("vtl"), Qt::CaseInsensitive) == 0;
}

QString HostUnreachableText(const QUrl& url) {
  // Only scheme, host and port remain, so the message names the server rather than the page.
  const QString address = url.toDisplayString(QUrl::RemovePath | QUrl::RemoveQuery);
  return QStringLiteral("服务器地址：") + address +
         QStringLiteral("\n\n请检查网络连接；服务器地址可在主窗口的“设置”中更改。");
}

QString PageFailedText(const QUrl& url, const QString& reason) {
  QString text = QStringLiteral("无法打开网页：\n") + url.toDisplayString();
  // A reason of only whitespace adds nothing; a reason that is kept is trimmed inside the
  // brackets.
  if (!reason.trimmed().isEmpty()) text += QStringLiteral("\n（") + reason.trimmed() + QStringLiteral("）");
  text += QStringLiteral("\n\n请检查网络连接和服务地址，稍后再试。");
  return text;
}

}  // namespace vtl::shell
