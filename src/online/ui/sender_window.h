#pragma once
// The uploader's window: the file's name, a progress bar, the bytes sent,
// the speed, the time left and Cancel (also Esc and closing the window).
// The transfer runs on a worker from the first show; the window tells how it
// ended through the prompter and closes itself.
#include "online/sender_session.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vtl::online::ui {

class SenderWindow : public QDialog {
  Q_OBJECT
 public:
  // `instanceSocket`: where the finished file is handed back (the program's
  // default when empty).
  SenderWindow(QString path, QString host, QString ticket, QWidget* parent = nullptr,
               QString instanceSocket = {});

  SenderSession& session() { return m_session; }
  QLabel* fileLabel() const { return m_file; }
  QLabel* statusLabel() const { return m_status; }
  QLabel* bytesLabel() const { return m_bytes; }
  QLabel* speedLabel() const { return m_speed; }
  QLabel* timeLeftLabel() const { return m_timeLeft; }
  QProgressBar* progressBar() const { return m_bar; }
  QPushButton* cancelButton() const { return m_cancel; }

  // Shows `progress` as the session would (for screenshots and tests).
  void showProgress(const UploadProgress& progress);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void finish();

  SenderSession m_session;
  QString m_socket;
  bool m_started = false;
  QLabel* m_file = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_bytes = nullptr;
  QLabel* m_speed = nullptr;
  QLabel* m_timeLeft = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace vtl::online::ui
