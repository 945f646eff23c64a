// The desktop program's way to the photo effects: the pixel work is not
// linked, and the module beside the program is loaded the first time an
// effect runs. This program is built as the desktop program is (the core
// linked whole, its symbols exported, no pixel work of its own) and runs
// with a copy of the module beside it.
#include "photoedit/effects/effect_engine.h"
#include "photoedit/effects/effect_tools.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace vtl::photoedit {
namespace {

QImage colourfulPicture() {
  QImage picture(96, 64, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 2, 255 - y * 3, (x * y) % 256));
  return picture;
}

TEST(EffectModule, LoadsFromBesideTheProgramAndRunsAnEffect) {
  ASSERT_NE(effectEngine(), nullptr);
  QImage picture = colourfulPicture();
  ASSERT_EQ(ApplyEffect(picture, EffectTool::BlackWhite, DefaultEffectSettings()), EffectOutcome::Done);
  ASSERT_EQ(picture.size(), QSize(96, 64));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
    }
  }
}

TEST(EffectModule, AStopAskedForLeavesThePictureAsItWas) {
  const QImage before = colourfulPicture();
  QImage picture = before;
  EXPECT_EQ(ApplyEffect(picture, EffectTool::Sketch, DefaultEffectSettings(), 1.0, [](int) { return false; }),
            EffectOutcome::Stopped);
  EXPECT_EQ(picture, before);
}

}  // namespace
}  // namespace vtl::photoedit

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the module is looked for in the program's folder
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
