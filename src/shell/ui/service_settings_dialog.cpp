/*
 * A dialog that edits the service host address and keeps it only after a probe on a worker thread
 * finds the host answering. accept validates and normalises the text, then runs online::ProbeHost
 * through QtConcurrent with a shared stop flag. m_watcher's finished signal brings
 * checkFinishedOnWorker back on the dialog's thread, which stores the address and closes on
 * success. While the probe runs, setChecking locks the address box and OK, and reject only raises
 * the stop flag. The destructor raises it too and waits, so the worker never outlives the dialog.
 */
#include "shell/ui/service_settings_dialog.h"

#include "platform/prompter.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"
#include "shell/service_address.h"
#include "shell/ui/busy_indicator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vtl::shell::ui {

ServiceSettingsDialog::ServiceSettingsDialog(ProgramSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setObjectName(QStringLiteral("frmSettings"));
  setWindowTitle(QString::fromUtf8(kSettingsDialogTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_address = new QLineEdit(m_settings.serviceHost());
  m_address->setObjectName(QStringLiteral("txtServiceHost"));
  m_address->setPlaceholderText(QStringLiteral("http://www.example.com:8080"));
  m_status = new QLabel;
  m_status->setObjectName(QStringLiteral("lblStatus"));
  m_status->setWordWrap(true);
  m_busy = new BusyIndicator;
  m_ok = new QPushButton(QStringLiteral("确定"));
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("取消"));
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  m_cancel->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->addRow(QString::fromUtf8(kServiceAddressLabel), m_address);
  auto* hint = new QLabel(QString::fromUtf8(kServiceAddressHint));
  hint->setWordWrap(true);
  hint->setForegroundRole(QPalette::PlaceholderText);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(m_status);
  layout->addWidget(m_busy);
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(480);

  const QString variable = QString::fromLatin1(kServiceHostVariable);
  // A non-blank environment address wins: the box becomes read-only and OK is disabled, which
  // accept's isEnabled check also honours.
  if (!qEnvironmentVariable(kServiceHostVariable).trimmed().isEmpty()) {
    m_address->setReadOnly(true);
    m_ok->setEnabled(false);
    m_status->setText(QString::fromUtf8(kAddressFromEnvironmentText).arg(variable));
  }

  connect(m_ok, &QPushButton::clicked, this, &ServiceSettingsDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &ServiceSettingsDialog::reject);
  connect(&m_watcher, &QFutureWatcher<online::HostReach>::finished, this,
          &ServiceSettingsDialog::checkFinishedOnWorker);
  m_address->setFocus();
}

ServiceSettingsDialog::~ServiceSettingsDialog() {
  // The check ends at its next progress call once told to stop.
  if (m_stop) m_stop->store(true);
  // Blocks until a running probe has returned; with no check started it returns at once.
  m_watcher.waitForFinished();
}

void ServiceSettingsDialog::accept() {
  if (isChecking() || !m_ok->isEnabled()) return;
  // An address that NormalisedServiceHost rejects is reported and no check starts; a good one
  // replaces the typed text in its normalised form.
  const std::optional<QString> address = NormalisedServiceHost(m_address->text());
  if (!address) {
    platform::prompter().info(QString::fromUtf8(kBadAddressText), QString::fromUtf8(kNoticeTitle));
    m_address->setFocus();
    return;
  }
  m_checkedAddress = *address;
  m_address->setText(*address);
  // Each check gets its own flag, shared with the worker's lambda, so the flag stays alive for the
  // worker whatever later happens to m_stop.
  m_stop = std::make_shared<std::atomic<bool>>(false);
  setChecking(true);
  const QUrl root(*address + QLatin1Char('/'));
  m_watcher.setFuture(
      QtConcurrent::run([root, stop = m_stop] { return online::ProbeHost(root, stop.get()); }));
}

void ServiceSettingsDialog::reject() {
  if (isChecking()) {
    m_stop->store(true);  // Cancel stops the check; the dialog stays
    return;
  }
  QDialog::reject();
}

void ServiceSettingsDialog::checkFinishedOnWorker() {
  const online::HostReach reach = m_watcher.result();
  setChecking(false);
  // Only Answers stores the address and closes the dialog; NoAnswer gets a message, and any other
  // outcome leaves the dialog open without one.
  if (reach == online::HostReach::Answers) {
    m_settings.setServiceHost(m_checkedAddress);
    emit checkFinished(true);
    // QDialog::accept is called directly, because this class's accept would start another check.
    QDialog::accept();
    return;
  }
  emit checkFinished(false);
  if (reach == online::HostReach::NoAnswer) {
    platform::prompter().info(QString::fromUtf8(kAddressUnreachableText).arg(m_checkedAddress),
                              QString::fromUtf8(kNoticeTitle));
  }
  m_address->setFocus();
}

void ServiceSettingsDialog::setChecking(bool checking) {
  m_busy->setBusy(checking);
  m_address->setReadOnly(checking);
  m_ok->setEnabled(!checking);
  m_status->setText(checking ? QString::fromUtf8(kCheckingAddressText).arg(m_checkedAddress)
                             : QString());
  // Focus moves to Cancel, the one button still live while checking.
  if (checking) {
    m_cancel->setFocus();
  }
}

}  // namespace vtl::shell::ui
