/*
 * A stacked widget with three faces: the web view with its ServicePage, a message label for failed
 * loads, and an unreachable page with a retry button. navigate keeps the last request;
 * onLoadingChanged turns load statuses into busy state, history and finish signals, and replaces
 * the view with a message when a load fails. refresh re-sends the kept request after a failure and
 * otherwise reloads. busyChanged fires only when the state really changes.
 */
#include "shell/ui/web/service_view.h"

#include "shell/service_pages.h"
#include "shell/ui/web/service_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace vtl::shell::ui {
namespace {
// The web engine's "aborted": a load replaced by the next one, or a refused link.
constexpr int kAbortedError = -3;
}  // namespace

ServiceView::ServiceView(QWidget* parent) : QStackedWidget(parent) {
  m_view = new QWebEngineView(this);
  // The page is parented to the view, so the two go away together.
  m_page = new ServicePage(m_view);
  m_view->setPage(m_page);
  QWebEngineSettings* settings = m_view->settings();
  // The engine's own error page is English and technical: the window says it itself.
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  // window.open must be allowed to reach ServicePage::createWindow, which returns the same page so
  // the new window opens in this view.
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  addWidget(m_view);

  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("PageMessage"));
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setWordWrap(true);
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_message->setMargin(24);
  // Where the page would be: on the page's white, a little larger than the window's text.
  m_message->setAutoFillBackground(true);
  m_message->setBackgroundRole(QPalette::Base);
  QFont font = m_message->font();
  // 1.2 times the window's text size; the unreachable page's text reuses this font below.
  font.setPointSizeF(font.pointSizeF() * 1.2);
  m_message->setFont(font);
  addWidget(m_message);

  m_unreachable = new QWidget(this);
  m_unreachable->setObjectName(QStringLiteral("HostUnreachable"));
  m_unreachable->setAutoFillBackground(true);
  m_unreachable->setBackgroundRole(QPalette::Base);
  m_unreachableTitle = new QLabel(QString::fromUtf8(kHostUnreachableTitle), m_unreachable);
  QFont titleFont = m_unreachableTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
  titleFont.setBold(true);
  m_unreachableTitle->setFont(titleFont);
  m_unreachableTitle->setAlignment(Qt::AlignCenter);
  m_unreachableText = new QLabel(m_unreachable);
  m_unreachableText->setObjectName(QStringLiteral("lblUnreachable"));
  m_unreachableText->setAlignment(Qt::AlignCenter);
  m_unreachableText->setWordWrap(true);
  m_unreachableText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_unreachableText->setFont(font);
  m_retry = new QPushButton(QString::fromUtf8(kRetryCaption), m_unreachable);
  m_retry->setObjectName(QStringLiteral("cmdRetry"));
  // Keeps the retry button from becoming the dialog's default button when it has focus, so Enter
  // does not trigger a retry.
  m_retry->setAutoDefault(false);
  auto* unreachableLayout = new QVBoxLayout(m_unreachable);
  unreachableLayout->setContentsMargins(24, 24, 24, 24);
  // Stretches of 1 above and 2 below put the content one third of the way down the spare height.
  unreachableLayout->addStretch(1);
  unreachableLayout->addWidget(m_unreachableTitle);
  unreachableLayout->addSpacing(12);
  unreachableLayout->addWidget(m_unreachableText);
  unreachableLayout->addSpacing(12);
  unreachableLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
  unreachableLayout->addStretch(2);
  addWidget(m_unreachable);
  setCurrentWidget(m_view);
  connect(m_retry, &QPushButton::clicked, this, &ServiceView::retryRequested);

  connect(m_page, &QWebEnginePage::loadingChanged, this, &ServiceView::onLoadingChanged);
  connect(m_page, &QWebEnginePage::urlChanged, this, &ServiceView::historyChanged);
  connect(m_page, &ServicePage::downloadRequested, this, &ServiceView::downloadRequested);
}

bool ServiceView::isMessageShown() const { return currentWidget() == m_message; }

QString ServiceView::messageText() const { return isMessageShown() ? m_message->text() : QString(); }

void ServiceView::showUnreachable(const QUrl& url) {
  m_unreachableText->setText(HostUnreachableText(url));
  setCurrentWidget(m_unreachable);
}

bool ServiceView::isUnreachableShown() const { return currentWidget() == m_unreachable; }

QString ServiceView::unreachableText() const {
  if (!isUnreachableShown()) return {};
  return m_unreachableTitle->text() + QLatin1Char('\n') + m_unreachableText->text();
}

void ServiceView::navigate(const QUrl& url) { navigate(QWebEngineHttpRequest(url)); }

// The whole request is kept, including any POST body, so a failed load can be sent again exactly.
void ServiceView::navigate(const QWebEngineHttpRequest& request) {
  m_lastRequest = request;
  m_failed = false;
  setCurrentWidget(m_view);
  m_view->load(request);
}

void ServiceView::stop() {
  m_view->stop();
  setBusy(false);
}

void ServiceView::refresh() {
  // After a failure the view holds no page to reload, so the kept request is sent again; after a
  // followed link failed, that is the link itself.
  if (m_failed) {
    navigate(m_lastRequest);
    return;
  }
  m_view->reload();
}

void ServiceView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      // A new load always brings the view back in front of any earlier message.
      m_failed = false;
      setCurrentWidget(m_view);
      setBusy(true);
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      // Busy follows isLoading rather than false, because a newer load may already be under way.
      setBusy(m_page->isLoading());
      emit historyChanged();
      emit loadFinished(true);
      return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      setBusy(m_page->isLoading());
      emit historyChanged();
      emit loadFinished(false);
      return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      setBusy(m_page->isLoading());
      // An HTTP error still shows the host's own page; an aborted load has a successor.
      if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
          info.errorCode() != kAbortedError) {
        m_failed = true;
        // A followed link failed: refresh tries that link; the window's own request keeps its body.
        if (info.url() != m_lastRequest.url()) m_lastRequest = QWebEngineHttpRequest(info.url());
        showMessage(PageFailedText(info.url(), info.errorString()));
      }
      emit historyChanged();
      emit loadFinished(false);
      return;
  }
}

void ServiceView::setBusy(bool busy) {
  // Repeated calls with the same value emit nothing, so the indicator sees only real changes.
  if (busy == m_busy) return;
  m_busy = busy;
  emit busyChanged(busy);
}

void ServiceView::showMessage(const QString& text) {
  m_message->setText(text);
  setCurrentWidget(m_message);
}

}  // namespace vtl::shell::ui
