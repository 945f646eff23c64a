// The text editor on the real window: its controls and what they start
// with, the keys, the style strip and the colour buttons.
#include "photoedit/ui/colour_picker.h"
#include "text_editor_fixture.h"
#include "wordart/ui/style_samples.h"
#include "wordart/ui/style_strip.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTextBlock>
#include <QToolButton>

namespace vtl::wordart::ui {
namespace {

using TextEditWindowTest = test::TextEditorTest;

// Every character of the box in `property` (bold / italic).
bool wholeText(QTextDocument* document, bool (*property)(const QTextCharFormat&)) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!property(it.fragment().charFormat())) return false;
    }
  }
  return true;
}
bool isBold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }
bool isItalic(const QTextCharFormat& f) { return f.fontItalic(); }

TEST_F(TextEditWindowTest, ControlsCarryTheirCaptionsAndStartValues) {
  openWindow();
  EXPECT_EQ(window->objectName(), QStringLiteral("frmTextEdit"));
  ASSERT_EQ(window->panelTabs()->count(), 2);
  EXPECT_EQ(window->panelTabs()->tabText(0), QStringLiteral("普通文本"));
  EXPECT_EQ(window->panelTabs()->tabText(1), QStringLiteral("标题文字"));
  EXPECT_EQ(window->textBox()->objectName(), QStringLiteral("Text1"));
  EXPECT_EQ(window->sizeLabel()->text(), QStringLiteral("16"));
  EXPECT_EQ(window->sizeSlider()->value(), 16);
  EXPECT_EQ(window->widthLabel()->text(), QStringLiteral("0"));
  EXPECT_EQ(window->opacityLabel()->text(), QStringLiteral("100%"));
  EXPECT_EQ(window->opacitySlider()->value(), 255);
  EXPECT_EQ(window->shadowLabel()->text(), QStringLiteral("0"));
  EXPECT_TRUE(window->styleBox()->text().startsWith(QStringLiteral("无样式")));
  EXPECT_EQ(window->textColourButton()->text(), QStringLiteral("文字"));
  EXPECT_EQ(window->outlineColourButton()->text(), QStringLiteral("描边"));
  EXPECT_EQ(window->shadowColourButton()->text(), QStringLiteral("阴影"));
  EXPECT_EQ(window->previewCheck()->text(), QStringLiteral("预览"));
  EXPECT_TRUE(window->previewCheck()->isChecked());
  EXPECT_EQ(window->okButton()->text(), QStringLiteral("确定"));
  const TextItemSettings v = window->values();
  EXPECT_EQ(v.outlineColour, WindowsColour(254, 254, 254));
  EXPECT_EQ(v.textColour, WindowsColour(0, 0, 0));
  EXPECT_EQ(v.outlineWidth, 0);
  EXPECT_EQ(v.shadowWidth, 0);
  EXPECT_FALSE(v.bold);
  EXPECT_FALSE(v.italic);
}

TEST_F(TextEditWindowTest, OpacityLabelShowsPercentWithTwoDecimals) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  const struct {
    int value;
    const char* label;
  } cases[] = {{128, "50.20%"}, {0, "0.00%"}, {1, "0.39%"}, {254, "99.61%"}, {255, "100.00%"}};
  for (const auto& c : cases) {
    window->opacitySlider()->setValue(c.value);
    EXPECT_EQ(window->opacityLabel()->text(), QString::fromUtf8(c.label)) << c.value;
    EXPECT_EQ(window->values().opacity, c.value);
  }
  // From the keyboard: End goes to 255, one step left to 254.
  window->opacitySlider()->setFocus();
  QTest::keyClick(window->opacitySlider(), Qt::Key_End);
  QTest::keyClick(window->opacitySlider(), Qt::Key_Left);
  EXPECT_EQ(window->opacityLabel()->text(), QStringLiteral("99.61%"));
}

TEST_F(TextEditWindowTest, BoldAndItalicApplyToTheWholeTextFromAPartialSelection) {
  openWindow();
  type(QStringLiteral("海边的夏天"));
  QTest::keyClick(window->textBox(), Qt::Key_Return);
  type(QStringLiteral("summer"));
  // Two characters of the second line selected.
  QTest::keyClick(window->textBox(), Qt::Key_Left);
  QTest::keyClick(window->textBox(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(window->textBox(), Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_TRUE(window->textBox()->textCursor().hasSelection());

  QTest::keyClick(window->textBox(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(window->boldButton()->isChecked());
  EXPECT_TRUE(wholeText(window->textBox()->document(), isBold));
  EXPECT_FALSE(window->textBox()->textCursor().hasSelection());
  EXPECT_EQ(window->textBox()->toPlainText(), QStringLiteral("海边的夏天\nsummer"));

  window->textBox()->selectAll();
  QTest::keyClick(window->textBox(), Qt::Key_Left);  // to the start, nothing selected
  QTest::keyClick(window->textBox(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::mouseClick(window->italicButton(), Qt::LeftButton);
  EXPECT_TRUE(wholeText(window->textBox()->document(), isItalic));
  EXPECT_TRUE(wholeText(window->textBox()->document(), isBold));
  // What is typed next takes the formats too.
  window->textBox()->moveCursor(QTextCursor::End);
  type(QStringLiteral("!"));
  EXPECT_TRUE(wholeText(window->textBox()->document(), isBold));
  EXPECT_TRUE(wholeText(window->textBox()->document(), isItalic));

  QTest::keyClick(window->textBox(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(window->boldButton()->isChecked());
  EXPECT_FALSE(window->textBox()->document()->begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
  const TextItemSettings v = window->values();
  EXPECT_FALSE(v.bold);
  EXPECT_TRUE(v.italic);
}

TEST_F(TextEditWindowTest, StyleStripChoosesByKeyboardAndClosesWithoutAChoiceOnEsc) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  StyleStrip* strip = window->styleStrip();
  window->styleBox()->setFocus();
  QTest::keyClick(window->styleBox(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->samplesShown(); }, 10000));
  for (int style = 0; style < kStyleCount; ++style) {
    EXPECT_FALSE(strip->sample(style)->icon().isNull()) << style;
    EXPECT_EQ(strip->sample(style)->toolTip(), StyleName(style));
  }
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Return);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(window->styleBox()->text().startsWith(QStringLiteral("山峰形")));
  EXPECT_EQ(window->values().style, 3);

  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  EXPECT_TRUE(strip->sample(3)->isChecked());
  QTest::keyClick(strip, Qt::Key_Left);
  QTest::keyClick(strip, Qt::Key_Escape);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_EQ(window->values().style, 3);
  EXPECT_TRUE(window->isVisible());  // Esc closed the strip, not the editor

  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  QTest::mouseClick(strip->sample(7), Qt::LeftButton);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_EQ(window->values().style, 7);
  EXPECT_TRUE(window->styleBox()->text().startsWith(QStringLiteral("椭圆型")));

  // A click elsewhere closes it without a choice.
  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !strip->isVisible(); }, 3000));
  EXPECT_EQ(window->values().style, 7);
}

TEST_F(TextEditWindowTest, ColourButtonsAskThePickerAndKeepItsAnswer) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  photoedit::ui::ScriptedColourPicks picks;
  picks.answer(qRgb(200, 30, 10));
  picks.answer(qRgb(0, 0, 255));
  picks.answer(std::nullopt);  // Cancel
  QTest::mouseClick(window->textColourButton(), Qt::LeftButton);
  QTest::mouseClick(window->outlineColourButton(), Qt::LeftButton);
  QTest::mouseClick(window->shadowColourButton(), Qt::LeftButton);
  EXPECT_TRUE(picks.allAnswered());
  ASSERT_EQ(picks.requests().size(), 3u);
  EXPECT_EQ(picks.requests()[0].current, qRgb(0, 0, 0));
  EXPECT_EQ(picks.requests()[1].current, qRgb(254, 254, 254));
  const TextItemSettings v = window->values();
  EXPECT_EQ(v.textColour, WindowsColour(200, 30, 10));
  EXPECT_EQ(v.outlineColour, WindowsColour(0, 0, 255));
  EXPECT_EQ(v.shadowColour, WindowsColour(0, 0, 0));
  // The text takes its colour in the box as well.
  type(QStringLiteral("红"));
  EXPECT_EQ(window->textBox()->document()->begin().begin().fragment().charFormat().foreground().color(),
            QColor(200, 30, 10));
}

TEST_F(TextEditWindowTest, PlainPanelHidesTheWordArtControlsAndAlignsTheText) {
  openWindow();
  EXPECT_EQ(window->panelTabs()->currentIndex(), 0);  // a new item is plain text
  EXPECT_FALSE(window->widthSlider()->isVisible());
  EXPECT_FALSE(window->styleBox()->isVisible());
  QTest::mouseClick(window->alignButton(kTextAlignRight), Qt::LeftButton);
  EXPECT_EQ(window->values().alignment, kTextAlignRight);
  EXPECT_EQ(window->textBox()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  window->panelTabs()->setCurrentIndex(1);
  EXPECT_TRUE(window->values().wordArt);
  EXPECT_TRUE(window->widthSlider()->isVisible());
  EXPECT_TRUE(window->styleBox()->isVisible());
  QTest::mouseClick(window->alignButton(kTextAlignFit), Qt::LeftButton);
  EXPECT_EQ(window->values().alignment, kTextAlignFit);
}

}  // namespace
}  // namespace vtl::wordart::ui
