#pragma once
// The service host's address as the user types it in the settings dialog,
// and the texts of its check. An address is kept only once the host has
// answered at it (online::ProbeHost).
#include <QString>

#include <optional>

namespace vtl::shell {

inline constexpr char kSettingsDialogTitle[] = "设置";
inline constexpr char kServiceAddressLabel[] = "服务器地址：";
inline constexpr char kServiceAddressHint[] = "确定后先连接该地址，服务器有应答才会保存。";
inline constexpr char kCheckingAddressText[] = "正在连接服务器 %1 ...";
inline constexpr char kBadAddressText[] =
    "服务器地址无效：请输入以 http:// 或 https:// 开头的地址，例如 http://www.example.com:8080";
inline constexpr char kAddressUnreachableText[] =
    "无法连接服务器 %1，地址没有保存。\n请检查地址和网络连接后重试。";
inline constexpr char kAddressFromEnvironmentText[] =
    "服务器地址由环境变量 %1 指定，在这里不能更改。";

// The address as the program keeps it: scheme, host and port, without a path
// or a trailing "/" ("www.example.com" gives "http://www.example.com").
// Nothing for anything else than an http or https address of a host: another
// scheme, a user name or password, a path, a query or a fragment (every page
// of the service is asked for from the host's root).
std::optional<QString> NormalisedServiceHost(const QString& typed);

}  // namespace vtl::shell
