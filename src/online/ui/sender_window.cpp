/*
 * Lays out the uploader's dialog and drives it from a SenderSession it owns. The session's
 * progressed signal feeds showProgress(), its ended signal feeds finish(), and Cancel, Esc and
 * closing the window all go through reject(). The session starts once, just after the first show,
 * and while it runs the window closes only from finish(). That close accepts the dialog for the
 * Delivered and NotDelivered endings and rejects it for the others.
 */
#include "online/ui/sender_window.h"

#include "platform/prompter.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vtl::online::ui {

SenderWindow::SenderWindow(QString path, QString host, QString ticket, QWidget* parent, QString instanceSocket)
    : QDialog(parent), m_session(path, std::move(host), std::move(ticket)), m_socket(std::move(instanceSocket)) {
  setObjectName(QStringLiteral("frmSender"));
  setWindowTitle(QString::fromUtf8(kSenderWindowTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_file = new QLabel(QStringLiteral("文件：%1").arg(QFileInfo(path).fileName()));
  m_file->setObjectName(QStringLiteral("fileLabel"));
  // Only the name is shown; the tooltip holds the full path.
  m_file->setToolTip(QFileInfo(path).absoluteFilePath());
  m_status = new QLabel(QStringLiteral("正在校验文件..."));
  m_status->setObjectName(QStringLiteral("statusLabel"));
  m_bar = new QProgressBar;
  m_bar->setObjectName(QStringLiteral("progressBar"));
  // A range of 1000 gives the bar steps of a tenth of a percent.
  m_bar->setRange(0, 1000);
  m_bar->setValue(0);
  m_bar->setTextVisible(false);
  m_bytes = new QLabel;
  m_bytes->setObjectName(QStringLiteral("bytesLabel"));
  m_speed = new QLabel(QStringLiteral("速度：--"));
  m_speed->setObjectName(QStringLiteral("speedLabel"));
  m_timeLeft = new QLabel(QStringLiteral("剩余时间：--"));
  m_timeLeft->setObjectName(QStringLiteral("timeLeftLabel"));
  m_cancel = new QPushButton(QStringLiteral("取消"));
  m_cancel->setObjectName(QStringLiteral("cancelButton"));
  // Cancel is the default button, so Enter cancels too.
  m_cancel->setDefault(true);

  auto* figures = new QHBoxLayout;
  figures->setSpacing(18);
  figures->addWidget(m_bytes);
  figures->addStretch();
  figures->addWidget(m_speed);
  figures->addWidget(m_timeLeft);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  layout->addWidget(m_file);
  layout->addWidget(m_status);
  layout->addWidget(m_bar);
  layout->addLayout(figures);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  connect(&m_session, &SenderSession::progressed, this, &SenderWindow::showProgress);
  connect(&m_session, &SenderSession::ended, this, &SenderWindow::finish);
  connect(m_cancel, &QPushButton::clicked, this, &SenderWindow::reject);
}

void SenderWindow::showProgress(const UploadProgress& p) {
  m_status->setText(SenderSession::StatusText(p));
  // Scales done/total to the 0–1000 range: 250 MB of 1000 MB gives 250, and a zero total shows an
  // empty bar instead of dividing by zero.
  m_bar->setValue(p.total > 0 ? int(p.done * 1000 / p.total) : 0);
  m_bytes->setText(SenderSession::BytesText(p));
  m_speed->setText(SenderSession::SpeedText(p));
  m_timeLeft->setText(SenderSession::TimeLeftText(p));
}

void SenderWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Deferred to the next event-loop turn so the window is painted before the session starts;
  // m_started keeps a later re-show from starting it twice.
  if (!m_started) QTimer::singleShot(0, this, [this] { m_session.start(m_socket); });
  m_started = true;
}

void SenderWindow::reject() {
  if (!m_session.running()) {
    QDialog::reject();
    return;
  }
  // The worker stops at once; the window closes when it has.
  m_session.cancel();
  // Disabled so repeated clicks do not cancel again while the session winds down.
  m_cancel->setEnabled(false);
  m_status->setText(QStringLiteral("正在取消..."));
}

void SenderWindow::closeEvent(QCloseEvent* event) {
  if (m_session.running()) {
    // Ignored so the window stays up until the session ends; the close becomes a cancel.
    event->ignore();
    reject();
    return;
  }
  QDialog::closeEvent(event);
}

void SenderWindow::finish() {
  const QString message = m_session.endingMessage();
  // An empty message means the session ended without anything to tell the user.
  if (!message.isEmpty()) platform::prompter().info(message, QString::fromUtf8(kSenderWindowTitle));
  if (m_session.ending() == SenderSession::Ending::Delivered ||
      m_session.ending() == SenderSession::Ending::NotDelivered) {
    accept();
  } else {
    // Calls the base reject directly, bypassing the running check in the override.
    QDialog::reject();
  }
}

}  // namespace vtl::online::ui
