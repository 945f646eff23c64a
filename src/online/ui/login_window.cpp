/*
 * Builds the login dialog and checks the typed name and password against the service host on a
 * worker thread. logIn() copies the fields, remembers the name and starts the check. finishLogin()
 * runs on the window's thread when the check ends; it either stores the login and accepts, or
 * clears it and says why. setBusy() ties the disabled log-in button, the read-only fields and the
 * application-wide wait cursor to m_busy. done() sets m_closed, so an answer that arrives after a
 * close is dropped.
 */
#include "online/ui/login_window.h"

#include "online/login.h"
#include "online/service_host.h"
#include "platform/desktop.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vtl::online::ui {

LoginWindow::LoginWindow(QWidget* parent, QString host, QString settingsFile)
    : QDialog(parent), m_host(std::move(host)), m_settingsFile(std::move(settingsFile)) {
  // An empty host falls back to the configured service root, which both the register link and the
  // login check use.
  if (m_host.isEmpty()) m_host = ServiceHostRoot();
  setObjectName(QStringLiteral("frmlogin"));
  setWindowTitle(QString::fromUtf8(kLoginWindowTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_user = new QLineEdit;
  m_user->setObjectName(QStringLiteral("Text1"));
  // The user name comes back from the settings file; the password field always starts empty.
  m_user->setText(RememberedUserName(m_settingsFile));
  m_password = new QLineEdit;
  m_password->setObjectName(QStringLiteral("Text2"));
  m_password->setEchoMode(QLineEdit::Password);
  m_login = new QPushButton(QStringLiteral("登录"));
  m_login->setObjectName(QStringLiteral("Command1"));
  m_cancel = new QPushButton(QStringLiteral("取消"));
  m_cancel->setObjectName(QStringLiteral("Command2"));
  m_register = new QPushButton(QStringLiteral("注册"));
  m_register->setObjectName(QStringLiteral("Command3"));
  // Enter logs in from anywhere in the window; Esc is the dialog's reject.
  m_login->setDefault(true);
  m_cancel->setAutoDefault(false);
  m_register->setAutoDefault(false);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("用户名："), m_user);
  fields->addRow(QStringLiteral("密码："), m_password);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_register);
  buttons->addStretch();
  buttons->addWidget(m_login);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(14);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  setTabOrder(m_user, m_password);
  setTabOrder(m_password, m_login);
  setTabOrder(m_login, m_cancel);
  setTabOrder(m_cancel, m_register);

  connect(m_login, &QPushButton::clicked, this, &LoginWindow::logIn);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registration happens in the browser at kRegisterPath on the same host, and the window stays
  // open.
  connect(m_register, &QPushButton::clicked, this, [this] {
    platform::desktop().openUrl(ServiceUrl(m_host, QString::fromLatin1(kRegisterPath)));
  });
}

LoginWindow::~LoginWindow() {
  // If a check is still running, this pops the wait cursor, which is application-wide and would
  // otherwise outlive the window.
  setBusy(false);
  m_password->clear();
}

void LoginWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_user->setFocus();
}

void LoginWindow::done(int result) {
  m_closed = true;
  m_password->clear();  // the password lives no longer than the window
  setBusy(false);
  QDialog::done(result);
}

void LoginWindow::logIn() {
  // A second Enter or click while a check runs starts no second request.
  if (m_busy) return;
  const QString user = m_user->text();
  const QString password = m_password->text();
  // The name is remembered before the check, so it is kept even when the login fails.
  RememberUserName(user, m_settingsFile);
  setBusy(true);
  m_closed = false;
  auto* watcher = new QFutureWatcher<LoginCheck>(this);
  // deleteLater only takes effect once control returns to the event loop, so result() can still be
  // read after it.
  connect(watcher, &QFutureWatcher<LoginCheck>::finished, this, [this, watcher, user, password] {
    watcher->deleteLater();
    finishLogin(watcher->result(), user, password);
  });
  // The worker gets copies of host, name and password and touches no widget.
  const QString host = m_host;
  watcher->setFuture(QtConcurrent::run(
      [host, user, password] { return CheckLoginWithHost(host, user, password); }));
}

void LoginWindow::finishLogin(LoginCheck check, const QString& user, const QString& password) {
  // When done() already ran this, the call does nothing, because setBusy() ignores a repeated
  // state.
  setBusy(false);
  if (m_closed) return;  // cancelled while the request ran: nobody logs in
  if (check == LoginCheck::Accepted) {
    SetLogin(user, password);
    emit validated(true);
    accept();
    return;
  }
  ClearLogin();
  emit validated(false);
  // Unreachable gets its own text; every other refusal gets the combined wrong-name-or-password
  // text.
  const char* text = check == LoginCheck::Unreachable ? kLoginUnreachableText : kLoginFailedText;
  platform::prompter().info(QString::fromUtf8(text), QString::fromUtf8(kLoginFailedTitle));
  m_user->setFocus();
}

void LoginWindow::setBusy(bool busy) {
  // The guard keeps each override-cursor push paired with exactly one restore.
  if (m_busy == busy) return;
  m_busy = busy;
  m_login->setEnabled(!busy);
  // The fields become read-only rather than disabled, so the text stays visible but cannot change
  // under the running check; Cancel stays enabled throughout.
  m_user->setReadOnly(busy);
  m_password->setReadOnly(busy);
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace vtl::online::ui
