// The drop shadow of frameless pop-ups: strips beside a pop-up inside a
// window darken what lies beneath by the strips' alphas times the constant
// transparency, follow the pop-up and go with it; a top-level pop-up gets
// see-through strip windows.
#include "shell/ui/drop_shadow.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// White under a black shadow of strip alpha a at constant alpha t.
int shaded(int stripAlpha, int transparency) {
  return 255 - stripAlpha * transparency / 255;
}

// A logical pixel of a grab, at any scale.
QRgb pixelAt(const QImage& shot, int x, int y) {
  const double ratio = shot.devicePixelRatio();
  return shot.pixel(int(x * ratio), int(y * ratio));
}

class DropShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setFixedSize(300, 200);
    window.setAutoFillBackground(true);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    popup = new QWidget(&window);
    popup->setAutoFillBackground(true);
    QPalette blue = popup->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    popup->setPalette(blue);
    popup->setGeometry(50, 40, 100, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QRgb at(int x, int y) { return pixelAt(window.grab().toImage(), x, y); }

  QWidget window;
  QWidget* popup = nullptr;
};

TEST_F(DropShadowTest, StripsDarkenBesideAndBelowThePopup) {
  const DropShadow* shadow = DropShadow::Attach(popup);
  ASSERT_EQ(shadow->depth(), 6);
  ASSERT_EQ(shadow->transparency(), 80);
  EXPECT_EQ(shadow->rightStrip()->geometry(), QRect(150, 46, 6, 60));
  EXPECT_EQ(shadow->bottomStrip()->geometry(), QRect(56, 100, 94, 6));

  const QImage shot = window.grab().toImage();
  struct Case {
    int x, y, stripAlpha;
  } cases[] = {
      {150, 70, 255},            // right strip, middle row, next to the pop-up
      {153, 70, 255 * 3 / 6},    // half way out
      {155, 70, 255 * 1 / 6},
      {100, 100, 255 * 5 / 6},   // bottom strip, against the pop-up
      {100, 105, 0},             // its outer row
      {151, 41, 0},              // above the right strip: no shadow
      {52, 102, 0},              // left of the bottom strip
  };
  for (const Case& c : cases) {
    const QRgb pixel = pixelAt(shot, c.x, c.y);
    const int expected = shaded(c.stripAlpha, 80);
    EXPECT_NEAR(qRed(pixel), expected, 1) << c.x << "," << c.y;
    EXPECT_EQ(qRed(pixel), qBlue(pixel)) << c.x << "," << c.y;  // grey: a black shadow
  }
  EXPECT_EQ(pixelAt(shot, 149, 70), qRgb(0, 0, 255));  // the pop-up itself stays on top
}

TEST_F(DropShadowTest, FollowsThePopupAndGoesWithIt) {
  const DropShadow* shadow = DropShadow::Attach(popup, 4, 255, qRgb(255, 0, 0));
  popup->move(10, 20);
  popup->resize(40, 30);
  EXPECT_EQ(shadow->rightStrip()->geometry(), QRect(50, 24, 4, 30));
  EXPECT_EQ(shadow->bottomStrip()->geometry(), QRect(14, 50, 36, 4));
  EXPECT_EQ(at(50, 40), qRgb(255, 0, 0));  // full strength, red

  popup->hide();
  EXPECT_FALSE(shadow->rightStrip()->isVisible());
  EXPECT_EQ(at(50, 40), qRgb(255, 255, 255));
  popup->show();
  EXPECT_TRUE(shadow->bottomStrip()->isVisible());

  // Raising the pop-up's strips above it would hide its edge; they stay under.
  popup->raise();
  EXPECT_EQ(at(49, 40), qRgb(0, 0, 255));

  const QPointer<QWidget> strip = shadow->rightStrip();
  delete popup;
  EXPECT_TRUE(strip.isNull());
  EXPECT_EQ(at(50, 40), qRgb(255, 255, 255));
}

TEST(DropShadowWindow, TopLevelPopupGetsSeeThroughStripWindows) {
  QWidget popup(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  popup.setGeometry(100, 100, 120, 80);
  const DropShadow* shadow = DropShadow::Attach(&popup);
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  QWidget* right = shadow->rightStrip();
  ASSERT_TRUE(right->isWindow());
  EXPECT_TRUE(right->isVisible());
  EXPECT_TRUE(right->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(right->windowFlags().testFlag(Qt::WindowTransparentForInput));
  const QRect frame = popup.frameGeometry();
  EXPECT_EQ(right->geometry(), QRect(frame.right() + 1, frame.top() + 6, 6, frame.height()));

  const QImage strip = right->grab().toImage();
  EXPECT_NEAR(qAlpha(pixelAt(strip, 0, 40)), 80, 1);              // full strength times 80 / 255
  EXPECT_NEAR(qAlpha(pixelAt(strip, 3, 40)), 127 * 80 / 255, 1);  // fading outwards
  EXPECT_EQ(qAlpha(pixelAt(strip, 0, 79)), 0);                    // faded out at the bottom
  popup.hide();
  EXPECT_FALSE(right->isVisible());
}

}  // namespace
}  // namespace vtl::shell::ui
