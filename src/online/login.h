#pragma once
// The login to the service: the scrambled request to "/validate.aspx" and
// who is logged in. The user name and password of a successful login live in
// memory only, for the rest of the run; the password is never written
// anywhere and is wiped when the program ends or someone logs out.
#include <QString>

namespace vtl::online {

inline constexpr char kLoginSettingsSection[] = "SETTING";
inline constexpr char kLoginUserNameKey[] = "UserName";
inline constexpr char kLoginPasswordKey[] = "Password";

// Who is logged in. Both empty when nobody is.
QString LoginUser();
QString LoginPassword();
// The upload ticket the host gave with the login ("X-Upload-Ticket", 64
// lower-case hex digits); "" when none. It proves the login to the upload
// receiver and lives beside the password: in memory only, never logged or
// written, wiped with the login. It reaches the uploader only through its
// environment (kUploadTicketVariable).
QString LoginUploadTicket();
inline constexpr char kUploadTicketHeader[] = "X-Upload-Ticket";
inline constexpr char kUploadTicketVariable[] = "FOLIMORA_UPLOAD_TICKET";
// True for 64 lower-case hex digits, the only form a ticket takes.
bool IsUploadTicket(const QString& text);

// Forgets the login, overwriting the password's and the ticket's characters first.
void ClearLogin();

// What the host said to a login: accepted, refused (any answer but "true"),
// or no answer at all (the host could not be reached or the transfer failed),
// which the user must not read as a wrong password.
enum class LoginCheck { Accepted, Refused, Unreachable };

// Asks the host whether the credentials are valid: "u=USER&p=PASSWORD"
// (blanks around both removed), scrambled under the scramble key, posted to
// `host` + "/validate.aspx"; accepted when the answer is "true" in any letter
// case and nothing else. Changes no login, but keeps the ticket the host sent
// with an accepted answer for the SetLogin of that user that follows. Blocks:
// call it off the user-interface thread.
LoginCheck CheckLoginWithHost(const QString& host, const QString& user, const QString& password);
// CheckLoginWithHost(...) == LoginCheck::Accepted.
bool HostAcceptsLogin(const QString& host, const QString& user, const QString& password);

// Holds a login that the host accepted, with the ticket of the last accepted
// HostAcceptsLogin for the same user (none otherwise).
void SetLogin(const QString& user, const QString& password);

// Sends "u=USER&p=PASSWORD" (blanks around both removed), scrambled under the
// scramble key, to `host` + "/validate.aspx". When the answer is "true" in
// any letter case and nothing else, the login holds `user` and `password` as
// given (untrimmed) and the host's upload ticket, and the result is true;
// otherwise the login is cleared.
// Blocks for the request: call it off the user-interface thread.
bool ValidateLogin(const QString& host, const QString& user, const QString& password);

// The login window's remembered user name, from the "SETTING" section of
// the user's settings file (`file` empty: platform::settingsFile()).
QString RememberedUserName(const QString& file = {});
// Remembers the user name and writes "Password" as the empty text: the
// password is never stored.
bool RememberUserName(const QString& user, const QString& file = {});

}  // namespace vtl::online
