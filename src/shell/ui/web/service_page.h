#pragma once
// A web page of the service host. "vtl://" links never leave the program:
// the page refuses them and offers a request to the download window
// instead; pages that open a new window (target=_blank, window.open) open in
// the same view.
#include <QWebEnginePage>

namespace vtl::shell::ui {

class ServicePage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit ServicePage(QObject* parent = nullptr);

 signals:
  // A "vtl://" link was followed: `rest` is the link's text after "vtl://".
  void downloadRequested(const QString& rest);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
};

}  // namespace vtl::shell::ui
