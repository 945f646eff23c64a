/*
 * Builds the browser dialog: a toolbar of navigation buttons, a busy indicator and a close button
 * above a ServiceView that does the loading. Buttons and shortcuts drive the ServiceView or its
 * web view. updateButtons runs again whenever the ServiceView reports a busy or history change,
 * keeping back, forward and stop in step with the page. Every load goes through
 * ServiceView::navigate, with the POST overload wrapping its body in a QWebEngineHttpRequest. done
 * stops any load before the dialog ends.
 */
#include "shell/ui/web/browser_window.h"

#include "shell/service_pages.h"
#include "shell/ui/app_style.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/web/service_view.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

namespace vtl::shell::ui {

BrowserWindow::BrowserWindow(ProgramSettings settings, QWidget* parent)
    : QDialog(parent), m_settings(std::move(settings)) {
  setObjectName(QStringLiteral("frmBrowers"));
  setWindowTitle(QString::fromUtf8(kBrowserWindowTitle));
  // Adds minimize and maximize buttons to the dialog's usual title bar.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  m_back = NewWindowButton(kBrowserBackCaption, "BackButton", this);
  m_forward = NewWindowButton(kBrowserForwardCaption, "ForwardButton", this);
  m_refresh = NewWindowButton(kBrowserRefreshCaption, "RefreshButton", this);
  m_stop = NewWindowButton(kBrowserStopCaption, "StopButton", this);
  m_home = NewWindowButton(kBrowserHomeCaption, "HomeButton", this);
  m_close = NewWindowButton(kBrowserCloseCaption, "Command1", this);
  m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  m_stop->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  m_home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
  m_back->setToolTip(QStringLiteral("Alt+←"));
  m_forward->setToolTip(QStringLiteral("Alt+→"));
  m_refresh->setToolTip(QStringLiteral("F5"));
  m_stop->setToolTip(QStringLiteral("Esc"));
  m_busy = new BusyIndicator(this);

  auto* toolbar = new QHBoxLayout;
  for (QPushButton* button : {m_back, m_forward, m_refresh, m_stop, m_home}) toolbar->addWidget(button);
  toolbar->addStretch(1);
  toolbar->addWidget(m_busy);
  toolbar->addSpacing(12);
  toolbar->addWidget(m_close);

  m_service = new ServiceView(this);
  m_service->setObjectName(QStringLiteral("WebBrowser1"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(toolbar);
  layout->addWidget(m_service, 1);

  connect(m_back, &QPushButton::clicked, m_service->view(), &QWebEngineView::back);
  connect(m_forward, &QPushButton::clicked, m_service->view(), &QWebEngineView::forward);
  connect(m_refresh, &QPushButton::clicked, m_service, &ServiceView::refresh);
  connect(m_stop, &QPushButton::clicked, m_service, &ServiceView::stop);
  connect(m_home, &QPushButton::clicked, this, &BrowserWindow::goHome);
  connect(m_close, &QPushButton::clicked, this, &QDialog::close);
  connect(m_service, &ServiceView::busyChanged, m_busy, &BusyIndicator::setBusy);
  connect(m_service, &ServiceView::busyChanged, this, &BrowserWindow::updateButtons);
  connect(m_service, &ServiceView::historyChanged, this, &BrowserWindow::updateButtons);
  connect(m_service, &ServiceView::downloadRequested, this, &BrowserWindow::downloadRequested);
  connect(m_service->view(), &QWebEngineView::titleChanged, this, [this](const QString& title) {
    const QString page = title.trimmed();
    // A page titled "Prices" gives "Prices - " plus the window title; a blank or all-space title
    // falls back to the window title alone.
    setWindowTitle(page.isEmpty() ? QString::fromUtf8(kBrowserWindowTitle)
                                  : page + QStringLiteral(" - ") + QString::fromUtf8(kBrowserWindowTitle));
  });

  // Each QShortcut is parented to the window, so it lives and dies with it.
  const auto shortcut = [this](const QKeySequence& keys, auto slot) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
  };
  // The shortcuts click the buttons, so a disabled button also makes its shortcut do nothing, and
  // both go through the same connections.
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_back->click(); });
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_forward->click(); });
  shortcut(QKeySequence(Qt::Key_F5), [this] { m_refresh->click(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
  // Esc is a shortcut here, so it reaches onEscape before the dialog's own Esc handling.
  shortcut(QKeySequence(Qt::Key_Escape), [this] { onEscape(); });

  // 1024 × 740, capped at nine tenths of the primary screen's free area; with 1366 × 728 free the
  // cap is 1229 × 655, giving 1024 × 655.
  QSize size(1024, 740);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * 9 / 10);
  }
  resize(size);
  // Before any page loads, the history is empty, so back and forward start disabled.
  updateButtons();
  m_service->view()->setFocus();  // the page scrolls with the keys at once
}

QWebEngineView* BrowserWindow::view() const { return m_service->view(); }

void BrowserWindow::navigate(const QUrl& url) { m_service->navigate(url); }

void BrowserWindow::navigate(const QUrl& url, const QByteArray& postData) {
  // Unlike the request overload, this sends only the body, with no headers of its own.
  QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
  request.setPostData(postData);
  m_service->navigate(request);
}

void BrowserWindow::navigate(const QWebEngineHttpRequest& request) { m_service->navigate(request); }

// The home URL comes from the settings copy taken at construction.
void BrowserWindow::goHome() { m_service->navigate(ServiceHomeUrl(m_settings)); }

bool BrowserWindow::isBusy() const { return m_service->isBusy(); }

bool BrowserWindow::isMessageShown() const { return m_service->isMessageShown(); }

QString BrowserWindow::messageText() const { return m_service->messageText(); }

void BrowserWindow::updateButtons() {
  QWebEngineHistory* history = m_service->view()->history();
  m_back->setEnabled(history->canGoBack());
  m_forward->setEnabled(history->canGoForward());
  // Stop is enabled only while a page is loading.
  m_stop->setEnabled(m_service->isBusy());
}

void BrowserWindow::onEscape() {
  // Esc first stops a page that is loading, and closes only an idle window.
  if (m_service->isBusy()) {
    m_service->stop();
    return;
  }
  close();
}

// Stopping first keeps a page from loading on in the hidden dialog, whichever way the dialog ends
// through done.
void BrowserWindow::done(int result) {
  m_service->stop();
  QDialog::done(result);
}

}  // namespace vtl::shell::ui
