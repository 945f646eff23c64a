#pragma once
// The service host's pages as the program shows them: the texts of the
// browser window, the sample page's path, the "vtl://" links a page hands to
// the download window, and the message shown in place of a page that failed.
#include "shell/program_settings.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace vtl::shell {

inline constexpr char kSamplePagePath[] = "/sf_sample.htm?sf=1";
inline constexpr char kNewProductsPagePath[] = "/New_products.aspx?sf=1";
inline constexpr char kHelpPagePath[] = "/dialog_1.htm?sf=1";

inline constexpr char kBrowserWindowTitle[] = "在线服务";
inline constexpr char kBrowserBackCaption[] = "后退";
inline constexpr char kBrowserForwardCaption[] = "前进";
inline constexpr char kBrowserRefreshCaption[] = "刷新";
inline constexpr char kBrowserStopCaption[] = "停止";
inline constexpr char kBrowserHomeCaption[] = "主页";
inline constexpr char kBrowserCloseCaption[] = "关闭";

// What a window shows in place of the service's pages when the host gave no
// answer at all: the title, then the address and what the user can do.
inline constexpr char kHostUnreachableTitle[] = "无法连接服务器";
inline constexpr char kRetryCaption[] = "重试";
QString HostUnreachableText(const QUrl& url);

// The service host's root page ("/").
QUrl ServiceHomeUrl(const ProgramSettings& settings);

// A link the download window takes: longer than 6 characters and beginning,
// in any letter case, with "vtl://". Gives the text after those 6 characters,
// unchanged; nothing for any other link (including "vtl://" alone).
std::optional<QString> DownloadRequestOf(const QString& link);

// True for every link of the "vtl" scheme: none of them is a page to load or
// a link for the desktop, whether or not it carries a request.
bool IsDownloadScheme(const QUrl& url);

// What the window shows instead of a page that could not be loaded: the
// address, the reason the web engine gives (when it gives one) and what to do.
QString PageFailedText(const QUrl& url, const QString& reason);

}  // namespace vtl::shell
