#include "shell/ui/web/service_page.h"

#include "shell/service_pages.h"

#include <QUrl>

namespace vtl::shell::ui {

ServicePage::ServicePage(QObject* parent) : QWebEnginePage(parent) {}

bool ServicePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (!IsDownloadScheme(url)) return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  // Refused here, the link is neither loaded nor given to the desktop.
  if (const std::optional<QString> rest = DownloadRequestOf(url.toString(QUrl::FullyEncoded))) {
    emit downloadRequested(*rest);
  }
  return false;
}

QWebEnginePage* ServicePage::createWindow(WebWindowType) { return this; }

}  // namespace vtl::shell::ui
