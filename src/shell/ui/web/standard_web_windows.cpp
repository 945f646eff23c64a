/*
 * Puts the concrete web windows behind the WebWindows interface. Modal windows are made on the
 * stack and run with exec, so the caller's `shown` QPointer holds them only while they are open;
 * Qt clears a QPointer when its object is destroyed. The posted-page browser is the one window
 * made on the heap: it is not modal, so it must outlive the call. ProductWindowChooser keeps one
 * ProductWindow for the chooser's whole life. StandardWebWindows hands out a single static
 * instance, and UseLinkedWebWindows registers it so webWindows() never loads the module.
 */
#include "shell/ui/web/standard_web_windows.h"

#include "jobs/ui/web/pageflip_preview_window.h"
#include "jobs/ui/web/preview_jobs.h"
#include "shell/program_settings.h"
#include "shell/ui/web/browser_window.h"
#include "shell/ui/web/price_window.h"
#include "shell/ui/web/product_window.h"

#include <QWebEngineHttpRequest>

namespace vtl::shell::ui {
namespace {

// The window is a member, so each choose() shows the same dialog again with its earlier state, and
// it lives exactly as long as the chooser the caller owns.
class ProductWindowChooser : public ProductChooser {
 public:
  ProductWindowChooser(int panel, QWidget* parent, const ProgramSettings& settings,
                       const DownloadHandler& download)
      : m_window(panel, parent, settings) {
    // An empty handler connects nothing, and the window's download requests then reach no
    // receiver.
    if (download) QObject::connect(&m_window, &ProductWindow::downloadRequested, download);
  }
  bool choose() override { return m_window.exec() == QDialog::Accepted; }
  const album::AlbumRecord& chosenProduct() const override { return m_window.chosenProduct(); }

 private:
  ProductWindow m_window;
};

class Standard : public WebWindows {
 public:
  void runPreview(const editor::AlbumSession& session, jobs::JobRunner& runner, QWidget* parent,
                  QPointer<QDialog>& shown) override {
    jobs::ui::PageflipPreviewWindow preview(session, parent);
    jobs::ui::ConnectPreviewJobs(preview, runner);
    // `shown` is set before exec so the caller can reach the window while it is modal; it goes
    // null when `preview` is destroyed at the end of this function.
    shown = &preview;
    preview.exec();
  }

  void runPreviewWithUpload(const editor::AlbumSession& session, jobs::JobRunner& runner, QWidget* parent,
                            QPointer<QDialog>& shown,
                            const std::function<void(QDialog& preview)>& upload) override {
    jobs::ui::PageflipPreviewWindow preview(session, parent);
    jobs::ui::ConnectPreviewJobs(preview, runner);
    preview.setUploadOffered(static_cast<bool>(upload));
    // `&preview` as the context object drops the connection when the window is destroyed.
    // Capturing the window by reference is sound only because the lambda can run just during exec,
    // while `preview` is still on the stack.
    QObject::connect(&preview, &jobs::ui::PageflipPreviewWindow::uploadRequested, &preview,
                     [&preview, upload] { upload(preview); });
    shown = &preview;
    preview.exec();
  }

  void showPostedPage(const ProgramSettings& settings, const PostedPage& page, QWidget* parent,
                      const DownloadHandler& download, QPointer<QDialog>& shown) override {
    // Not modal, so the window cannot live on the stack. WA_DeleteOnClose frees it when it closes,
    // and `shown` then turns null.
    auto* browser = new BrowserWindow(settings, parent);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    if (download) QObject::connect(browser, &BrowserWindow::downloadRequested, download);
    // The plain header pairs and body become the engine's own request type here, so callers need
    // no web engine types.
    QWebEngineHttpRequest request(page.url, QWebEngineHttpRequest::Post);
    for (const auto& [name, value] : page.headers) request.setHeader(name, value);
    request.setPostData(page.body);
    shown = browser;
    browser->navigate(request);
    browser->show();
  }

  // The settings are not used by the price window.
  void runPrice(const ProgramSettings&, const PricePage& page, QWidget* parent) override {
    PriceWindow window(page, parent);
    window.exec();
  }

  void runBrowser(const ProgramSettings& settings, const QUrl& url, QWidget* parent,
                  const DownloadHandler& download, QPointer<QDialog>& shown) override {
    BrowserWindow browser(settings, parent);
    if (download) QObject::connect(&browser, &BrowserWindow::downloadRequested, download);
    shown = &browser;
    browser.navigate(url);
    browser.exec();
  }

  std::unique_ptr<ProductChooser> newProductWindow(int panel, QWidget* parent, const ProgramSettings& settings,
                                                   const DownloadHandler& download) override {
    return std::make_unique<ProductWindowChooser>(panel, parent, settings, download);
  }
};

}  // namespace

WebWindows& StandardWebWindows() {
  // Made on the first call, and the same instance is returned on every call after it.
  static Standard windows;
  return windows;
}

void UseLinkedWebWindows() { UseWebWindows(&StandardWebWindows()); }

}  // namespace vtl::shell::ui
