// The text editor on the real window: its controls and what they start
// with, the keys, the style strip and the colour buttons.
#include "photoedit/ui/colour_picker.h"
#include "text_editor_fixture.h"
#include "wordart/ui/font_size_steps.h"
#include "wordart/ui/style_samples.h"
#include "wordart/ui/style_strip.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBlock>
#include <QToolButton>

namespace vtl::wordart::ui {
namespace {

using TextEditWindowTest = test::TextEditorTest;

// Every character of the box in `property` (bold / italic).
bool wholeText(QTextDocument* document, bool (*property)(const QTextCharFormat&)) {
  // Checks every fragment of every block and stops at the first one that lacks the property. A
  // document with no fragments counts as true.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!property(it.fragment().charFormat())) return false;
    }
  }
  return true;
}
// Counts any weight from QFont::Bold up as bold.
bool isBold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }
bool isItalic(const QTextCharFormat& f) { return f.fontItalic(); }

TEST_F(TextEditWindowTest, ControlsCarryTheirCaptionsAndStartValues) {
  openWindow();
  EXPECT_EQ(window->objectName(), QStringLiteral("frmTextEdit"));
  ASSERT_EQ(window->panelTabs()->count(), 2);
  EXPECT_EQ(window->panelTabs()->tabText(0), QStringLiteral("普通文本"));
  EXPECT_EQ(window->panelTabs()->tabText(1), QStringLiteral("标题文字"));
  EXPECT_EQ(window->textBox()->objectName(), QStringLiteral("Text1"));
  EXPECT_EQ(window->sizeBox()->value(), 16);
  EXPECT_EQ(window->sizeSlider()->value(), FontSizeStepOf(16));
  EXPECT_EQ(window->widthLabel()->text(), QStringLiteral("0"));
  // The label reads "100%" before the slider has been moved. After the slider is set, 255 reads
  // "100.00%", as the next test checks.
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
  // A new item starts with an outline of (254, 254, 254), black text and no outline width or
  // shadow.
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

  // Ctrl+B on that partial selection bolds the whole text, drops the selection and leaves the text
  // unchanged.
  QTest::keyClick(window->textBox(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(window->boldButton()->isChecked());
  EXPECT_TRUE(wholeText(window->textBox()->document(), isBold));
  EXPECT_FALSE(window->textBox()->textCursor().hasSelection());
  EXPECT_EQ(window->textBox()->toPlainText(), QStringLiteral("海边的夏天\nsummer"));

  window->textBox()->selectAll();
  // Left with everything selected collapses the selection to the start. Shift+Right then selects
  // only the first character.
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

  // A second Ctrl+B takes bold off the whole text while italic stays on.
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
  // Space opens the strip from the style box. The samples are rendered after the strip appears,
  // hence the second, longer wait.
  QTest::keyClick(window->styleBox(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->samplesShown(); }, 10000));
  for (int style = 0; style < kStyleCount; ++style) {
    EXPECT_FALSE(strip->sample(style)->icon().isNull()) << style;
    EXPECT_EQ(strip->sample(style)->toolTip(), StyleName(style));
  }
  // Three steps right from style 0 reach style 3, and Return chooses it.
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Right);
  QTest::keyClick(strip, Qt::Key_Return);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(window->styleBox()->text().startsWith(QStringLiteral("山峰形")));
  EXPECT_EQ(window->values().style, 3);

  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  // On reopening, the sample of the current style is checked.
  EXPECT_TRUE(strip->sample(3)->isChecked());
  // Moving left and then pressing Esc leaves style 3 in place.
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
  // (-20, -20) is relative to the strip, so the click falls outside it.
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
  // Each of the three answers was used, one for each button, in the order clicked.
  EXPECT_TRUE(picks.allAnswered());
  ASSERT_EQ(picks.requests().size(), 3u);
  // Each request starts from the button's current colour: black for the text and (254, 254, 254)
  // for the outline.
  EXPECT_EQ(picks.requests()[0].current, qRgb(0, 0, 0));
  EXPECT_EQ(picks.requests()[1].current, qRgb(254, 254, 254));
  const TextItemSettings v = window->values();
  EXPECT_EQ(v.textColour, WindowsColour(200, 30, 10));
  EXPECT_EQ(v.outlineColour, WindowsColour(0, 0, 255));
  // The cancelled pick leaves the shadow colour at its starting black.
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
  // Only the horizontal bits of the block's alignment are compared.
  EXPECT_EQ(window->textBox()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  window->panelTabs()->setCurrentIndex(1);
  EXPECT_TRUE(window->values().wordArt);
  EXPECT_TRUE(window->widthSlider()->isVisible());
  EXPECT_TRUE(window->styleBox()->isVisible());
  QTest::mouseClick(window->alignButton(kTextAlignFit), Qt::LeftButton);
  EXPECT_EQ(window->values().alignment, kTextAlignFit);
}

TEST_F(TextEditWindowTest, SizeSliderStepsThroughSizesAndTheBoxFollowsBothWays) {
  openWindow();
  QSlider* slider = window->sizeSlider();
  QSpinBox* box = window->sizeBox();
  // A drag moves a few sizes, not one point a pixel: every step of the
  // slider has room for the hand.
  EXPECT_GE(slider->width() / (FontSizeSteps().size() - 1), 4);
  slider->setFocus();
  const struct {
    Qt::Key key;
    int size;
  } keys[] = {{Qt::Key_Right, 18}, {Qt::Key_PageUp, 26}, {Qt::Key_Left, 24}, {Qt::Key_End, 200},
              {Qt::Key_Home, 8}};
  for (const auto& k : keys) {
    QTest::keyClick(slider, k.key);
    EXPECT_EQ(box->value(), k.size) << k.key;
  }
  // Any size in the box; the slider stands on the step below it.
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QStringLiteral("37"));
  EXPECT_EQ(box->value(), 37);
  // 37 is not in the list, so the slider stands on 36, the step below, while the box and the
  // settings keep 37.
  EXPECT_EQ(FontSizeSteps().value(slider->value()), 36);
  EXPECT_EQ(window->values().fontSize, 37);
  type(QStringLiteral("大"));
  const QTextBlock first = window->textBox()->document()->begin();
  EXPECT_EQ(first.begin().fragment().charFormat().fontPointSize(), 37);
  // The slider's next step from there.
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(box->value(), 40);
  // Sizes beyond the slider's list stay in the box.
  box->setValue(300);
  EXPECT_EQ(window->values().fontSize, 300);
  // 300 is above the list, so the box and settings keep it and the slider stays at its maximum.
  EXPECT_EQ(slider->value(), slider->maximum());
}

TEST_F(TextEditWindowTest, ANewItemStartsInAFontThatWritesChinese) {
  openWindow();
  EXPECT_EQ(window->values().fontFamily, DefaultTextFontFamily());
  // The starting family must include Simplified Chinese among its writing systems.
  EXPECT_TRUE(QFontDatabase::writingSystems(window->fontList()->currentFont().family())
                  .contains(QFontDatabase::SimplifiedChinese));
}

// Empty or blank text gives "文字". Otherwise the first non-blank line is trimmed and cut to six
// characters, without a trailing blank. "海边的夏天 2026" is cut after its sixth character, a blank,
// which leaves five. Emoji count as whole characters, so six of them are kept whole.
TEST(StyleSampleCaption, FirstLineCutToAFewCharacters) {
  const struct {
    const char* text;
    const char* caption;
  } cases[] = {
      {"", "文字"},
      {"  \n\t\n", "文字"},
      {"\n  海边  \nsecond", "海边"},
      {"我们的海边的夏天", "我们的海边的"},
      {"Summer holiday", "Summer"},
      {"海边的夏天 2026", "海边的夏天"},  // no blank at the cut
      {"😀😀😀😀😀😀😀", "😀😀😀😀😀😀"},  // whole characters, never half a pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleCaption(QString::fromUtf8(c.text)), QString::fromUtf8(c.caption)) << c.text;
  }
}

TEST_F(TextEditWindowTest, StyleSamplesShowTheTextOnceTypingPauses) {
  openWindow();
  window->panelTabs()->setCurrentIndex(1);
  StyleStrip* strip = window->styleStrip();
  // Before anything is typed, the samples use the default caption.
  EXPECT_EQ(strip->sampleCaption(), QStringLiteral("文字"));
  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->samplesShown(); }, 10000));
  // The icon width for the short default caption, compared below with the width for the typed
  // text.
  const int shortWidth = strip->sample(0)->iconSize().width();
  QTest::keyClick(strip, Qt::Key_Escape);

  // Each key would otherwise start a rendering: the samples wait for a pause.
  type(QStringLiteral("海"));
  type(QStringLiteral("边的夏天"));
  // Right after typing, the caption is still the default one. It changes only after a pause, so
  // each key does not start a fresh rendering of the samples.
  EXPECT_EQ(strip->sampleCaption(), QStringLiteral("文字"));
  const QString typed = QStringLiteral("海边的夏天");
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->sampleCaption() == typed; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->samplesShown(); }, 10000));
  // The longer caption gives wider sample icons.
  EXPECT_GT(strip->sample(0)->iconSize().width(), shortWidth);
  QTest::mouseClick(window->styleBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 3000));
  for (int style = 0; style < kStyleCount; ++style) {
    EXPECT_FALSE(strip->sample(style)->icon().isNull()) << style;
  }
  // The whole strip on the screen.
  EXPECT_TRUE(strip->screen()->availableGeometry().contains(strip->frameGeometry()))
      << strip->frameGeometry().x() << "," << strip->frameGeometry().y() << " "
      << strip->frameGeometry().width() << "x" << strip->frameGeometry().height() << " in "
      << strip->screen()->availableGeometry().width() << "x"
      << strip->screen()->availableGeometry().height();
  QTest::keyClick(strip, Qt::Key_Escape);
}

}  // namespace
}  // namespace vtl::wordart::ui
