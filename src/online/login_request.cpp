/*
 * Builds and encodes the login request text, reads it back into credentials, and judges the host's
 * answer.
 */
#include "online/login_request.h"

#include "online/scramble.h"
#include "platform/code_page.h"
#include "platform/path_text.h"

namespace vtl::online {

QString BuildLoginRequest(const QString& user, const QString& password) {
  return QStringLiteral("u=") + platform::TrimBlanks(user) + QStringLiteral("&p=") +
         platform::TrimBlanks(password);
}

QByteArray LoginRequestBody(const QString& key, const QString& user, const QString& password) {
  return platform::toCodePage(ScrambleText(key, BuildLoginRequest(user, password)));
}

std::optional<LoginCredentials> ParseLoginRequest(const QString& text) {
  if (!text.startsWith(QStringLiteral("u="))) return std::nullopt;
  // The search starts behind "u=". For u=ann&p=x&p=y the separator is at 5, giving user ann and
  // password x&p=y. For u=&p=x it is at 2, an empty user, so the text is refused.
  const qsizetype separator = text.indexOf(QStringLiteral("&p="), 2);
  if (separator <= 2) return std::nullopt;
  return LoginCredentials{text.mid(2, separator - 2), text.mid(separator + 3)};
}

bool LoginAnswerAccepted(const QString& answer) {
  return answer.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace vtl::online
