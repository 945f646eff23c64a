// The text editor with the page: every change previews the item on the
// page, "确定" / Ctrl+Enter writes the record, Esc puts the item back, and
// an item opened again shows what was committed.
#include "editor/text_item_edit.h"
#include "photoedit/ui/colour_picker.h"
#include "text_editor_fixture.h"
#include "wordart/rtf_reader.h"
#include "wordart/wordart_messages.h"
#include "wordart/ui/font_size_steps.h"
#include "wordart/ui/open_text_editor.h"
#include "wordart/ui/text_editor_opener.h"
#include "wordart/ui/style_strip.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace vtl::wordart::ui {
namespace {

// Builds on the shared text editor fixture. It adds access to the item's canvas layer, a colour
// count over its picture, a way to pick a style, and a full title commit that closes the window.
class TextEditCommitTest : public test::TextEditorTest {
 protected:
  // The content layer of the fixture's current `frame`. Tests that switch `frame` read the new
  // item through it.
  const canvas::Layer& content() const { return album.session.canvas.layer(editor::ContentLayer(frame)); }
  // Pixels of the item's picture that are mostly `colour` and opaque.
  int pixelsOf(QColor colour) const {
    // The picture is converted to ARGB32 so that `pixelColor` reads straight colour values. A
    // pixel counts when alpha is above 200 and each channel is within 40 of `colour`. For example,
    // (20, 10, 230, 255) counts as blue.
    const QImage picture = content().picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
            qAbs(c.blue() - colour.blue()) < 40) {
          ++count;
        }
      }
    }
    return count;
  }
  void chooseStyle(int style) {
    QTest::mouseClick(window->styleBox(), Qt::LeftButton);
    // The strip opens asynchronously, hence the wait. A failed ASSERT returns only from this
    // helper, so callers go on after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->styleStrip()->isVisible(); }, 3000));
    QTest::mouseClick(window->styleStrip()->sample(style), Qt::LeftButton);
  }
  // A title committed with `text`; the window is closed after.
  void commitTitle(const QString& text) {
    openWindow();
    window->panelTabs()->setCurrentIndex(1);
    type(text);
    // Ctrl+Return commits from the text box.
    QTest::keyClick(window->textBox(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(closedWith(QDialog::Accepted));
    // The window is reset before the link it was built from. Then the next `openWindow` starts
    // with a fresh editor on the same frame.
    window.reset();
    link.reset();
  }
};

TEST_F(TextEditCommitTest, TypingUpdatesTheItemOnThePage) {
  openWindow();
  // A new item has no picture until something is typed.
  EXPECT_TRUE(content().picture.isNull());
  type(QStringLiteral("海"));
  ASSERT_TRUE(previewed());
  ASSERT_FALSE(content().picture.isNull());
  const QImage oneCharacter = content().picture;
  EXPECT_GT(content().width, 0);
  // Characters typed one after the other, faster than the page renders:
  // the page ends with the last of them.
  for (const QString& c : {QStringLiteral("边"), QStringLiteral("的"), QStringLiteral("夏"), QStringLiteral("天")})
    type(c);
  ASSERT_TRUE(previewed());
  EXPECT_NE(content().picture, oneCharacter);
  // The same values rendered directly at scale 1.0 must match the page pixel for pixel. This shows
  // the page holds the last keystroke and not an earlier rendering.
  const RenderedTextItem expected = RenderTextItem(window->values(), 1.0);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(content().picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            expected.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  // A preview is not a commit: the record still has no text.
  EXPECT_EQ(record().number(4), 0);

  // With "预览" off the page stays as it is.
  const QImage shown = content().picture;
  // The click switches "预览" off. From then on, typing must leave the layer's image untouched.
  window->previewCheck()->click();
  type(QStringLiteral("！"));
  ASSERT_TRUE(previewed());
  // An equal cacheKey means it is the same QImage, not merely an equal-looking one, so nothing was
  // rendered again.
  EXPECT_EQ(content().picture.cacheKey(), shown.cacheKey());
}

TEST_F(TextEditCommitTest, StyleOneLaysOutAsStyleZeroAndStyleTwoDoesNot) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  type(QStringLiteral("Summer 2026"));
  ASSERT_TRUE(previewed());
  const QImage style0 = content().picture;
  ASSERT_FALSE(style0.isNull());
  chooseStyle(1);
  ASSERT_TRUE(previewed());
  EXPECT_EQ(window->values().style, 1);
  EXPECT_EQ(content().picture, style0);
  chooseStyle(2);
  ASSERT_TRUE(previewed());
  EXPECT_NE(content().picture, style0);
}

TEST_F(TextEditCommitTest, OutlineWidthZeroRemovesThePenAndThreeBringsItBackInTheLastColour) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  window->sizeBox()->setValue(48);
  type(QStringLiteral("HELLO"));
  photoedit::ui::ScriptedColourPicks picks;
  // The scripted answer is handed to the next picker request, here the outline colour button.
  picks.answer(qRgb(0, 0, 255));
  QTest::mouseClick(window->outlineColourButton(), Qt::LeftButton);
  ASSERT_TRUE(previewed());
  EXPECT_EQ(pixelsOf(Qt::blue), 0);  // a colour but no width: no pen

  window->widthSlider()->setValue(3);
  ASSERT_TRUE(previewed());
  // The label shows the slider's value as a bare number.
  EXPECT_EQ(window->widthLabel()->text(), QStringLiteral("3"));
  EXPECT_GT(pixelsOf(Qt::blue), 50);
  window->widthSlider()->setValue(0);
  ASSERT_TRUE(previewed());
  EXPECT_EQ(pixelsOf(Qt::blue), 0);
  window->widthSlider()->setValue(3);
  ASSERT_TRUE(previewed());
  EXPECT_GT(pixelsOf(Qt::blue), 50);

  window->okButton()->click();
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  // The record keeps the outline width under number 39 and the outline colour under 38, as a
  // WindowsColour value.
  EXPECT_EQ(record().number(39), 3);
  EXPECT_EQ(record().number(38), int(WindowsColour(0, 0, 255)));
}

TEST_F(TextEditCommitTest, OpacityIsTheLayerTransparency) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  type(QStringLiteral("半透明"));
  window->opacitySlider()->setValue(128);
  // 128 / 255 = 50.196 %, shown with two decimals as "50.20%". The same value goes straight to the
  // layer's transparency.
  EXPECT_EQ(window->opacityLabel()->text(), QStringLiteral("50.20%"));
  ASSERT_TRUE(previewed());
  EXPECT_EQ(content().transparency, 128);
  // Ctrl with the keypad Enter commits just as Ctrl+Return does.
  QTest::keyClick(window->textBox(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  EXPECT_EQ(record().number(40), 128);
}

TEST_F(TextEditCommitTest, CommitWritesTheRecordValues) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  type(QStringLiteral("我们的海边"));
  window->fontList()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
  const QString family = window->fontList()->currentFont().family();
  window->sizeBox()->setValue(30);
  QTest::mouseClick(window->boldButton(), Qt::LeftButton);
  QTest::mouseClick(window->italicButton(), Qt::LeftButton);
  QTest::mouseClick(window->alignButton(kTextAlignFit), Qt::LeftButton);
  photoedit::ui::ScriptedColourPicks picks;
  // The answers are used in the order of the three clicks below: text, outline, then shadow
  // colour.
  picks.answer(qRgb(10, 20, 30));
  picks.answer(qRgb(40, 50, 60));
  picks.answer(qRgb(70, 80, 90));
  QTest::mouseClick(window->textColourButton(), Qt::LeftButton);
  QTest::mouseClick(window->outlineColourButton(), Qt::LeftButton);
  QTest::mouseClick(window->shadowColourButton(), Qt::LeftButton);
  window->widthSlider()->setValue(2);
  window->opacitySlider()->setValue(200);
  window->shadowSlider()->setValue(4);
  chooseStyle(4);
  QTest::mouseClick(window->okButton(), Qt::LeftButton);
  ASSERT_TRUE(closedWith(QDialog::Accepted));

  const editor::FrameRecord r = record();
  // Record numbers and the values this commit must leave in them. A title stores kind 5 under
  // number 2. Bold and italic read -1 once switched on. Number 31 holds the size 30 and 41 the
  // shadow width 4. The "V" in a failure message names the number that differed.
  const struct {
    int key;
    int value;
  } numbers[] = {{2, 5},   {4, 1},   {31, 30},  {32, -1},
                 {33, -1}, {35, 3},  {36, int(WindowsColour(10, 20, 30))},
                 {38, int(WindowsColour(40, 50, 60))},      {39, 2},
                 {40, 200}, {41, 4}, {48, int(WindowsColour(70, 80, 90))}};
  for (const auto& n : numbers) EXPECT_EQ(r.number(n.key), n.value) << "V" << n.key;
  // Number 20 stays empty, number 30 holds the chosen family, and number 22 holds the rich text.
  // Reading the record back must give the typed text and style 4.
  EXPECT_EQ(r.text(20), QString());
  EXPECT_EQ(r.text(30), family);
  EXPECT_TRUE(LooksLikeRtf(r.text(22).toUtf8()));
  EXPECT_EQ(RtfPlainText(r.text(22).toLocal8Bit()).trimmed().isEmpty(), false);
  EXPECT_EQ(ReadTextItemSettings(r).plainText(), QStringLiteral("我们的海边"));
  EXPECT_EQ(ReadTextItemSettings(r).style, 4);
  EXPECT_FALSE(content().picture.isNull());
}

// The plain panel commits kind 2 under number 2, where a title stores 5.
TEST_F(TextEditCommitTest, PlainTextCommitsAsKindTwo) {
  openWindow();
  type(QStringLiteral("第一行"));
  // Plain Return inserts a line break, so the stored text has two lines joined by "\n".
  QTest::keyClick(window->textBox(), Qt::Key_Return);
  type(QStringLiteral("第二行"));
  QTest::keyClick(window->textBox(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  EXPECT_EQ(record().number(2), 2);
  EXPECT_EQ(record().number(4), 1);
  EXPECT_EQ(ReadTextItemSettings(record()).plainText(), QStringLiteral("第一行\n第二行"));
  EXPECT_FALSE(content().picture.isNull());
}

TEST_F(TextEditCommitTest, EscPutsTheItemBackAsItWas) {
  // Starts from a committed title, so Esc has something to go back to.
  commitTitle(QStringLiteral("Before"));
  const editor::FrameRecord before = record();
  const QImage picture = content().picture;
  const QRect rect = content().rect();

  openWindow();
  // Selecting all first makes the typing replace "Before" instead of adding to it.
  window->textBox()->selectAll();
  type(QStringLiteral("Something else entirely"));
  window->sizeBox()->setValue(40);
  ASSERT_TRUE(previewed());
  // A longer text at size 40 must change the layer's rectangle. Otherwise the check after Esc
  // would prove nothing.
  EXPECT_NE(content().rect(), rect);
  QTest::keyClick(window.get(), Qt::Key_Escape);
  ASSERT_TRUE(closedWith(QDialog::Rejected));
  // The whole record is compared as XML, so any field changed by the preview would show.
  EXPECT_EQ(record().toXml(), before.toXml());
  EXPECT_EQ(content().rect(), rect);
  EXPECT_EQ(content().picture, picture);

  // Closing the window is a cancel too.
  openWindow();
  type(QStringLiteral("x"));
  ASSERT_TRUE(previewed());
  window->close();
  ASSERT_TRUE(closedWith(QDialog::Rejected));
  EXPECT_EQ(record().toXml(), before.toXml());
  EXPECT_EQ(content().picture, picture);
}

TEST_F(TextEditCommitTest, EscOnANewItemRemovesIt) {
  // The count is taken with the fixture's new, never committed item already on the canvas, so Esc
  // must take it off and leave one fewer.
  const int frames = editor::FrameCount(album.session.canvas);
  openWindow();
  type(QStringLiteral("不要了"));
  ASSERT_TRUE(previewed());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  ASSERT_TRUE(closedWith(QDialog::Rejected));
  EXPECT_EQ(editor::FrameCount(album.session.canvas), frames - 1);
}

TEST_F(TextEditCommitTest, AnItemOpenedAgainShowsWhatWasCommitted) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  type(QStringLiteral("重新打开"));
  window->sizeBox()->setValue(36);
  QTest::mouseClick(window->boldButton(), Qt::LeftButton);
  QTest::mouseClick(window->alignButton(kTextAlignRight), Qt::LeftButton);
  window->widthSlider()->setValue(5);
  window->opacitySlider()->setValue(128);
  window->shadowSlider()->setValue(6);
  chooseStyle(6);
  // The values are taken before OK, so the comparison below is against what the window itself
  // committed.
  const TextItemSettings committed = window->values();
  window->okButton()->click();
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  window.reset();
  link.reset();

  openWindow();
  // A stored title opens on the title panel.
  EXPECT_EQ(window->panelTabs()->currentIndex(), 1);
  const TextItemSettings shown = window->values();
  EXPECT_EQ(shown.plainText(), QStringLiteral("重新打开"));
  // The rich text is cleared on both sides before comparing, so every other setting must come back
  // exactly as committed.
  TextItemSettings a = shown, b = committed;
  a.rtf.clear();
  b.rtf.clear();
  EXPECT_EQ(a, b);
  EXPECT_EQ(window->sizeBox()->value(), 36);
  EXPECT_EQ(window->opacityLabel()->text(), QStringLiteral("50.20%"));
  EXPECT_EQ(window->shadowLabel()->text(), QStringLiteral("6"));
  EXPECT_TRUE(window->boldButton()->isChecked());
  EXPECT_TRUE(window->alignButton(kTextAlignRight)->isChecked());
  // The style box's caption starts with the name of style 6, the style chosen before the commit.
  EXPECT_TRUE(window->styleBox()->text().startsWith(QStringLiteral("波峰形")));
}

TEST_F(TextEditCommitTest, APlainTextOpenedAgainKeepsItsLookAndAnUnchangedOkKeepsTheRecord) {
  // Pink, bold, italic, 38 points, centred, in a family of its own; the
  // record of plain text keeps all of it in the rich text alone.
  const QRgb pink = qRgb(255, 105, 180);
  openWindow();
  type(QStringLiteral("粉色的字"));
  window->fontList()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
  const QString family = window->fontList()->currentFont().family();
  window->sizeBox()->setValue(38);
  QTest::mouseClick(window->boldButton(), Qt::LeftButton);
  QTest::mouseClick(window->italicButton(), Qt::LeftButton);
  QTest::mouseClick(window->alignButton(kTextAlignCentre), Qt::LeftButton);
  photoedit::ui::ScriptedColourPicks picks;
  picks.answer(pink);
  QTest::mouseClick(window->textColourButton(), Qt::LeftButton);
  // A text stored underlined (the editor has no control for it) keeps it.
  QTextCursor all(window->textBox()->document());
  all.select(QTextCursor::Document);
  QTextCharFormat underline;
  underline.setFontUnderline(true);
  all.mergeCharFormat(underline);
  QTest::mouseClick(window->okButton(), Qt::LeftButton);
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  // The record's XML is kept so an OK with no changes can be shown to rewrite it unchanged.
  const QString committed = record().toXml();
  EXPECT_EQ(record().number(2), 2);
  window.reset();
  link.reset();

  openWindow();
  // A plain text item opens on the plain panel, index 0.
  EXPECT_EQ(window->panelTabs()->currentIndex(), 0);
  EXPECT_EQ(window->fontList()->currentFont().family(), family);
  EXPECT_EQ(window->sizeBox()->value(), 38);
  EXPECT_TRUE(window->boldButton()->isChecked());
  EXPECT_TRUE(window->italicButton()->isChecked());
  EXPECT_TRUE(window->alignButton(kTextAlignCentre)->isChecked());
  const TextItemSettings shown = window->values();
  EXPECT_EQ(shown.fontFamily, family);
  EXPECT_EQ(shown.textColour, WindowsColour(255, 105, 180));
  // The first fragment of the first block shows the formats read back from the stored rich text.
  const QTextCharFormat f = window->textBox()->document()->begin().begin().fragment().charFormat();
  EXPECT_EQ(f.fontPointSize(), 38);
  EXPECT_GE(f.fontWeight(), QFont::Bold);
  EXPECT_TRUE(f.fontItalic());
  EXPECT_TRUE(f.fontUnderline());
  EXPECT_EQ(f.foreground().color(), QColor(pink));
  // Nothing asked of the picker but the text's own colour.
  picks.answer(std::nullopt);
  QTest::mouseClick(window->textColourButton(), Qt::LeftButton);
  ASSERT_EQ(picks.requests().size(), 2u);
  EXPECT_EQ(picks.requests()[1].current, pink);

  QTest::mouseClick(window->okButton(), Qt::LeftButton);
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  // Opening and pressing OK without changes writes the same record, underline included.
  EXPECT_EQ(record().toXml(), committed);
}

TEST_F(TextEditCommitTest, ANewItemStartsWithTheFontCommittedLast) {
  openWindow();
  window->fontList()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
  const QString family = window->fontList()->currentFont().family();
  window->sizeBox()->setValue(28);
  type(QStringLiteral("一"));
  window->okButton()->click();
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  window.reset();
  link.reset();

  ASSERT_TRUE(facade.addTextItem());
  ASSERT_TRUE(idle());
  // `frame` is moved to the new item so the fixture's record and content helpers read it.
  frame = album.session.selectedFrame;
  openWindow();
  EXPECT_EQ(window->fontList()->currentFont().family(), family);
  EXPECT_EQ(window->sizeBox()->value(), 28);
  // The slider starts on the step that matches 28, the size committed last.
  EXPECT_EQ(window->sizeSlider()->value(), FontSizeStepOf(28));
  EXPECT_EQ(window->textBox()->toPlainText(), QString());
}

TEST_F(TextEditCommitTest, KeyboardAlone) {
  openWindow();
  auto focused = [] { return QApplication::focusWidget(); };
  // Each Tab goes to whatever widget has focus now, so the test follows the window's focus order.
  auto tab = [&] { QTest::keyClick(focused(), Qt::Key_Tab); };
  // Back to the tabs, to the title panel.
  QTest::keyClick(focused(), Qt::Key_Backtab);
  ASSERT_EQ(focused(), window->panelTabs());
  QTest::keyClick(focused(), Qt::Key_Right);
  EXPECT_EQ(window->panelTabs()->currentIndex(), 1);
  tab();
  ASSERT_EQ(focused(), window->textBox());
  type(QStringLiteral("键盘"));
  tab();
  ASSERT_EQ(focused(), window->fontList());
  tab();
  ASSERT_EQ(focused(), window->sizeSlider());
  // Two steps of the size list from 16; then one point up in the box.
  for (int i = 0; i < 2; ++i) QTest::keyClick(focused(), Qt::Key_Right);
  EXPECT_EQ(window->sizeBox()->value(), 20);
  tab();
  ASSERT_EQ(focused(), window->sizeBox());
  QTest::keyClick(focused(), Qt::Key_Up);
  EXPECT_EQ(window->sizeBox()->value(), 21);
  tab();
  ASSERT_EQ(focused(), window->boldButton());
  QTest::keyClick(focused(), Qt::Key_Space);
  EXPECT_TRUE(window->boldButton()->isChecked());
  while (focused() != window->styleBox() && focused() != window->okButton()) tab();
  ASSERT_EQ(focused(), window->styleBox());
  QTest::keyClick(focused(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->styleStrip()->isVisible(); }, 3000));
  // Right moves from style 0 to sample 1, and Return chooses it and closes the strip.
  QTest::keyClick(window->styleStrip(), Qt::Key_Right);
  QTest::keyClick(window->styleStrip(), Qt::Key_Return);
  EXPECT_EQ(window->values().style, 1);
  // Ctrl+Return from the widget that has focus now commits the word art with all the keyboard
  // choices.
  QTest::keyClick(focused(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(closedWith(QDialog::Accepted));
  const TextItemSettings stored = ReadTextItemSettings(record());
  EXPECT_TRUE(stored.wordArt);
  EXPECT_EQ(stored.plainText(), QStringLiteral("键盘"));
  EXPECT_EQ(stored.fontSize, 21);
  EXPECT_TRUE(stored.bold);
  EXPECT_EQ(stored.style, 1);
}

// Runs `step` on the text editor once it is open (modal, in its own loop).
void WhenEditorOpens(std::function<void(TextEditWindow&)> step) {
  // OpenTextEditor runs a modal loop and does not return until the editor closes. So the step is
  // queued on a timer that checks the top-level widgets every 20 ms for a visible, modal
  // TextEditWindow.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, step] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* editor = qobject_cast<TextEditWindow*>(w);
      if (!editor || !editor->isVisible() || !editor->isModal()) continue;
      // The timer is stopped and deleted on the first match, so the step runs once.
      poll->stop();
      poll->deleteLater();
      editor->activateWindow();
      // If the editor never becomes active, the test fails and the editor is rejected. That lets
      // the blocking call return instead of hanging.
      if (!QTest::qWaitForWindowActive(editor)) {
        ADD_FAILURE() << "the editor did not become active";
        editor->reject();
        return;
      }
      step(*editor);
      return;
    }
  });
  poll->start(20);
}

TEST_F(TextEditCommitTest, ACommitThatCannotRenderKeepsTheWindowAndTheText) {
  commitTitle(QStringLiteral("Kept"));
  const QString before = record().toXml();
  const QImage picture = content().picture;
  openWindow();
  window->textBox()->selectAll();
  // Characters without an outline: nothing the word art can lay out.
  type(QStringLiteral("\u200B\u200B"));
  ASSERT_TRUE(previewed());
  // Messages from earlier steps are cleared, so only what this commit shows is checked.
  prompter.clear();
  QTest::keyClick(window->textBox(), Qt::Key_Return, Qt::ControlModifier);
  // The window is disabled while the commit is tried and enabled again when the attempt ends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 10000));
  ASSERT_TRUE(idle());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->values().plainText(), QStringLiteral("\u200B\u200B"));
  ASSERT_FALSE(prompter.shown().empty());
  // The word art's own status message, in its box.
  EXPECT_EQ(prompter.shown().back().title, StatusMessageTitle());
  EXPECT_FALSE(prompter.shown().back().text.isEmpty());
  // A failed commit leaves the stored record as it was, and the window keeps the text for another
  // try.
  EXPECT_EQ(record().toXml(), before);
  // Esc then gives the committed item back.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  ASSERT_TRUE(closedWith(QDialog::Rejected));
  EXPECT_EQ(record().toXml(), before);
  EXPECT_EQ(content().picture, picture);
}

TEST_F(TextEditCommitTest, OpenTextEditorRefusesAFrameThatIsNoTextItem) {
  const int photoFrame = test::AddTestFrame(album.session.canvas, QRect(20, 20, 100, 80), 0);
  ASSERT_EQ(editor::ReadFrame(album.session.canvas, photoFrame).kind(), editor::kFrameKindPhoto);
  // Both a photo frame and frame 99, which does not exist, are refused, and no window is left
  // open.
  EXPECT_FALSE(OpenTextEditor(nullptr, facade, photoFrame, 1.0));
  EXPECT_FALSE(OpenTextEditor(nullptr, facade, 99, 1.0));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TextEditCommitTest, OpenTextEditorIsModalAndSaysHowItEnded) {
  // The user types a title and presses Ctrl+Enter.
  WhenEditorOpens([](TextEditWindow& editor) {
    editor.textBox()->setFocus();
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("模态"));
    QApplication::sendEvent(editor.textBox(), &event);
    QTest::keyClick(editor.textBox(), Qt::Key_Return, Qt::ControlModifier);
  });
  // Returns true when the editor closed with OK. The step was queued before this call because the
  // call blocks until the editor closes.
  EXPECT_TRUE(OpenTextEditor(nullptr, facade, frame, 1.0));
  ASSERT_TRUE(idle());
  EXPECT_EQ(ReadTextItemSettings(record()).plainText(), QStringLiteral("模态"));

  // Esc: nothing changes and the answer is false.
  const QString before = record().toXml();
  WhenEditorOpens([](TextEditWindow& editor) { QTest::keyClick(&editor, Qt::Key_Escape); });
  EXPECT_FALSE(OpenTextEditor(nullptr, facade, frame, 1.0));
  ASSERT_TRUE(idle());
  EXPECT_EQ(record().toXml(), before);
}

TEST_F(TextEditCommitTest, OpenerOpensOnTheItemJustAddedAndOnRequest) {
  // The opener is given a function that returns scale 1.0. Its `edited` signal carries the frame
  // and whether the editor was accepted.
  TextEditorOpener opener(nullptr, facade, [] { return 1.0; });
  QSignalSpy edited(&opener, &TextEditorOpener::edited);
  WhenEditorOpens([](TextEditWindow& editor) {
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("新的"));
    QApplication::sendEvent(editor.textBox(), &event);
    QTest::keyClick(editor.textBox(), Qt::Key_Return, Qt::ControlModifier);
  });
  // Adding an item is enough for the opener to open the editor on it. The queued step types and
  // commits.
  ASSERT_TRUE(facade.addTextItem());  // as the tool panel's "添加文字" does
  ASSERT_TRUE(QTest::qWaitFor([&] { return edited.count() == 1; }, 10000));
  const int added = edited.at(0).at(0).toInt();
  // The added item takes the number after the fixture's own frame.
  EXPECT_EQ(added, frame + 1);
  EXPECT_TRUE(edited.at(0).at(1).toBool());
  ASSERT_TRUE(idle());
  EXPECT_EQ(ReadTextItemSettings(editor::ReadFrame(album.session.canvas, added)).plainText(), QStringLiteral("新的"));

  // A double-click on the item (the canvas view's request), then Esc.
  WhenEditorOpens([](TextEditWindow& editor) {
    EXPECT_EQ(editor.textBox()->toPlainText(), QStringLiteral("新的"));
    QTest::keyClick(&editor, Qt::Key_Escape);
  });
  // `edit` opens the editor on an existing item, and Esc ends it with false in the second signal.
  opener.edit(added);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edited.count() == 2; }, 10000));
  EXPECT_EQ(edited.at(1).at(0).toInt(), added);
  EXPECT_FALSE(edited.at(1).at(1).toBool());
}

}  // namespace
}  // namespace vtl::wordart::ui
