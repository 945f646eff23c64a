#pragma once
// The program's settings dialog: the service host's address. OK checks the
// address first (online::ProbeHost on a worker, the dialog busy, Cancel or
// Esc stops the check) and keeps it in the program settings only once the
// host has answered there; a bad or silent address is said and nothing
// changes. An address given by the environment wins over the settings, so
// the dialog then shows it without letting it be changed.
#include "online/host_probe.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::shell::ui {

class BusyIndicator;

class ServiceSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ServiceSettingsDialog(ProgramSettings& settings, QWidget* parent = nullptr);
  ~ServiceSettingsDialog() override;

  QLineEdit* addressBox() const { return m_address; }
  QLabel* statusLabel() const { return m_status; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isChecking() const { return m_watcher.isRunning(); }

 public slots:
  void accept() override;
  void reject() override;

 signals:
  // A check ended: the address was kept (true) or not.
  void checkFinished(bool kept);

 private:
  void checkFinishedOnWorker();
  void setChecking(bool checking);

  ProgramSettings& m_settings;
  QLineEdit* m_address = nullptr;
  QLabel* m_status = nullptr;
  BusyIndicator* m_busy = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QString m_checkedAddress;
  std::shared_ptr<std::atomic<bool>> m_stop;
  QFutureWatcher<online::HostReach> m_watcher;
};

}  // namespace vtl::shell::ui
