// Screenshots of the template browser (the album's templates with one
// selected, and a product's template set), the tool panel and the album
// check window, on a small landscape album made from the application
// folder's own templates, with photos on its spreads.
//   vtl_tools_screenshots OUT_FOLDER SUFFIX     (VTL_APP_FOLDER: the built application folder)
// Writes OUT_FOLDER/template-browser-SUFFIX.png, template-drag-SUFFIX.png, template-set-SUFFIX.png,
// tool-panel-SUFFIX.png and album-check-SUFFIX.png.
#include "editor/album_save.h"
#include "editor/apply_template.h"
#include "editor/drag_formats.h"
#include "editor/editor_facade.h"
#include "editor/page_file.h"
#include "editor/photo_pool.h"
#include "editor/template_set.h"
#include "editor/tool_panel.h"
#include "editor/ui/album_check_window.h"
#include "editor/ui/template_browser.h"
#include "editor/ui/tool_panel_view.h"
#include "jobs/job_workers.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>

using namespace vtl;

namespace {

QString templateOf(const QString& id) { return editor::TemplatePathOfId(id); }

// Stands for the canvas view: the open spread's preview, taking templates.
class DropPage : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!editor::DraggedTemplate(event->mimeData()).isEmpty()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override { event->acceptProposedAction(); }
};

// A template picked up from the browser and held over the page: the screen
// is taken while the drag runs (QDrag::exec turns its own event loop), then
// Esc ends the drag.
bool grabDrag(QWidget& window, QListWidget* list, QWidget* target, const QString& file) {
  QTest::qWait(300);
  bool ok = false;
  const QPoint from = list->visualItemRect(list->item(0)).center();
  QTimer::singleShot(200, [&] {
    QCursor::setPos(target->mapToGlobal(target->rect().center()));
    QTimer::singleShot(400, [&] {
      QCursor::setPos(target->mapToGlobal(target->rect().center() + QPoint(12, 8)));
      QTimer::singleShot(400, [&] {
        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        ok = shot.save(file);
        std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(file), shot.width(),
                    shot.height());
        QTest::keyClick(list, Qt::Key_Escape);
      });
    });
  });
  QCursor::setPos(list->viewport()->mapToGlobal(from));
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(list->viewport(), from + QPoint(40, 10));
  QTest::mouseMove(list->viewport(), from + QPoint(80, 20));
  QTest::qWaitFor([&] { return ok; }, 3000);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from);
  return ok;
}

// A photo with a sky, a sea and a sun, in its own colours.
QImage samplePhoto(int i) {
  QImage image(800, 600, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 360);
  sky.setColorAt(0, QColor::fromHsv((200 + i * 37) % 360, 120, 240));
  sky.setColorAt(1, QColor::fromHsv((30 + i * 37) % 360, 60, 250));
  p.fillRect(0, 0, 800, 360, sky);
  p.fillRect(0, 360, 800, 240, QColor::fromHsv((190 + i * 23) % 360, 150, 150));
  p.setBrush(QColor(255, 220, 120));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(200 + i * 70 % 400, 180), 60, 60);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_tools_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  const QString suffix = QStringLiteral("-") + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);
  if (templateOf(QStringLiteral("L3-hero")).isEmpty() || !QFile::exists(templateOf(QStringLiteral("L3-hero")))) {
    std::fprintf(stderr, "vtl_tools_screenshots: no bundled templates under %s\n",
                 qPrintable(platform::appFolder()));
    return 1;
  }
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);

  // A landscape album (size class 0) of five spreads: the cover and three
  // inner spreads filled, the last one with its frames still empty.
  test::AlbumFixture fixture({.pageWidth = 500, .pageHeight = 367, .spreads = 5, .name = QStringLiteral("海边的夏天")});
  editor::AlbumSession& s = fixture.session;
  s.record.Size = 0;
  for (int i = 0; i < 14; ++i) {
    editor::PoolPhoto photo;
    photo.caption = QStringLiteral("海边%1.jpg").arg(i + 1);
    photo.path = fixture.photoPath(photo.caption);
    test::WriteJpeg(photo.path, samplePhoto(i));
    editor::AddPhotoToPool(s, photo);
  }
  const QStringList layouts[] = {{"LC-back", "LC-front-title"}, {"", "L1-mat"}, {"L3-hero", "L2-stack"},
                                 {"L1-caption", "L4-grid"}, {"L2-big-small", "L5-mosaic"}};
  for (int k = 0; k < 5; ++k) {
    s.currentSpread = k;
    editor::SetBlankSpread(s);
    for (int side = 0; side < 2; ++side) {
      if (!layouts[k][side].isEmpty()) editor::ApplyTemplate(s, templateOf(layouts[k][side]), side, false);
    }
    if (k < 4) editor::FillEmptyFrames(s);
    editor::SaveCurrentSpread(s);
  }
  s.currentSpread = 2;
  editor::SaveAlbumFile(s, s.albumFilePath());

  editor::EditorFacade facade(s);
  facade.openAlbum(s.albumFilePath());
  facade.selectSpread(2);
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  jobs::PhotoSelection selection;
  jobs::JobRunner runner(s, jobs::StandardJobWorkers(selection));
  bool ok = true;

  {
    editor::ui::TemplateBrowser browser(facade);
    browser.resize(430, 640);
    browser.show();
    QTest::qWaitFor([&] { return !browser.isListing(); }, 20000);
    browser.setFrameFilter(3);
    QTest::qWaitFor([&] { return !browser.isListing(); }, 20000);
    if (browser.list()->count() > 1) browser.list()->setCurrentRow(1);
    browser.list()->setFocus();
    ok &= test::GrabWindowTo(browser, out + QStringLiteral("/template-browser") + suffix);
  }
  {
    // The browser beside the open spread, a template dragged onto its page.
    QWidget window;
    auto* page = new DropPage(&window);
    page->setAcceptDrops(true);
    page->setAlignment(Qt::AlignCenter);
    QImage spread = QImage::fromData(s.strip[2].preview);
    const qreal ratio = window.devicePixelRatioF();
    QPixmap shown = QPixmap::fromImage(spread.scaledToWidth(qRound(560 * ratio), Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    page->setPixmap(shown);
    auto* browser = new editor::ui::TemplateBrowser(facade, &window);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(page, 1);
    layout->addWidget(browser);
    browser->setFixedWidth(330);
    window.resize(960, 560);
    window.show();
    QTest::qWaitFor([&] { return !browser->isListing(); }, 20000);
    browser->setFrameFilter(4);
    QTest::qWaitFor([&] { return !browser->isListing(); }, 20000);
    ok &= grabDrag(window, browser->list(), page, out + QStringLiteral("/template-drag") + suffix);
  }
  {
    editor::ui::TemplateBrowser browser(facade);
    browser.resize(430, 640);
    browser.show();

    const QString product = platform::appPath(QStringLiteral("Data\\Album\\1001.abm"));
    browser.showProduct(product);
    QTest::qWaitFor([&] { return !browser.isListing(); }, 20000);
    ok &= test::GrabWindowTo(browser, out + QStringLiteral("/template-set") + suffix);
  }
  {
    editor::ui::ToolPanelView panel(facade, runner);
    // As wide as the main window makes its dock: the panel's own width.
    panel.resize(panel.sizeHint().width(), 760);
    panel.show();
    ok &= test::GrabWindowTo(panel, out + QStringLiteral("/tool-panel") + suffix);
  }
  {
    // One photo went missing from the image folder.
    QFile::remove(fixture.photoPath(QStringLiteral("海边1.jpg")));
    editor::ui::AlbumCheckWindow window(facade);
    window.show();
    window.check();
    QTest::qWaitFor([&] { return !window.isChecking() && !facade.isBusy(); }, 20000);
    ok &= test::GrabWindowTo(window, out + QStringLiteral("/album-check") + suffix);
  }
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
