// Takes screenshots of the upload road's windows as a user sees them: run
// under a virtual X server by scripts/screenshots.
//   vtl_upload_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/preview-upload-SUFFIX.png (the preview with its upload
// button), album-name-price-SUFFIX.png (the name dialog with its price link),
// price-SUFFIX.png (the album's price page, its cover POSTed) and
// cart-SUFFIX.png (the cart page after the hand-back, in the program's
// browser), on a small album and a stand-in service host.
#include "shell/ui/checked_album.h"
#include "editor/album_cover.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/web_engine_process.h"
#include "shell/price_pages.h"
#include "shell/program_settings.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/app_style.h"
#include "shell/ui/web/price_window.h"
#include "shell/ui/web/standard_web_windows.h"
#include "support/test_http_server.h"
#include "support/ui/window_grab.h"
#include "ui/player_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWebEngineView>

#include <cstdio>

using namespace vtl;

namespace {

// Taken once the pages have loaded and are painted.
bool grabTo(QWidget& window, const QString& file) { return test::GrabWindowTo(window, file, 600); }

// The host's price page: the posted cover beside the price table.
QByteArray pricePage(const QByteArray& cover) {
  // The cover goes into the page as a base64 JPEG data URL, so the page shows the picture without
  // asking the server for it again.
  return "<html><head><meta charset='utf-8'><title>相册价格</title><style>"
         "body{font-family:sans-serif;margin:24px;color:#333}img{float:left;margin:0 24px 12px 0;"
         "border:1px solid #ccc}table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:6px 14px}"
         "</style></head><body><h2>上传相册</h2><img src='data:image/jpeg;base64," +
         cover.toBase64() +
         "'><table><tr><th>规格</th><td>横版 8 寸</td></tr><tr><th>页数</th><td>6 页</td></tr>"
         "<tr><th>价格</th><td>¥ 98.00</td></tr></table><p style='clear:both'>"
         "<button>放入购物车</button></p></body></html>";
}

// Builds the cart page the same way, with the same inlined cover in its one row.
QByteArray cartPage(const QByteArray& cover) {
  return "<html><head><meta charset='utf-8'><title>购物车</title><style>"
         "body{font-family:sans-serif;margin:24px;color:#333}table{border-collapse:collapse;width:100%}"
         "td,th{border-bottom:1px solid #ddd;padding:8px;text-align:left}</style></head><body>"
         "<h2>我的购物车</h2><table><tr><th>封面</th><th>相册</th><th>页数</th><th>价格</th><th></th></tr>"
         "<tr><td><img src='data:image/jpeg;base64," +
         cover.toBase64() +
         "'></td><td>上传相册</td><td>6</td><td>¥ 98.00</td><td><button>删除</button></td></tr></table>"
         "<p><button>提交订单</button></p></body></html>";
}

}  // namespace

// Takes four shots in turn, each in its own block, so each window is destroyed before the next one
// opens.
int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  shell::ui::UseLinkedWebWindows();
  // mid(1) drops the program's own name, which leaves OUT_FOLDER and SUFFIX as the first two
  // entries.
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_upload_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  // A SUFFIX of "dark" gives "-dark.png", so the first shot is written to
  // OUT_FOLDER/preview-upload-dark.png.
  const QString suffix = QLatin1Char('-') + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);

  // The application folder lives in a temporary folder that is removed when main returns, so a run
  // leaves files only in OUT_FOLDER.
  QTemporaryDir appFolder;
  platform::setAppFolder(appFolder.path());
  platform::ensureAppFolderLayout();
  // The scripted prompter stands in for message boxes, so no dialog can block the run; it is unset
  // before it goes out of scope.
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  // The preview loads its pages from Book.html in the application folder's Data/flash, so the file
  // must be copied there first.
  test::CopyPlayerFace(QStringLiteral("Book.html"), appFolder.path() + QStringLiteral("/Data/flash"),
                       QStringLiteral("Book.html"));
  const auto album = test::NewCheckedAlbumFixture();
  // true writes the filled album; an empty path means nothing was written, and the run stops with
  // 1.
  if (test::WriteCheckedAlbum(*album, true).isEmpty()) {
    std::fprintf(stderr, "vtl_upload_screenshots: the album could not be written\n");
    return 1;
  }
  // Renders the cover thumbnail into memory as a JPEG at quality 95; the inner block ends the
  // buffer before the bytes are used.
  QByteArray cover;
  {
    QBuffer buffer(&cover);
    buffer.open(QIODevice::WriteOnly);
    editor::RenderAlbumCover(album->session, editor::kCoverThumbnail, false).save(&buffer, "JPEG", 95);
  }

  test::TestHttpServer server;
  shell::ProgramSettings settings(appFolder.path() + QStringLiteral("/desktop.ini"));
  // Every service URL built from these settings now points at the local test server.
  settings.setServiceHost(server.root());
  const QByteArray priceTarget = shell::AlbumPricePath(0, 3).toLatin1();
  // The price page is registered under the same path that the price window is given, so the server
  // count at that path shows the window's request arrived.
  server.setPage(priceTarget, pricePage(cover));
  server.setPage(shell::kAddToCartPath, cartPage(cover));

  // Collects every grab's result; a failed grab does not stop the later shots, but it makes the
  // exit code 1.
  bool ok = true;
  {
    jobs::ui::PageflipPreviewWindow preview(album->session);
    preview.setUploadOffered(true);
    preview.show();
    // Waits up to 30 seconds until the preview has written its data and hides its status.
    QTest::qWaitFor([&] { return !preview.isBusy() && !preview.isStatusShown(); }, 30000);
    test::WaitForPlayerPages(preview.view());
    QTest::qWait(1500);  // the pictures drawn
    // Focuses the upload button so the shot shows it as the selected control.
    preview.uploadButton()->setFocus();
    ok &= grabTo(preview, out + QStringLiteral("/preview-upload") + suffix);
  }
  {
    album::AlbumRecord product;
    shell::ui::AlbumNameDialog dialog(product);
    // Makes the price link do nothing, so the dialog stays alone on screen.
    dialog.setPriceOpener([](QWidget*, const album::AlbumRecord&, int) {});
    dialog.nameBox()->setText(QStringLiteral("我们的夏天"));
    dialog.pageBox()->setValue(20);
    dialog.show();
    ok &= grabTo(dialog, out + QStringLiteral("/album-name-price") + suffix);
  }
  {
    shell::ui::PriceWindow window({shell::ServicePageUrl(settings, QString::fromLatin1(priceTarget)),
                                   [cover] { return cover; }});
    window.show();
    // Exactly one request at the price path, with the window no longer busy, means the posted page
    // has come back.
    QTest::qWaitFor([&] { return server.count(priceTarget) == 1 && !window.isBusy(); }, 20000);
    ok &= grabTo(window, out + QStringLiteral("/price") + suffix);
  }
  {
    // The QPointer turns null if the cart dialog is destroyed, so the checks below never touch a
    // deleted window.
    QPointer<QDialog> cart;
    shell::ui::PostedPage page{shell::ServicePageUrl(settings, QString::fromLatin1(shell::kAddToCartPath)),
                               QByteArray("ALBM"), {}};
    shell::ui::StandardWebWindows().showPostedPage(settings, page, nullptr, {}, cart);
    QTest::qWaitFor([&] { return server.count(shell::kAddToCartPath) == 1; }, 20000);
    // The title comes from the page's own title, so its prefix shows the cart page has loaded.
    QTest::qWaitFor([&] { return cart && cart->windowTitle().startsWith(QStringLiteral("购物车")); }, 20000);
    if (cart) {
      ok &= grabTo(*cart, out + QStringLiteral("/cart") + suffix);
      cart->close();
    }
  }
  // Unset before the prompter it points to is destroyed at the end of main.
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
