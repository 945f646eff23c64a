#pragma once
// Where the service host is and what counts as an address on it. Every
// address the program fetches that came from outside (a "vtl://" request, a
// template address inside a downloaded description) must lie on the
// configured host: same host name and port, http or https, no user name.
#include <QString>
#include <QUrl>

#include <optional>

namespace vtl::online {

// The configured host's root (shell::ProgramSettings: VTL_SERVICE_HOST, the
// settings file, or http://127.0.0.1:8080), without a trailing "/".
QString ServiceHostRoot();

// `pathAndQuery` on the host `root` ("http://h:8080", or a bare host name,
// taken as plain HTTP); a nonzero `port` replaces the root's.
QUrl ServiceUrl(const QString& root, const QString& pathAndQuery, quint16 port = 0);

// True when `url` is an http or https address on the host of `root` (host
// name without regard to case, the same port once defaults are filled in).
bool IsOnServiceHost(const QUrl& url, const QString& root);

// The address a "vtl://" request names: the text after "vtl://" is an
// address without its scheme ("host:port/makeonelikethis.aspx?id=7"), fetched
// with the scheme of `root`. Nothing when it is not on that host.
std::optional<QUrl> DownloadRequestUrl(const QString& rest, const QString& root);

}  // namespace vtl::online
