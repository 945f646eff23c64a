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

struct LoginState {
  std::mutex mutex;
  QString user;
  QString password;
};

LoginState& state() {
  static LoginState s;
  return s;
}

void wipe(QString& text) {
  text.fill(QChar(u'\0'));
  text.clear();
}

// The key is a setting like the host's ("scramble-key"): the environment may
// name another, the default is the service's.
QString scrambleKey() {
  const QString key = qEnvironmentVariable("VTL_SCRAMBLE_KEY");
  return key.isEmpty() ? QString::fromLatin1(kDefaultScrambleKey) : key;
}

QString settingsPath(const QString& file) { return file.isEmpty() ? platform::settingsFile() : file; }

// The password is gone from memory when the program ends, however it ends normally.
void clearAtExit() {
  static std::once_flag once;
  std::call_once(once, [] {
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

void ClearLogin() {
  std::lock_guard lock(state().mutex);
  wipe(state().user);
  wipe(state().password);
}

bool HostAcceptsLogin(const QString& host, const QString& user, const QString& password) {
  const QByteArray body = LoginRequestBody(scrambleKey(), user, password);
  return LoginAnswerAccepted(PostToHost(host, QString::fromLatin1(kValidatePath), body, 0));
}

void SetLogin(const QString& user, const QString& password) {
  clearAtExit();
  std::lock_guard lock(state().mutex);
  state().user = user;
  state().password = password;
}

bool ValidateLogin(const QString& host, const QString& user, const QString& password) {
  if (!HostAcceptsLogin(host, user, password)) {
    ClearLogin();
    return false;
  }
  SetLogin(user, password);
  return true;
}

QString RememberedUserName(const QString& file) {
  const QString path = settingsPath(file);
  if (!platform::IniSectionExists(QString::fromLatin1(kLoginSettingsSection), path)) return {};
  return platform::ReadIniString(QString::fromLatin1(kLoginSettingsSection),
                                 QString::fromLatin1(kLoginUserNameKey), path);
}

bool RememberUserName(const QString& user, const QString& file) {
  const QString path = settingsPath(file);
  const QString section = QString::fromLatin1(kLoginSettingsSection);
  return platform::WriteIniString(section, QString::fromLatin1(kLoginUserNameKey), user, path) &&
         platform::WriteIniString(section, QString::fromLatin1(kLoginPasswordKey), QString(), path);
}

}  // namespace vtl::online
