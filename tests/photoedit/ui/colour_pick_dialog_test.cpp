// The colour picker on its real widgets: opening on the caller's colour,
// picks by mouse clicks, drags and keys, the number boxes, OK / Cancel /
// Esc / Enter and the style record, through PickColour as other windows
// call it.
#include "photoedit/ui/colour_pick_dialog.h"
#include "photoedit/ui/colour_pick_views.h"
#include "photoedit/ui/colour_picker.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::photoedit::ui {
namespace {

// Reads the three number boxes as one colour. Empty text converts to 0.
QRgb boxes(const ColourPickDialog& dialog) {
  return qRgb(dialog.box(0)->text().toInt(), dialog.box(1)->text().toInt(), dialog.box(2)->text().toInt());
}

// Grabs the swatch as it is drawn and samples its centre pixel. Alpha is forced opaque so the
// result compares equal to qRgb values.
QRgb swatchColour(ColourPickDialog& dialog) {
  const QImage shot = dialog.swatch()->grab().toImage();
  return shot.pixel(shot.width() / 2, shot.height() / 2) | 0xff000000;
}

// A press, moves with the button held and a release, as a hand drags.
void drag(QWidget* widget, QPoint from, QPoint to) {
  // The moves are sent as plain events whose button state says left is held, so the widget sees a
  // drag and not a hover.
  QTest::mousePress(widget, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 4; ++step) {
    // Four equal steps; step 4 lands exactly on `to`.
    const QPointF at = QPointF(from) + (QPointF(to - from) * step / 4.0);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Delivers text the way an input method commits it, a path that bypasses key presses, so the box's
// filtering is tested on both.
void commit(QLineEdit* box, const QString& text) {
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

// Empties the box by a key edit, the way a user would, and not by setText.
void clearBox(QLineEdit* box) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
}

class ColourPickDialogTest : public ::testing::Test {
 protected:
  // Waits until the dialog is exposed, so grabs and clicks hit drawn widgets.
  void open(QRgb colour) {
    dialog = std::make_unique<ColourPickDialog>(QStringLiteral("TEXTCOLOR"), colour);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // Tests speak in field pixels; widgetPoint maps them into the widget's own coordinates.
  void clickField(QPoint fieldPixel) {
    QTest::mouseClick(dialog->field(), Qt::LeftButton, {}, dialog->field()->widgetPoint(fieldPixel));
  }
  void clickBar(int barY) {
    QTest::mouseClick(dialog->bar(), Qt::LeftButton, {}, dialog->bar()->widgetPoint(barY));
  }

  std::unique_ptr<ColourPickDialog> dialog;
};

TEST_F(ColourPickDialogTest, OpensOnTheCallersColourAndKeepsItOnOk) {
  open(qRgb(250, 240, 10));
  EXPECT_EQ(dialog->objectName(), QStringLiteral("frmcolorPick"));
  EXPECT_EQ(boxes(*dialog), qRgb(250, 240, 10));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->box(i)->toolTip(), dialog->box(i)->text());
  EXPECT_EQ(swatchColour(*dialog), qRgb(250, 240, 10));
  // The pointers stand at the colour's own place; the bar shows its hue.
  const Hls hls = RgbToHls(250, 240, 10);
  // Field x is hue × 40 + 40, with hue in sixths of the wheel: red 0 at x 40, green 2 at x 120,
  // blue 4 at x 200.
  EXPECT_EQ(dialog->field()->pointer().x(), int(std::lround(hls.hue * 40 + 40)));
  // Bar y runs from 0 at lightness 1 down: lightness 0.5 gives y 128, and 0.75 gives 64.
  EXPECT_EQ(dialog->bar()->pointerY(), int(std::lround((1 - hls.lightness) * 256)));
  // Bar row 128 shows the current hue and saturation at lightness 127/255.
  EXPECT_EQ(dialog->bar()->bar().pixel(0, 128), HlsToRgb(hls.hue, hls.saturation, 127 / 255.0));

  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->colour(), qRgb(250, 240, 10));
}

TEST_F(ColourPickDialogTest, FieldAndBarClicksPickTheColour) {
  open(qRgb(0, 0, 255));  // blue, lightness 0.5
  clickField({40, 0});    // red, full saturation
  EXPECT_EQ(boxes(*dialog), qRgb(255, 0, 0));
  EXPECT_EQ(swatchColour(*dialog), qRgb(255, 0, 0));
  // The field tag records the picked hue and saturation; the bar tag records the lightness.
  EXPECT_EQ(dialog->state().fieldTag(), QStringLiteral("h0:s1"));
  EXPECT_EQ(dialog->field()->pointer(), QPoint(40, 0));
  // The bar now shows the reds, white at the top.
  EXPECT_EQ(dialog->bar()->bar().pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(dialog->bar()->bar().pixel(0, 255), qRgb(0, 0, 0));

  clickBar(64);  // L = 1 - 64 / 256
  EXPECT_EQ(boxes(*dialog), HlsToRgb(0, 1, 0.75));
  EXPECT_EQ(dialog->state().barTag(), QStringLiteral("0.75"));
  EXPECT_EQ(dialog->bar()->pointerY(), 64);

  // A click outside the field's pixels changes nothing.
  QTest::mouseClick(dialog->field(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(boxes(*dialog), HlsToRgb(0, 1, 0.75));
}

TEST_F(ColourPickDialogTest, BlackOpensOnMidLightnessSoTheFieldGivesColours) {
  open(qRgb(0, 0, 0));  // a new text's colour
  EXPECT_EQ(swatchColour(*dialog), qRgb(0, 0, 0));
  // Black has lightness 0, yet the bar pointer opens at row 128 (lightness 0.5), so a field click
  // gives a visible colour and not black.
  EXPECT_EQ(dialog->bar()->pointerY(), 128);
  clickField({120, 0});  // green, full saturation
  EXPECT_EQ(boxes(*dialog), qRgb(0, 255, 0));
  EXPECT_EQ(swatchColour(*dialog), qRgb(0, 255, 0));
  // x 200 is hue 4 (blue), and row 128 gives saturation 64/128.
  clickField({200, 128});  // blue at half saturation
  EXPECT_EQ(boxes(*dialog), HlsToRgb(4, 64 / 128.0, 0.5));
}

TEST_F(ColourPickDialogTest, DragsFollowTheMouse) {
  open(qRgb(128, 128, 128));
  drag(dialog->field(), dialog->field()->widgetPoint({40, 100}), dialog->field()->widgetPoint({120, 0}));
  EXPECT_EQ(dialog->field()->pointer(), QPoint(120, 0));
  // A field drag changes hue and saturation only, so grey's lightness is kept.
  const double grey = RgbToHls(128, 128, 128).lightness;
  EXPECT_EQ(boxes(*dialog), HlsToRgb(2, 1, grey));

  // Dragging from row 200 to row 32 gives lightness 1 - 32/256 = 0.875.
  drag(dialog->bar(), dialog->bar()->widgetPoint(200), dialog->bar()->widgetPoint(32));
  EXPECT_EQ(dialog->bar()->pointerY(), 32);
  EXPECT_EQ(boxes(*dialog), HlsToRgb(2, 1, 1 - 32 / 256.0));
  EXPECT_EQ(swatchColour(*dialog), HlsToRgb(2, 1, 1 - 32 / 256.0));
}

TEST_F(ColourPickDialogTest, ArrowKeysMoveThePointers) {
  open(qRgb(255, 0, 0));
  dialog->field()->setFocus();
  QTest::keyClick(dialog->field(), Qt::Key_Right);  // one column: H = 1/40
  EXPECT_EQ(dialog->field()->pointer(), QPoint(41, 0));
  EXPECT_EQ(boxes(*dialog), HlsToRgb(1 / 40.0, 1, 0.5));
  // Tab order is field, then bar, then the red box.
  QTest::keyClick(dialog->field(), Qt::Key_Tab);
  ASSERT_TRUE(dialog->bar()->hasFocus());
  // Home puts the bar at row 0, lightness 1, which is white for any hue.
  QTest::keyClick(dialog->bar(), Qt::Key_Home);
  EXPECT_EQ(boxes(*dialog), qRgb(255, 255, 255));
  QTest::keyClick(dialog->bar(), Qt::Key_Tab);
  EXPECT_TRUE(dialog->box(0)->hasFocus());
}

TEST_F(ColourPickDialogTest, NumberBoxes) {
  open(qRgb(12, 34, 56));
  QLineEdit* red = dialog->box(0);

  // Letters are refused, typed or committed.
  red->setFocus();
  // The cursor sits after "12", so any accepted character would change the text.
  red->setCursorPosition(2);
  QSignalSpy edits(red, &QLineEdit::textEdited);
  // No textEdited signal means the box filtered the characters out before they edited the text.
  QTest::keyClicks(red, QStringLiteral("a- "));
  commit(red, QStringLiteral("x"));
  EXPECT_EQ(edits.count(), 0);  // they never reach the box
  EXPECT_EQ(red->text(), QStringLiteral("12"));

  // A value above 255 at once gives the last valid value back.
  red->selectAll();
  commit(red, QStringLiteral("300"));
  EXPECT_EQ(red->text(), QStringLiteral("12"));
  EXPECT_EQ(boxes(*dialog), qRgb(12, 34, 56));

  // Typed key by key, 3 and 30 are taken and 300 goes back to 30.
  clearBox(red);
  EXPECT_EQ(red->text(), QString());  // empty: left so, colour kept
  EXPECT_EQ(swatchColour(*dialog), qRgb(12, 34, 56));
  // Each digit is checked as it arrives: "3" and "30" pass and "300" is undone.
  QTest::keyClicks(red, QStringLiteral("300"));
  EXPECT_EQ(red->text(), QStringLiteral("30"));
  // The tooltip follows the accepted text.
  EXPECT_EQ(red->toolTip(), QStringLiteral("30"));
  EXPECT_EQ(swatchColour(*dialog), qRgb(30, 34, 56));

  // 0 is a value.
  clearBox(red);
  QTest::keyClicks(red, QStringLiteral("0"));
  EXPECT_EQ(red->text(), QStringLiteral("0"));
  EXPECT_EQ(red->toolTip(), QStringLiteral("0"));
  EXPECT_EQ(swatchColour(*dialog), qRgb(0, 34, 56));

  // Typing moves both pointers and redraws the bar.
  QLineEdit* blue = dialog->box(2);
  clearBox(blue);
  QTest::keyClicks(blue, QStringLiteral("255"));
  clearBox(dialog->box(1));
  QTest::keyClicks(dialog->box(1), QStringLiteral("0"));
  // Boxes 0, 0, 255 are pure blue: hue 4 gives x 200, full saturation gives row 0, and lightness
  // 0.5 gives bar row 128.
  EXPECT_EQ(dialog->field()->pointer(), QPoint(200, 0));
  EXPECT_EQ(dialog->bar()->pointerY(), 128);
  EXPECT_EQ(dialog->bar()->bar().pixel(0, 128), HlsToRgb(4, 1, 127 / 255.0));
  EXPECT_EQ(dialog->state().fieldTag(), QStringLiteral("h4:s1"));

  // A later pick writes the boxes, and that value is the one restored.
  clickBar(0);
  EXPECT_EQ(boxes(*dialog), qRgb(255, 255, 255));
  red->selectAll();
  commit(red, QStringLiteral("999"));
  EXPECT_EQ(red->text(), QStringLiteral("255"));
}

// Queued answers and scripts are used in the order they were given, one per PickColour call: A
// gets 1,2,3; B gets a cancel; C is closed by Esc; D picks blue and presses Return; E picks green
// and then cancels.
TEST(PickColour, OkCancelEscAndEnter) {
  ScriptedColourPicks picks;
  picks.answer(qRgb(1, 2, 3));
  picks.answer(std::nullopt);
  picks.then([](ColourPickDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  picks.then([](ColourPickDialog& d) {
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, d.field()->widgetPoint({200, 0}));
    // Return in a number box accepts the dialog.
    QTest::keyClick(d.box(2), Qt::Key_Return);
  });
  picks.then([](ColourPickDialog& d) {
    // Cancel after a pick keeps nothing of it.
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, d.field()->widgetPoint({120, 0}));
    QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
  });

  EXPECT_EQ(PickColour(nullptr, QStringLiteral("A"), qRgb(9, 9, 9)), qRgb(1, 2, 3));
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("B"), qRgb(9, 9, 9)), std::nullopt);
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("C"), qRgb(9, 9, 9)), std::nullopt);
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("D"), qRgb(255, 0, 0)), qRgb(0, 0, 255));
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("E"), qRgb(255, 0, 0)), std::nullopt);
  EXPECT_TRUE(picks.allAnswered());
  // Nobody answering is a cancel.
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("F"), qRgb(9, 9, 9)), std::nullopt);

  // Six requests are recorded, including F, which found nothing queued.
  ASSERT_EQ(picks.requests().size(), 6u);
  EXPECT_EQ(picks.requests()[0].key, QStringLiteral("A"));
  EXPECT_EQ(picks.requests()[3].current, qRgb(255, 0, 0));
}

TEST(PickColour, StyleRecordComesBackWithThePickedColour) {
  const FrameStyle style{qRgb(10, 20, 30), qRgb(40, 50, 60)};
  ScriptedColourPicks picks;
  picks.answer(qRgb(200, 0, 0));
  picks.answer(qRgb(0, 200, 0));
  picks.answer(qRgb(0, 0, 200));
  picks.answer(std::nullopt);

  // With the key COLORBORDER the returned style takes the picked colour as its border; with
  // COLORSHADOW it takes it as its shadow; any other key returns the style unchanged.
  const auto border = PickColour(nullptr, QStringLiteral("COLORBORDER"), style.borderColour, style);
  ASSERT_TRUE(border);
  EXPECT_EQ(border->colour, qRgb(200, 0, 0));
  EXPECT_EQ(border->style, (FrameStyle{qRgb(200, 0, 0), qRgb(40, 50, 60)}));

  const auto shadow = PickColour(nullptr, QStringLiteral("COLORSHADOW"), style.shadowColour, border->style);
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->style, (FrameStyle{qRgb(200, 0, 0), qRgb(0, 200, 0)}));

  const auto other = PickColour(nullptr, QStringLiteral("OVERLAY"), qRgb(1, 1, 1), style);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->colour, qRgb(0, 0, 200));
  EXPECT_EQ(other->style, style);

  // The fourth queued answer is a cancel, so no style record comes back at all.
  EXPECT_EQ(PickColour(nullptr, QStringLiteral("COLORBORDER"), style.borderColour, style), std::nullopt);
  // The second request opened on the shadow colour it was passed.
  EXPECT_EQ(picks.requests()[1].current, qRgb(40, 50, 60));
}

TEST(PickColour, ColourNumbersOpenAndComeBackAsNumbers) {
  ScriptedColourPicks picks;
  QRgb shown = 0;
  picks.then([&](ColourPickDialog& d) {
    shown = qRgb(d.box(0)->text().toInt(), d.box(1)->text().toInt(), d.box(2)->text().toInt());
    // Typing 0x56, 0x34, 0x12 comes back as the number 0x123456: the number holds red in its low
    // byte.
    TypeColourAndAccept(d, qRgb(0x56, 0x34, 0x12));
  });
  EXPECT_EQ(PickColourNumber(nullptr, QStringLiteral("TEXT"), 0x0000FF), 0x123456);
  // So the number 0x0000FF opens the dialog as pure red.
  EXPECT_EQ(shown, qRgb(255, 0, 0));  // red = the number's low byte
}

}  // namespace
}  // namespace vtl::photoedit::ui
