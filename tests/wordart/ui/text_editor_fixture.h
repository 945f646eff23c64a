#pragma once
// The text editor on a text item of an open album: the facade works in the
// background as in the program, every question is scripted, and the window
// is shown on the offscreen platform so that clicks and keys reach it.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frame_record.h"
#include "editor/frames.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "wordart/ui/text_edit_window.h"
#include "wordart/ui/text_item_link.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace vtl::test {

class TextEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(album.ok());
    platform::setPrompter(&prompter);
    ASSERT_TRUE(editor::SaveAlbumFile(album.session, album.session.albumFilePath()));
    facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
    ASSERT_TRUE(facade.openAlbum(album.session.albumFilePath()));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(facade.selectSpread(2));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(facade.addTextItem());
    ASSERT_TRUE(idle());
    frame = album.session.selectedFrame;
    ASSERT_GT(frame, 0);
  }
  void TearDown() override {
    closeWindow();
    idle();
    platform::setPrompter(nullptr);
  }

  // The facade's work is done and announced.
  bool idle(int ms = 10000) {
    return QTest::qWaitFor([this] { return !facade.isBusy(); }, ms);
  }

  // The previews asked for are rendered and on the page.
  bool previewed(int ms = 10000) {
    return QTest::qWaitFor([this] { return !facade.isBusy() && !(link && link->isWaiting()); }, ms);
  }

  void openWindow(int item = 0) {
    link = std::make_unique<wordart::ui::TextItemLink>(facade, item ? item : frame, 1.0);
    window = std::make_unique<wordart::ui::TextEditWindow>(*link);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    window->textBox()->setFocus();
  }
  // Esc when the window is still open; the cancel is waited for.
  void closeWindow() {
    if (window && window->isVisible()) {
      QTest::keyClick(window.get(), Qt::Key_Escape);
      QTest::qWaitFor([this] { return !window->isVisible(); }, 10000);
    }
    window.reset();
    link.reset();
  }
  // Text as an input method commits it (Chinese included).
  void type(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(window->textBox(), &event);
  }
  // The window closed after a commit (true) or a cancel (false).
  bool closedWith(int result) {
    return QTest::qWaitFor([&] { return !window->isVisible(); }, 10000) && window->result() == result && idle();
  }

  editor::FrameRecord record() const { return editor::ReadFrame(album.session.canvas, frame); }
  // The picture of the item's content layer.
  QImage itemPicture() const {
    const int layer = 3 * frame - 1;
    return album.session.canvas.isLayer(layer) ? album.session.canvas.layer(layer).picture : QImage();
  }

  AlbumFixture album{{.pageWidth = 500, .pageHeight = 400, .spreads = 4}};
  platform::ScriptedPrompter prompter;
  editor::EditorFacade facade{album.session};
  int frame = 0;
  std::unique_ptr<wordart::ui::TextItemLink> link;
  std::unique_ptr<wordart::ui::TextEditWindow> window;
};

}  // namespace vtl::test
