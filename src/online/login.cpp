/*
 * Holds the current login in process-wide state and asks the host to check one. For an accepted
 * answer with a well-formed ticket, CheckLoginWithHost parks that ticket as pending. SetLogin then
 * stores the user and password and takes the pending ticket only for the same user. ValidateLogin
 * chains the two, ClearLogin wipes every field, and each access to the state goes through its
 * mutex.
 */
#include "online/login.h"

#include "online/login_request.h"
#include "online/post_to_host.h"
#include "online/scramble.h"
#include "platform/app_folders.h"
#include "platform/ini_file.h"

#include <QCoreApplication>

#include <mutex>

namespace vtl::online {
namespace {

// The mutex guards every field. As a function-local static, the state is made on first use from
// any thread.
struct LoginState {
  std::mutex mutex;
  QString user;
  QString password;
  QString ticket;
  // An accepted check's ticket, waiting for the SetLogin of its user.
  QString pendingUser;
  QString pendingTicket;
};

LoginState& state() {
  static LoginState s;
  return s;
}

// Overwrites the characters with NUL before emptying. clear() also makes the string null, which
// SetLogin relies on.
void wipe(QString& text) {
  text.fill(QChar(u'\0'));
  text.clear();
}

// The key is a setting like the host's ("scramble-key"): the environment may
// name another, the default is the service's.
QString scrambleKey() {
  // An unset or empty variable falls back to the default key.
  const QString key = qEnvironmentVariable("VTL_SCRAMBLE_KEY");
  return key.isEmpty() ? QString::fromLatin1(kDefaultScrambleKey) : key;
}

QString settingsPath(const QString& file) { return file.isEmpty() ? platform::settingsFile() : file; }

// The password is gone from memory when the program ends, however it ends normally.
void clearAtExit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Registers ClearLogin to run when the application object is destroyed, at most once per
    // process and only while one exists.
    if (QCoreApplication::instance()) qAddPostRoutine(ClearLogin);
  });
}

}  // namespace

QString LoginUser() {
  std::lock_guard lock(state().mutex);
  return state().user;
}

QString LoginPassword() {
  std::lock_guard lock(state().mutex);
  return state().password;
}

QString LoginUploadTicket() {
  std::lock_guard lock(state().mutex);
  return state().ticket;
}

// Needs exactly 64 characters from 0-9 and a-f; an upper-case digit such as A makes the text no
// ticket.
bool IsUploadTicket(const QString& text) {
  if (text.size() != 64) return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

void ClearLogin() {
  std::lock_guard lock(state().mutex);
  wipe(state().user);
  wipe(state().password);
  wipe(state().ticket);
  wipe(state().pendingUser);
  wipe(state().pendingTicket);
}

bool HostAcceptsLogin(const QString& host, const QString& user, const QString& password) {
  return CheckLoginWithHost(host, user, password) == LoginCheck::Accepted;
}

LoginCheck CheckLoginWithHost(const QString& host, const QString& user, const QString& password) {
  const QByteArray body = LoginRequestBody(scrambleKey(), user, password);
  // Lower-cased because readHeader stores and matches header names in lower case.
  const QByteArray headerName = QByteArray(kUploadTicketHeader).toLower();
  HostAnswer answer =
      PostToHostKeepingHeaders(host, QString::fromLatin1(kValidatePath), body, {headerName}, 0);
  const bool accepted = LoginAnswerAccepted(answer.text);
  QString ticket;
  // Each header value is overwritten with NUL bytes once read; with a repeated header, the last
  // value becomes the ticket.
  for (auto& [name, value] : answer.headers) {
    if (name == headerName) ticket = QString::fromLatin1(value);
    value.fill('\0');
  }
  // A malformed ticket is discarded, so only the 64-hex form can reach the state.
  if (!IsUploadTicket(ticket)) wipe(ticket);
  clearAtExit();
  std::lock_guard lock(state().mutex);
  // Every check clears any earlier pending ticket, so a SetLogin after a refused check gets no
  // ticket.
  wipe(state().pendingUser);
  wipe(state().pendingTicket);
  if (accepted && !ticket.isEmpty()) {
    state().pendingUser = user;
    state().pendingTicket = ticket;
  }
  wipe(ticket);
  if (accepted) return LoginCheck::Accepted;
  // A host that was reached but did not accept gives Refused; a failed transfer gives Unreachable.
  return answer.reached ? LoginCheck::Refused : LoginCheck::Unreachable;
}

void SetLogin(const QString& user, const QString& password) {
  clearAtExit();
  std::lock_guard lock(state().mutex);
  state().user = user;
  state().password = password;
  wipe(state().ticket);
  // isNull keeps an empty user name from matching a wiped pending slot. The pending pair is
  // consumed whether or not it matched.
  if (!state().pendingUser.isNull() && state().pendingUser == user) state().ticket = state().pendingTicket;
  wipe(state().pendingUser);
  wipe(state().pendingTicket);
}

bool ValidateLogin(const QString& host, const QString& user, const QString& password) {
  // Refused and Unreachable both clear the login here.
  if (!HostAcceptsLogin(host, user, password)) {
    ClearLogin();
    return false;
  }
  SetLogin(user, password);
  return true;
}

QString RememberedUserName(const QString& file) {
  const QString path = settingsPath(file);
  // Without the section the result is empty, and the key is not read.
  if (!platform::IniSectionExists(QString::fromLatin1(kLoginSettingsSection), path)) return {};
  return platform::ReadIniString(QString::fromLatin1(kLoginSettingsSection),
                                 QString::fromLatin1(kLoginUserNameKey), path);
}

bool RememberUserName(const QString& user, const QString& file) {
  const QString path = settingsPath(file);
  const QString section = QString::fromLatin1(kLoginSettingsSection);
  // The password key is written only if the user name was written, and both writes must succeed
  // for true.
  return platform::WriteIniString(section, QString::fromLatin1(kLoginUserNameKey), user, path) &&
         platform::WriteIniString(section, QString::fromLatin1(kLoginPasswordKey), QString(), path);
}

}  // namespace vtl::online
