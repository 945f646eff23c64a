/*
 * Shows one price page in a ServiceView, loaded once at the first show. A PricePage without a body
 * producer is simply navigated to. Otherwise its body producer runs on a worker while the busy
 * indicator spins, and send then posts the bytes as an image/jpeg body to the same URL. If the
 * producer returns nothing, send navigates without a body. isBusy covers both the worker and the
 * page load.
 */
#include "shell/ui/web/price_window.h"

#include "shell/price_pages.h"
#include "shell/service_pages.h"
#include "shell/ui/app_style.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/web/service_view.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <QtConcurrent>

namespace vtl::shell::ui {

PriceWindow::PriceWindow(PricePage page, QWidget* parent) : QDialog(parent), m_page(std::move(page)) {
  setObjectName(QStringLiteral("frmPrice"));
  setWindowTitle(QString::fromUtf8(kPriceWindowTitle));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  m_busy = new BusyIndicator(this);
  m_close = NewWindowButton(kBrowserCloseCaption, "Command1", this);
  m_service = new ServiceView(this);
  m_service->setObjectName(QStringLiteral("WebBrowser1"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_busy);
  bottom->addStretch(1);
  bottom->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_service, 1);
  layout->addLayout(bottom);

  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_service, &ServiceView::busyChanged, m_busy, &BusyIndicator::setBusy);
  // finished arrives on the window's thread, so send may drive the view.
  connect(&m_body, &QFutureWatcher<QByteArray>::finished, this, [this] { send(m_body.result()); });

  QSize size(900, 680);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * 9 / 10);
  }
  resize(size);
  m_service->view()->setFocus();
}

PriceWindow::~PriceWindow() {
  // The worker reads the album, which may go right after us.
  m_body.waitForFinished();
}

QWebEngineView* PriceWindow::view() const { return m_service->view(); }

// True from the start of the body's worker until the posted page has loaded.
bool PriceWindow::isBusy() const { return m_body.isRunning() || m_service->isBusy(); }

void PriceWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  load();
}

void PriceWindow::load() {
  // Later shows, such as after a hide, keep the page already loaded.
  if (m_loaded) return;
  m_loaded = true;
  if (!m_page.body) {
    m_service->navigate(m_page.url);
    return;
  }
  // The animation runs from the start: drawing the cover is part of the wait.
  m_busy->setBusy(true);
  // The worker's result reaches send only through m_body's finished signal.
  m_body.setFuture(QtConcurrent::run(m_page.body));
}

void PriceWindow::send(const QByteArray& body) {
  if (body.isEmpty()) {
    // No cover to show: the page still gives the price.
    m_service->navigate(m_page.url);
    return;
  }
  QWebEngineHttpRequest request(m_page.url, QWebEngineHttpRequest::Post);
  // Only this posted request is marked as a JPEG body.
  request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg"));
  request.setPostData(body);
  m_service->navigate(request);
}

}  // namespace vtl::shell::ui
