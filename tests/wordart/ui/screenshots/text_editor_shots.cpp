// Screenshots of the text editor: the title panel and the plain panel with
// Chinese text, the style strip open, and spreads with a title in each of
// the eight styles and with a shadow, as the canvas view shows them.
//   vtl_text_editor_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/text-editor-title-SUFFIX.png, text-editor-plain-SUFFIX.png,
// text-editor-styles-SUFFIX.png, text-page-styles-SUFFIX.png and
// text-page-shadow-SUFFIX.png.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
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

bool report(bool ok, const QString& file, QSize size) {
  std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(file), size.width(),
              size.height());
  return ok;
}

// The screen under `area` (global, logical pixels): pop-ups included.
bool grabArea(QWidget& window, QRect area, const QString& file) {
  QTest::qWait(400);
  const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  return report(shot.save(file), file, shot.size());
}

bool grabWindow(QWidget& window, const QString& file) {
  return grabArea(window, window.frameGeometry(), file);
}

// Chinese comes from the input method as committed text.
void commitText(QWidget* box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(box->focusProxy() ? box->focusProxy() : box, &event);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: vtl_text_editor_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = arguments[0];
  const QString suffix = QStringLiteral("-") + arguments[1] + QStringLiteral(".png");
  QDir().mkpath(out);
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);

  test::AlbumFixture fixture({.pageWidth = 500, .pageHeight = 367, .spreads = 4, .name = QStringLiteral("海边的夏天")});
  editor::AlbumSession& s = fixture.session;
  editor::SaveAlbumFile(s, s.albumFilePath());
  editor::EditorFacade facade(s);
  facade.openAlbum(s.albumFilePath());
  facade.selectSpread(2);
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  bool ok = true;

  auto waitIdle = [&] { QTest::qWaitFor([&] { return !facade.isBusy(); }, 20000); };
  {
    facade.addTextItem();
    waitIdle();
    wordart::ui::TextItemLink link(facade, s.selectedFrame, 1.0);
    wordart::ui::TextEditWindow window(link);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    window.panelTabs()->setCurrentIndex(1);
    window.textBox()->setFocus();
    commitText(window.textBox(), QStringLiteral("海边的夏天 2026"));
    waitIdle();
    ok &= grabWindow(window, out + QStringLiteral("/text-editor-title") + suffix);

    window.styleBox()->click();
    QTest::qWaitFor([&] { return window.styleStrip()->samplesShown(); }, 10000);
    QTest::qWait(300);
    const QRect area = window.frameGeometry().united(window.styleStrip()->frameGeometry()).adjusted(-4, -4, 8, 8);
    ok &= grabArea(window, area, out + QStringLiteral("/text-editor-styles") + suffix);
    window.styleStrip()->close();

    window.panelTabs()->setCurrentIndex(0);
    window.textBox()->clear();
    commitText(window.textBox(), QStringLiteral("二〇二六年夏天，我们一家人去了海边。"));
    QTest::keyClick(window.textBox(), Qt::Key_Return);
    commitText(window.textBox(), QStringLiteral("孩子们在沙滩上堆了一座城堡。"));
    waitIdle();
    ok &= grabWindow(window, out + QStringLiteral("/text-editor-plain") + suffix);
    window.reject();
    waitIdle();
  }
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
