#pragma once
// The login request as it travels to "/validate.aspx": the text
// "u=" + user + "&p=" + password (blanks around both removed), scrambled
// under the key and sent as bytes in the code page. The host answers the
// literal "true" or "false".
#include <QByteArray>
#include <QString>

#include <optional>

namespace vtl::online {

inline constexpr char kValidatePath[] = "/validate.aspx";

// The plain request text. Only blanks (U+0020) are removed from either end,
// as the login window does; tabs and line breaks stay.
QString BuildLoginRequest(const QString& user, const QString& password);

// The request body: the scrambled request text in the code page.
QByteArray LoginRequestBody(const QString& key, const QString& user, const QString& password);

struct LoginCredentials {
  QString user;
  QString password;
};

// The host's reading of an unscrambled request text: it must begin with "u=",
// the user name runs to the first "&p=" (user names never hold "&") and the
// password is everything behind it. Nothing when the text does not have that
// form or the user name is empty.
std::optional<LoginCredentials> ParseLoginRequest(const QString& text);

// Whether the host's answer accepts the login: "true" in any letter case,
// with nothing around it (a trailing blank or line break refuses).
bool LoginAnswerAccepted(const QString& answer);

}  // namespace vtl::online
