/*
 * Checks the pieces a request carries. Product ids, size classes and template ids are tested
 * character by character, and anything else gives nothing. The login body is decoded from the code
 * page and unscrambled before it is parsed, and the registration form is checked against the user
 * rules.
 */
#include "service/request_parsing.h"

#include "online/scramble.h"
#include "platform/code_page.h"
#include "service/user_store.h"

namespace vtl::service {

std::optional<int> ParseProductId(const QString& text) {
  // Nine digits at most keep the value below 10^9, inside int. "0" and "000" are refused by the
  // check below.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  if (value <= 0) return std::nullopt;
  return value;
}

std::optional<int> ParseSizeClass(const QString& text) {
  if (text.size() != 1 || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('2')) return std::nullopt;
  return text[0].unicode() - '0';
}

std::optional<QString> ParseTemplateId(const QString& text) {
  // "." and ".." are refused only as whole names; names with dots inside, such as "a..b", pass.
  if (text.isEmpty() || text.size() > 64 || text == QLatin1String(".") || text == QLatin1String("..")) {
    return std::nullopt;
  }
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                         u == '_' || u == '-' || u == '.';
    if (!allowed) return std::nullopt;
  }
  return text;
}

std::optional<online::LoginCredentials> DecodeLoginBody(const QString& key, const QByteArray& body) {
  if (body.isEmpty()) return std::nullopt;
  // The order is fixed: code-page bytes to text, then unscrambling under `key`, then parsing.
  return online::ParseLoginRequest(online::UnscrambleText(key, platform::fromCodePage(body)));
}

QString CheckRegistration(const QString& name, const QString& password, const QString& repeated) {
  // The name is checked first, then the password, then the repeat; only the first reason found is
  // returned.
  if (QString reason = CheckUserName(name); !reason.isEmpty()) return reason;
  if (QString reason = CheckPassword(password); !reason.isEmpty()) return reason;
  if (password != repeated) return QStringLiteral("两次输入的密码不一致");
  return {};
}

}  // namespace vtl::service
