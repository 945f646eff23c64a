// Takes screenshots of the preview window and of the e-album player, as a user
// sees them: run under a virtual X server by scripts/screenshots.
//   vtl_screenshots OUT_FOLDER SUFFIX [ALBUM.alb]
// Writes OUT_FOLDER/preview-busy-SUFFIX.png, preview-SUFFIX.png,
// viewer-SUFFIX.png, product-SUFFIX.png (the product window on a small
// catalogue in a temporary application folder), main-start-SUFFIX.png and
// main-album-SUFFIX.png (the main window on that catalogue, then with the
// album open). Without an album file it
// draws a small colourful one.
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "canvas/layered_image.h"
#include "editor/album_open.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "jobs/ui/web/player_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/web_engine_process.h"
#include "shell/ui/app_style.h"
#include "shell/ui/web/product_window.h"
#include "shell/ui/start_page.h"
#include "shell/ui/main_window.h"
#include "editor/ui/canvas_view.h"
#include "editor/ui/template_browser.h"
#include "shell/program_settings.h"
#include "editor/album_save.h"
#include "support/album_fixture.h"
#include "support/ui/window_grab.h"
#include "ui/player_fixture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

using namespace vtl;

namespace {

// Draws a two-page spread picture. Each half gets its own diagonal gradient, a white inset border
// and a centred label. The hue moves 70 degrees per index and 35 more on the right half. Index 0
// is labelled with the fixed cover text; any other index gets the page numbers 2·index−1 and
// 2·index. For example, index 2 gives a left half starting at hue 140 labelled "3" and a right
// half starting at hue 175 labelled "4".
QImage spreadPicture(int index, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int side = 0; side < 2; ++side) {
    const QRect page(side * size.width() / 2, 0, size.width() / 2, size.height());
    QLinearGradient gradient(page.topLeft(), page.bottomRight());
    // The modulo keeps the hue inside the 0–359 range that QColor::fromHsv takes; index 5 on the
    // right half gives 385 % 360 = 25.
    gradient.setColorAt(0, QColor::fromHsv((index * 70 + side * 35) % 360, 90, 250));
    gradient.setColorAt(1, QColor::fromHsv((index * 70 + side * 35 + 40) % 360, 170, 200));
    painter.fillRect(page, gradient);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawRect(page.adjusted(30, 30, -30, -30));
    QFont font = painter.font();
    // The label height is a sixth of the picture height, so a 367-pixel spread gets 61-pixel text.
    font.setPixelSize(size.height() / 6);
    painter.setFont(font);
    painter.drawText(page, Qt::AlignCenter, index == 0 ? QStringLiteral("封面") : QString::number(2 * index - 1 + side));
  }
  return image;
}

// Taken once the pictures are decoded and the page drawn.
bool grabTo(QWidget& window, const QString& file) { return test::GrabWindowTo(window, file, 1500); }

}  // namespace

int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  // mid(1) drops the program name, so arguments[0] is OUT_FOLDER and arguments[1] is SUFFIX.
  const QStringList arguments = app.arguments().mid(1);
  // Bad usage ends with 2, apart from the 1 returned when an album cannot be read or any picture
  // fails.
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_screenshots OUT_FOLDER SUFFIX [ALBUM.alb]\n");
    return 2;
  }
  const QString out = arguments[0];
  const QString suffix = arguments[1];
  // The mkpath result is not checked; an unusable folder shows up later, when the saves fail and
  // clear ok.
  QDir().mkpath(out);

  // The fixture owns the generated album and stays null when an album file is given; session then
  // keeps pointing at opened.
  std::unique_ptr<test::AlbumFixture> fixture;
  editor::AlbumSession opened;
  editor::AlbumSession* session = &opened;
  if (arguments.size() > 2) {
    if (!editor::ReadAlbum(opened, arguments[2], nullptr)) {
      std::fprintf(stderr, "vtl_screenshots: cannot open %s\n", qPrintable(arguments[2]));
      return 1;
    }
  } else {
    // The generated album has six spreads of two 500 x 367 pages.
    fixture = std::make_unique<test::AlbumFixture>(
        test::AlbumOptions{.pageWidth = 500, .pageHeight = 367, .spreads = 6,
                           .name = QStringLiteral("示例相册")});
    session = &fixture->session;
    // Each page file gets its spread picture as JPEG. It also gets the layer stream of an empty
    // 1000 x 367 layered image, matching the two 500-wide pages.
    for (int i = 0; i < 6; ++i) {
      canvas::LayeredImage blank;
      blank.newBlankImage(1000, 367);
      album::WritePageFile(session->pageFilePath(i), test::JpegBytes(spreadPicture(i, {1000, 367})),
                           canvas::encodeLayerStream(blank, 90));
    }
  }

  // The album the main window opens: its file written, photos in its pool.
  const QString albumFile = session->albumFilePath();
  // Only the generated album gets eight 800 x 600 photos and a freshly saved album file; a given
  // album file is opened as it stands.
  if (fixture) {
    for (int i = 0; i < 8; ++i)
      fixture->writeGradientPhoto(QStringLiteral("photo%1.jpg").arg(i + 1), {800, 600});
    editor::SaveAlbumFile(*session, albumFile);
  }

  bool ok = true;
  {
    // Each window lives in its own block, so it is destroyed before the next one is built.
    jobs::ui::PageflipPreviewWindow window(*session);
    // The spy exists before show(), so a playerLoaded emitted early is still caught.
    QSignalSpy loaded(&window, &jobs::ui::PageflipPreviewWindow::playerLoaded);
    window.show();
    // Grabbed straight after show(), before the player has loaded, to capture the busy state.
    ok &= window.grab().save(out + QStringLiteral("/preview-busy-") + suffix + QStringLiteral(".png"));
    // A timeout stops the check before first() is read. Otherwise the first argument of the first
    // emission must be true.
    if (!loaded.wait(60000) || !loaded.first().first().toBool()) {
      std::fprintf(stderr, "vtl_screenshots: the preview did not load: %s\n",
                   qPrintable(window.statusText()));
      ok = false;
    }
    // Even after a failed load, the page wait and the grab still run, so a picture of the failure
    // is written.
    test::WaitForPlayerPages(window.view());
    ok &= grabTo(window, out + QStringLiteral("/preview-") + suffix + QStringLiteral(".png"));
  }

  {
    // The temporary folder and the e-album inside it are removed when the block ends.
    QTemporaryDir folder;
    const QString album = folder.path() + QStringLiteral("/eAlbum");
    QList<QImage> pages;
    // Eight single pages are cut from spreads 1 to 4: i/2+1 picks the spread and i%2·500 the half.
    // For i = 5 this is the right half of spread 3, labelled "6".
    for (int i = 0; i < 8; ++i) {
      const QImage spread = spreadPicture(i / 2 + 1, {1000, 367});
      pages << spread.copy(i % 2 * 500, 0, 500, 367);
    }
    ok &= test::CopyPlayerFace(QStringLiteral("Book.html"), album, QStringLiteral("index.html"));
    ok &= test::WriteBookData(album, QStringLiteral("Photo"), pages);
    jobs::ui::PlayerWindow window(false);
    window.setWindowTitle(QStringLiteral("示例相册"));
    // The window is 1024 x 768 unless 90% of the available screen is smaller. An available 1280 x
    // 720 gives 1152 x 648, bounded to 1024 x 648.
    window.resize(QSize(1024, 768).boundedTo(window.screen()->availableSize() * 9 / 10));
    window.show();
    window.play(QUrl::fromLocalFile(album + QStringLiteral("/index.html")));
    test::WaitForPlayerPages(window.view());
    ok &= grabTo(window, out + QStringLiteral("/viewer-") + suffix + QStringLiteral(".png"));
  }
  {
    // The product window, as the program styles it, on a catalogue of its own.
    shell::ui::ApplyAppStyle(app);
    platform::setUserInterfaceThread(QThread::currentThreadId());
    QTemporaryDir folder;
    // The catalogue, the product window and the main window below all use this temporary
    // application folder. Its layout is made before any file is written under Data.
    platform::setAppFolder(folder.path());
    platform::ensureAppFolderLayout();
    // The prompter stays installed only until setPrompter(nullptr) at the end of the block, before
    // prompter itself goes out of scope.
    platform::ScriptedPrompter prompter;
    platform::setPrompter(&prompter);
    ok &= test::CopyPlayerFace(QStringLiteral("Flip.html"), folder.path() + QStringLiteral("/Data/flash"),
                               QStringLiteral("Flip.html"));
    // Both templates share this page size; their frame rectangles lie inside it.
    const QSize page(681, 500);
    ok &= test::WriteTestTemplate(folder.path() + QStringLiteral("/Data/template/one.tpt"), page,
                                  {QRect(60, 60, 560, 380)});
    ok &= test::WriteTestTemplate(folder.path() + QStringLiteral("/Data/template/two.tpt"), page,
                                  {QRect(30, 80, 300, 300), QRect(350, 80, 300, 300)});
    const QStringList names{QStringLiteral("经典横册"), QStringLiteral("旅行纪念横册"),
                            QStringLiteral("宝宝成长记录横册")};
    // Three products get page counts 3, 4 and 5 and files 100.abm to 102.abm. thumb.jpg is
    // rewritten each time, before it is packed into that product's file.
    for (int i = 0; i < names.size(); ++i) {
      const QString thumb = folder.path() + QStringLiteral("/thumb.jpg");
      ok &= test::WriteJpeg(thumb, spreadPicture(i + 1, {320, 118}));
      album::AlbumRecord product;
      product.Name = names[i];
      product.Size = 0;
      product.PageCount = 3 + i;
      product.Pages.resize(product.PageCount);
      // Every spread uses template "two" on the left and "one" on the right.
      for (album::SpreadEntry& spread : product.Pages) {
        spread.TemplateLeft = QStringLiteral("two");
        spread.TemplateRight = QStringLiteral("one");
      }
      ok &= album::SaveAlbumFileFromParts(
          folder.path() + QStringLiteral("/Data/Album/%1.abm").arg(100 + i), thumb,
          album::BuildAlbumInfoXml(product));
    }
    shell::ui::ProductWindow window(0);
    // Both spies are attached before show(), as for the preview window.
    QSignalSpy listed(&window, &shell::ui::ProductWindow::listed);
    QSignalSpy loaded(&window, &shell::ui::ProductWindow::playerLoaded);
    window.show();
    // Selecting the first listed product is what the playerLoaded wait below follows. An empty
    // list or a 10-second timeout clears ok.
    if (listed.wait(10000) && window.list()->count() > 0) {
      window.list()->setCurrentRow(0);
      // A player that never loads does not clear ok; the grab below still runs.
      if (loaded.wait(60000)) test::WaitForPlayerPages(window.view());
    } else {
      std::fprintf(stderr, "vtl_screenshots: the product list stayed empty\n");
      ok = false;
    }
    ok &= grabTo(window, out + QStringLiteral("/product-") + suffix + QStringLiteral(".png"));
    window.setPanel(shell::kServicePanel);
    // The host is asked first: its page, or ours when nobody answers.
    QTest::qWaitFor([&] { return !window.isProbingHost(); }, 20000);
    // The qWaitFor result above is not folded into ok, so this grab is taken even if probing has
    // not ended.
    ok &= grabTo(window, out + QStringLiteral("/product-service-") + suffix + QStringLiteral(".png"));
    window.close();

    // The main window on the same catalogue: its start page, then an album.
    shell::ProgramSettings settings(folder.path() + QStringLiteral("/desktop.ini"));
    // The settings live in the same temporary folder, so the main window reads and writes nothing
    // outside it.
    shell::ui::MainWindow main(settings);
    main.resize(QSize(1280, 860).boundedTo(main.screen()->availableSize() * 9 / 10));
    main.show();
    // qWaitFor returns false on timeout, which clears ok.
    ok &= QTest::qWaitFor([&] { return !main.startPage()->isListing(); }, 10000);
    // Row 1 is the second product. QList::value returns an empty string if fewer than two product
    // files were listed.
    main.startPage()->list()->setCurrentRow(1);
    main.templatePanel()->showProduct(main.startPage()->productFiles().value(1));
    // The template previews come from the listing's worker.
    ok &= QTest::qWaitFor([&] { return !main.templatePanel()->isListing(); }, 10000);
    ok &= grabTo(main, out + QStringLiteral("/main-start-") + suffix + QStringLiteral(".png"));
    // Opens the album file written above, or the one given on the command line.
    main.openAlbumFile(albumFile);
    // The album counts as open once it has a name, the facade is idle and the canvas shows the
    // current picture; 30 seconds are allowed.
    ok &= QTest::qWaitFor([&] {
      return !main.currentAlbumName().isEmpty() && !main.facade().isBusy() &&
             main.canvasView()->isPictureCurrent();
    }, 30000);
    ok &= !main.currentAlbumName().isEmpty();
    ok &= grabTo(main, out + QStringLiteral("/main-album-") + suffix + QStringLiteral(".png"));
    // Set before main is destroyed at the end of the block.
    main.setQuietExit(true);
    platform::setPrompter(nullptr);
  }
  return ok ? 0 : 1;
}
