// Screenshots of the text editor: the title panel and the plain panel with
// Chinese text, the style strip open, a plain text opened again, and
// spreads with a title in each of
// the eight styles and with a shadow, as the canvas view shows them.
//   vtl_text_editor_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/text-editor-title-SUFFIX.png, text-editor-plain-SUFFIX.png,
// text-editor-styles-SUFFIX.png, text-editor-reopened-SUFFIX.png,
// text-page-styles-SUFFIX.png and
// text-page-shadow-SUFFIX.png.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/ui/canvas_view.h"
#include "wordart/text_item.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
#include "wordart/ui/style_samples.h"
#include "wordart/ui/style_strip.h"
#include "wordart/ui/text_edit_window.h"
#include "wordart/ui/text_item_link.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTabBar>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>

#include <cstdio>

using namespace vtl;

namespace {

// Prints one line for each shot and passes `ok` back unchanged, so callers can fold it into their
// overall result with `&=`.
bool report(bool ok, const QString& file, QSize size) {
  std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(file), size.width(),
              size.height());
  return ok;
}

// The screen under `area` (global, logical pixels): pop-ups included.
bool grabArea(QWidget& window, QRect area, const QString& file) {
  // The 400 ms pause lets the last repaint and any pop-up reach the screen. Window id 0 grabs from
  // the whole screen rather than from this widget, so a strip or menu above the window is captured
  // too.
  QTest::qWait(400);
  const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  return report(shot.save(file), file, shot.size());
}

bool grabWindow(QWidget& window, const QString& file) {
  // frameGeometry includes the title bar and borders, so the shot shows the window as it sits on
  // the desktop.
  return grabArea(window, window.frameGeometry(), file);
}

// Chinese comes from the input method as committed text.
void commitText(QWidget* box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  // The input method event goes to the focus proxy when there is one, because that widget takes
  // the text; otherwise it goes to the box itself.
  QApplication::sendEvent(box->focusProxy() ? box->focusProxy() : box, &event);
}

// A title of `style` as the editor commits it.
wordart::TextItemSettings title(const QString& text, int style) {
  // Sets word art on with a fixed CJK family, size 20, bold, blue text and a white outline of
  // width 1. Only the text and the style vary between calls.
  wordart::TextItemSettings settings;
  settings.wordArt = true;
  settings.fontFamily = QStringLiteral("Noto Sans CJK SC");
  settings.fontSize = 20;
  settings.bold = true;
  settings.style = style;
  settings.textColour = wordart::WindowsColour(30, 90, 160);
  settings.outlineColour = wordart::WindowsColour(255, 255, 255);
  settings.outlineWidth = 1;
  // The rich text is built last from the settings filled in above, so it carries the same font,
  // size and colours.
  settings.rtf = wordart::PlainTextRtf(text, settings);
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const QStringList arguments = app.arguments().mid(1);
  // Fewer than two arguments prints the usage and exits with 2. That keeps it apart from 1, which
  // means at least one shot could not be written.
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_text_editor_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  // With SUFFIX "linux", `suffix` is "-linux.png" and the first file is
  // OUT_FOLDER/text-editor-title-linux.png.
  const QString suffix = QStringLiteral("-") + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);
  // A scripted prompter stands in for any prompt during the run, so nothing waits on a real
  // answer. It is unset before `main` returns and destroys it.
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);

  // Pages of 21 x 17 cm at 300 dpi, shown at a quarter of their print size.
  test::AlbumFixture fixture({.pageWidth = 620, .pageHeight = 500, .res = 300, .displayScale = 4.0, .spreads = 4,
                              .name = QStringLiteral("海边的夏天")});
  editor::AlbumSession& s = fixture.session;
  // The album is saved to its file first, then opened from that file through the facade that the
  // windows below work with.
  editor::SaveAlbumFile(s, s.albumFilePath());
  editor::EditorFacade facade(s);
  facade.openAlbum(s.albumFilePath());
  facade.selectSpread(2);
  // In the background mode the facade's work finishes asynchronously, so each step below waits
  // until the facade is no longer busy before it reads results or takes a shot.
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  bool ok = true;

  // Waits up to 20 s for the facade to go idle. A timeout is not checked here; it shows up later
  // as a wrong or failed shot.
  auto waitIdle = [&] { QTest::qWaitFor([&] { return !facade.isBusy(); }, 20000); };
  {
    facade.addTextItem();
    waitIdle();
    // The link is bound to the selected frame, which is the text item `addTextItem` has just made
    // on spread 2.
    wordart::ui::TextItemLink link(facade, s.selectedFrame, 1.0);
    wordart::ui::TextEditWindow window(link);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    // Index 1 is the title panel, which shows the word art controls.
    window.panelTabs()->setCurrentIndex(1);
    window.textBox()->setFocus();
    commitText(window.textBox(), QStringLiteral("海边的夏天 2026"));
    waitIdle();
    ok &= grabWindow(window, out + QStringLiteral("/text-editor-title") + suffix);

    // Clicking the style box opens the strip. The shot waits until its samples are rendered, plus
    // 300 ms for painting.
    window.styleBox()->click();
    QTest::qWaitFor([&] { return window.styleStrip()->samplesShown(); }, 10000);
    QTest::qWait(300);
    // The united rectangle of window and strip is grown by 4 px on the left and top and 8 px on
    // the right and bottom, so the edges and the strip's frame are not cut off.
    const QRect area = window.frameGeometry().united(window.styleStrip()->frameGeometry()).adjusted(-4, -4, 8, 8);
    ok &= grabArea(window, area, out + QStringLiteral("/text-editor-styles") + suffix);
    // The strip is closed before switching panels so it does not cover the next shot.
    window.styleStrip()->close();

    window.panelTabs()->setCurrentIndex(0);
    // The title text is cleared so the plain panel shows only the two lines typed below.
    window.textBox()->clear();
    commitText(window.textBox(), QStringLiteral("二〇二六年夏天，我们一家人去了海边。"));
    // A plain Return in the box starts a new line. Ctrl+Return would commit and close the window.
    QTest::keyClick(window.textBox(), Qt::Key_Return);
    commitText(window.textBox(), QStringLiteral("孩子们在沙滩上堆了一座城堡。"));
    waitIdle();
    ok &= grabWindow(window, out + QStringLiteral("/text-editor-plain") + suffix);
    // Rejecting drops the preview. This item was new and never committed, so, as the commit tests
    // check, it is removed from the spread again.
    window.reject();
    waitIdle();
  }
  // Spreads with titles, as the page editor shows them.
  editor::ui::CanvasView view(facade);
  view.setWindowTitle(QStringLiteral("页面编辑"));
  view.resize(QSize(1240, 560));
  view.show();
  QTest::qWaitForWindowExposed(&view);
  const auto settled = [&] {
    // Also waits for the view's picture to match the current state, so a shot never shows a page
    // that is half rendered. It returns whether both conditions held within 20 s.
    return QTest::qWaitFor([&] { return !facade.isBusy() && view.isPictureCurrent(); }, 20000);
  };
  // Adds a title on `side` and moves it so that its top-left corner is at `at`.
  const auto addTitle = [&](int side, const wordart::TextItemSettings& settings, QPoint at) {
    facade.selectSide(side);
    waitIdle();
    facade.addTextItem();
    waitIdle();
    // The frame number is read right after `addTextItem`, while the new item is the selected
    // frame.
    const int frame = s.selectedFrame;
    bool done = facade.commitTextItem(frame, settings);
    waitIdle();
    // The item's content layer gives where the commit placed it. The drag moves it by the
    // difference, at scale 1.0, so its top-left lands exactly on `at`.
    const QRect placed = s.canvas.layerRect(editor::ContentLayer(frame));
    done &= facade.dragSelectedFrame(at.x() - placed.x(), at.y() - placed.y(), 1.0);
    waitIdle();
    // Ends the drag gesture so the move is finished before the next item is added.
    facade.endGesture();
    return done;
  };
  for (int style = 0; style < wordart::ui::kStyleCount; ++style) {
    // Styles 0–3 go to side 0 and styles 4–7 to side 1. Adding 620, the page width, per side puts
    // side 1 one page to the right.
    const int side = style / 4;
    // Odd styles shift 60 px right, and each row is 104 px lower. For example, style 5 is placed
    // at (620 + 50 + 60, 45 + 104) = (730, 149).
    const QPoint at(side * 620 + 50 + (style % 2) * 60, 45 + (style % 4) * 104);
    ok &= addTitle(side, title(QStringLiteral("海边的夏天 ") + wordart::ui::StyleName(style), style), at);
  }
  facade.selectFrame(0);
  // Fits the spread to the 1240 × 560 view, then waits for the picture before grabbing it.
  view.fitToWindow();
  ok &= settled();
  ok &= grabWindow(view, out + QStringLiteral("/text-page-styles") + suffix);

  facade.selectSpread(3);
  ok &= settled();
  // Starts from a style 4 title and overrides size, colours, outline and shadow, so only those
  // values differ from the styles spread.
  wordart::TextItemSettings shadowed = title(QStringLiteral("我们的夏天"), 4);
  shadowed.fontSize = 40;
  shadowed.textColour = wordart::WindowsColour(250, 200, 60);
  shadowed.outlineColour = wordart::WindowsColour(120, 60, 0);
  shadowed.outlineWidth = 2;
  shadowed.shadowColour = wordart::WindowsColour(60, 60, 60);
  shadowed.shadowWidth = 6;
  // x = 700 is beyond the 620 px of the left page, so the title sits on the right page.
  ok &= addTitle(1, shadowed, QPoint(700, 90));
  // `wordArt` is left unset here, unlike in `title`, so this item is committed as plain text with
  // left alignment and two lines.
  wordart::TextItemSettings plain;
  plain.fontFamily = QStringLiteral("Noto Sans CJK SC");
  plain.fontSize = 14;
  plain.alignment = wordart::kTextAlignLeft;
  plain.rtf = wordart::PlainTextRtf(QStringLiteral("二〇二六年夏天，我们一家人去了海边。\n孩子们在沙滩上堆了一座城堡。"), plain);
  ok &= addTitle(0, plain, QPoint(40, 300));
  facade.selectFrame(0);
  view.fitToWindow();
  ok &= settled();
  ok &= grabWindow(view, out + QStringLiteral("/text-page-shadow") + suffix);

  {
    // A plain text committed pink, bold, 38 points and opened again: the
    // editor shows it as it was committed, the page shows the text.
    facade.selectSpread(2);
    waitIdle();
    facade.addTextItem();
    waitIdle();
    const int frame = s.selectedFrame;
    wordart::TextItemSettings pink;
    pink.fontFamily = QStringLiteral("Noto Sans CJK SC");
    pink.fontSize = 38;
    pink.bold = true;
    pink.alignment = wordart::kTextAlignCentre;
    pink.textColour = wordart::WindowsColour(255, 105, 180);
    pink.rtf = wordart::PlainTextRtf(QStringLiteral("我们的夏天"), pink);
    // The pink look is committed through the facade before any window opens. The shot then shows
    // only what the editor reads back from the stored item.
    facade.commitTextItem(frame, pink);
    waitIdle();
    wordart::ui::TextItemLink link(facade, frame, 1.0);
    wordart::ui::TextEditWindow window(link);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    waitIdle();
    ok &= grabWindow(window, out + QStringLiteral("/text-editor-reopened") + suffix);
    window.reject();
    waitIdle();
  }

  platform::setPrompter(nullptr);
  // Returns 0 only if every shot was written and every wait settled, and 1 otherwise.
  return ok ? 0 : 1;
}
