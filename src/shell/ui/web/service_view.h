#pragma once
// A service host's page in a web view (ServicePage: "vtl://" links become
// requests, new windows open here), with what a user needs to see of its
// loading: busy while a page loads, and a clear message in the page's place
// when it cannot be loaded. Shared by the browser window and the product
// window's sample page.
#include <QStackedWidget>
#include <QUrl>
#include <QWebEngineHttpRequest>

class QLabel;
class QPushButton;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace vtl::shell::ui {

class ServicePage;

class ServiceView : public QStackedWidget {
  Q_OBJECT

 public:
  explicit ServiceView(QWidget* parent = nullptr);

  QWebEngineView* view() const { return m_view; }
  ServicePage* page() const { return m_page; }
  bool isBusy() const { return m_busy; }
  bool isMessageShown() const;
  QString messageText() const;
  // Our own page for a host that gave no answer: its address and a retry
  // button (retryRequested). Stays until the next navigate.
  void showUnreachable(const QUrl& url);
  bool isUnreachableShown() const;
  QString unreachableText() const;
  QPushButton* retryButton() const { return m_retry; }

  void navigate(const QUrl& url);
  // A POST (the cart) or any other request, sent as it stands.
  void navigate(const QWebEngineHttpRequest& request);
  void stop();
  // The page again; after a failure, the request that failed.
  void refresh();

 signals:
  void busyChanged(bool busy);
  // The page's history or address moved: back and forward may have changed.
  void historyChanged();
  // A page finished loading (false: it failed or was stopped).
  void loadFinished(bool ok);
  void downloadRequested(const QString& rest);
  void retryRequested();

 private:
  void onLoadingChanged(const QWebEngineLoadingInfo& info);
  void setBusy(bool busy);
  void showMessage(const QString& text);

  QWebEngineView* m_view = nullptr;
  ServicePage* m_page = nullptr;
  QLabel* m_message = nullptr;
  QWidget* m_unreachable = nullptr;
  QLabel* m_unreachableTitle = nullptr;
  QLabel* m_unreachableText = nullptr;
  QPushButton* m_retry = nullptr;
  bool m_busy = false;
  QWebEngineHttpRequest m_lastRequest;  // what refresh sends after a failure
  bool m_failed = false;
};

}  // namespace vtl::shell::ui
