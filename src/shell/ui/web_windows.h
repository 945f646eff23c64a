#pragma once
// The windows that show web pages: the page-flip preview, the service's pages
// in the program's own browser, and the product window with its sample page
// and its book. They live in a module of their own (WebWindowsModuleName(),
// beside the program) that is loaded the first time one of them opens: the
// web engine's libraries would otherwise add more than half again to every
// start and to its memory, and many sessions never show a web page.
// Programs and tests that link the windows directly hand them over with
// UseWebWindows.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace vtl::album {
struct AlbumRecord;
}
namespace vtl::editor {
struct AlbumSession;
}
namespace vtl::jobs {
class JobRunner;
}
namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::shell::ui {

using DownloadHandler = std::function<void(const QString& rest)>;

// The product window as the new-album road sees it: shown again after each
// name dialog that was cancelled.
class ProductChooser {
 public:
  virtual ~ProductChooser() = default;
  // Modal; true when a product was chosen.
  virtual bool choose() = 0;
  virtual const album::AlbumRecord& chosenProduct() const = 0;
};

// A page asked for with a POST: the body and the extra headers, in plain
// types so the program itself needs no web engine.
struct PostedPage {
  QUrl url;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
};

// The price window's page: `url`, fetched plainly, or POSTed with what
// `body` gives (called off the user-interface thread; empty: not sent).
struct PricePage {
  QUrl url;
  std::function<QByteArray()> body;
};

class WebWindows {
 public:
  virtual ~WebWindows() = default;
  // The modal page-flip preview of the session's album, with its e-album,
  // screensaver and PDF run through `runner`. `shown` holds the window while
  // it is open.
  virtual void runPreview(const editor::AlbumSession& session, jobs::JobRunner& runner, QWidget* parent,
                          QPointer<QDialog>& shown) = 0;
  // The program's own browser on `url`, modal. A "vtl://" link goes to
  // `download`.
  virtual void runBrowser(const ProgramSettings& settings, const QUrl& url, QWidget* parent,
                          const DownloadHandler& download, QPointer<QDialog>& shown) = 0;
  // As runPreview, with the upload button: `upload` runs, with the window,
  // when it is pressed.
  virtual void runPreviewWithUpload(const editor::AlbumSession& session, jobs::JobRunner& runner,
                                    QWidget* parent, QPointer<QDialog>& shown,
                                    const std::function<void(QDialog& preview)>& upload) = 0;
  // The program's own browser on a POSTed page, not modal; it deletes
  // itself when closed. `shown` holds it while it is open.
  virtual void showPostedPage(const ProgramSettings& settings, const PostedPage& page, QWidget* parent,
                              const DownloadHandler& download, QPointer<QDialog>& shown) = 0;
  // The price window `frmPrice` on `page`, modal.
  virtual void runPrice(const ProgramSettings& settings, const PricePage& page, QWidget* parent) = 0;
  virtual std::unique_ptr<ProductChooser> newProductWindow(int panel, QWidget* parent,
                                                           const ProgramSettings& settings,
                                                           const DownloadHandler& download) = 0;
};

// The file name of the module, looked for in the program's folder.
QString WebWindowsModuleName();

// The web windows: those handed over, else the module's, loaded on the first
// call. Null when the module cannot be loaded; the user has then been told.
WebWindows* webWindows();

// Hands over windows linked into the program (tests, the tools); null goes
// back to the module.
void UseWebWindows(WebWindows* windows);

}  // namespace vtl::shell::ui
