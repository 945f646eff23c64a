#pragma once
// The browser window `frmBrowers` for the service host's pages (sample,
// new products, the cart after an upload): a web view under back, forward,
// refresh, stop and home (the service host's root), a busy animation while a
// page loads, and close (`Command1`). It only shows pages; "vtl://" links are
// offered through downloadRequested. Modal or not is the caller's choice.
#include "shell/program_settings.h"

#include <QByteArray>
#include <QDialog>
#include <QUrl>

class QPushButton;
class QWebEngineHttpRequest;
class QWebEngineView;

namespace vtl::shell::ui {

class BusyIndicator;
class ServiceView;

class BrowserWindow : public QDialog {
  Q_OBJECT

 public:
  explicit BrowserWindow(ProgramSettings settings = ProgramSettings(), QWidget* parent = nullptr);

  void navigate(const QUrl& url);
  // `url` with `postData` as the POST body, no extra headers (the cart).
  void navigate(const QUrl& url, const QByteArray& postData);
  void navigate(const QWebEngineHttpRequest& request);
  void goHome();

  bool isBusy() const;
  // A page could not be loaded: the window says so in its place.
  bool isMessageShown() const;
  QString messageText() const;

  QWebEngineView* view() const;
  ServiceView* serviceView() const { return m_service; }
  BusyIndicator* busyIndicator() const { return m_busy; }
  QPushButton* backButton() const { return m_back; }
  QPushButton* forwardButton() const { return m_forward; }
  QPushButton* refreshButton() const { return m_refresh; }
  QPushButton* stopButton() const { return m_stop; }
  QPushButton* homeButton() const { return m_home; }
  QPushButton* closeButton() const { return m_close; }

 signals:
  // A "vtl://" link was followed in a page: `rest` is its text after "vtl://".
  void downloadRequested(const QString& rest);

 public slots:
  void done(int result) override;

 private:
  void updateButtons();
  void onEscape();

  ProgramSettings m_settings;
  ServiceView* m_service = nullptr;
  BusyIndicator* m_busy = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_forward = nullptr;
  QPushButton* m_refresh = nullptr;
  QPushButton* m_stop = nullptr;
  QPushButton* m_home = nullptr;
  QPushButton* m_close = nullptr;
};

}  // namespace vtl::shell::ui
