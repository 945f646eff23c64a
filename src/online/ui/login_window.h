#pragma once
// The login window `frmlogin`: user name (remembered), password (never
// stored), log in, cancel, register. The request runs on a worker with the
// wait cursor; the window stays responsive and Esc still cancels. Accepted
// when the host took the login (online::LoginUser() then holds it).
#include "online/login.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vtl::online::ui {

inline constexpr char kLoginWindowTitle[] = "登录";
// A refused login keeps the service's own words; a host that gave no answer
// is said to be one, so nobody retypes a right password.
inline constexpr char kLoginFailedText[] = "用户名或密码错误或网络连接失败,请重试";
inline constexpr char kLoginUnreachableText[] = "无法连接服务器，请检查网络连接后重试";
inline constexpr char kLoginFailedTitle[] = "错误";
inline constexpr char kRegisterPath[] = "/registe.aspx";

class LoginWindow : public QDialog {
  Q_OBJECT
 public:
  // `host` empty: the configured service host; `settingsFile` empty: the user's.
  explicit LoginWindow(QWidget* parent = nullptr, QString host = {}, QString settingsFile = {});
  ~LoginWindow() override;

  QLineEdit* userEdit() const { return m_user; }
  QLineEdit* passwordEdit() const { return m_password; }
  QPushButton* loginButton() const { return m_login; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* registerButton() const { return m_register; }
  bool busy() const { return m_busy; }

 signals:
  // The request finished (either way); for tests and the busy state.
  void validated(bool accepted);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void logIn();
  void finishLogin(LoginCheck check, const QString& user, const QString& password);
  void setBusy(bool busy);

  QString m_host;
  QString m_settingsFile;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QPushButton* m_login = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_register = nullptr;
  bool m_busy = false;
  bool m_closed = false;
};

}  // namespace vtl::online::ui
