// Angle and scales, the world transform about the bounds, the override
// transform, bounds, placement and hit testing.
#include "wordart/wa_path.h"

#include "wa_path_test_support.h"

#include <limits>

using namespace vtl::wordart;
using vtl::wordart::path_test::Near;

namespace {

TEST(WAPathTransform, AngleIsKeptModulo360WithItsFraction) {
  const struct {
    float given, stored;
  } cases[] = {{725, 5}, {-30, -30}, {370.5f, 10.5f}, {360, 0}, {-725, -5}, {359.25f, 359.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    clsWApath path;
    path.SetAngle(c.given);
    EXPECT_FLOAT_EQ(path.Angle(), c.stored);
  }
  clsWApath path;
  path.SetAngle(40);
  // A NaN angle is ignored, so the earlier 40 stays.
  path.SetAngle(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(path.Angle(), 40);
}

TEST(WAPathTransform, IdentityUntilTurnedOrScaled) {
  clsWApath path;
  path.Append_Rectangle(10, 20, 30, 40);
  EXPECT_TRUE(path.WorldTransform().isIdentity());
  // A full turn reduces to 0, so the transform stays the identity.
  path.SetAngle(360);
  EXPECT_TRUE(path.WorldTransform().isIdentity());
}

TEST(WAPathTransform, TurnsAndScalesAboutTheCentreOfTheBounds) {
  clsWApath path;
  path.Append_Rectangle(10, 20, 30, 40);  // centre (25, 40)
  path.SetAngle(90);
  QTransform t = path.WorldTransform();
  EXPECT_TRUE(Near(t.map(QPointF(25, 40)), {25, 40}));
  EXPECT_TRUE(Near(t.map(QPointF(35, 40)), {25, 50}));  // +x turns to +y (clockwise, y down)
  // QTransform maps x' = m11 x + m21 y + dx and y' = m12 x + m22 y + dy, so m12 = 1 and m21 = -1
  // send the unit x vector to (0, 1).
  EXPECT_NEAR(t.m11(), 0, 1e-7);
  EXPECT_NEAR(t.m12(), 1, 1e-7);
  EXPECT_NEAR(t.m21(), -1, 1e-7);

  path.SetAngle(0);
  path.SetScaleX(2);
  path.SetScaleY(0.5f);
  t = path.WorldTransform();
  // Scaling is about the centre (25, 40): (10, 20) lies 15 left and 20 up of it, so it lands 30
  // left at -5 and 10 up at 30.
  EXPECT_TRUE(Near(t.map(QPointF(10, 20)), {-5, 30}));
  // The display sizes are the raw 30 by 40 scaled to 60 by 20, while the display left and top stay
  // at the raw 10 and 20 here.
  EXPECT_EQ(path.DisplayWidth(), 60);
  EXPECT_EQ(path.DisplayHeight(), 20);
  EXPECT_EQ(path.DisplayLeft(), 10);
  EXPECT_EQ(path.DisplayTop(), 20);

  // A change of the figures moves the centre the transform turns about.
  path.Offset(100, 0);
  // After the offset the centre is (125, 40); (110, 20) is 15 left and 20 up of it, so it maps to
  // 125 - 30 = 95 and 40 - 10 = 30.
  EXPECT_TRUE(Near(path.WorldTransform().map(QPointF(110, 20)), {95, 30}));
}

TEST(WAPathTransform, ApplyTransformationsBakesTheTransformIn) {
  clsWApath path;
  path.Append_Line(0, 0, 10, 0);
  path.SetAngle(90);
  path.SetScaleY(3);
  // The y scale acts on a line whose points lie 0 above the centre (5, 0), so only the quarter
  // turn moves them. Afterwards angle and scales are back at their identity values.
  ASSERT_TRUE(path.ApplyTransformations());
  EXPECT_TRUE(Near(path.data().points[0], {5, -5}));
  EXPECT_TRUE(Near(path.data().points[1], {5, 5}));
  EXPECT_EQ(path.Angle(), 0);
  EXPECT_EQ(path.ScaleX(), 1);
  EXPECT_EQ(path.ScaleY(), 1);
  EXPECT_TRUE(path.WorldTransform().isIdentity());
}

TEST(WAPathTransform, OverrideTransformIsUsedOnceByRasterising) {
  clsWApath path;
  path.Append_Rectangle(0, 0, 10, 10);
  path.SetScaleX(2);
  // The override replaces the world transform for one TakeRasterTransform call only; after that
  // the computed transform, here with x scale 2, comes back.
  path.OverrideWorldTransform(1, 0, 0, 1, 7, 8);
  EXPECT_TRUE(path.HasOverrideTransform());
  EXPECT_EQ(path.TakeRasterTransform(), QTransform(1, 0, 0, 1, 7, 8));
  EXPECT_FALSE(path.HasOverrideTransform());
  EXPECT_EQ(path.TakeRasterTransform(), path.WorldTransform());

  path.OverrideWorldTransform(1, 0, 0, 1, 7, 8);
  // A reset drops the override before it is ever taken.
  path.OverrideWorldTransformReset();
  EXPECT_EQ(path.TakeRasterTransform(), path.WorldTransform());
}

TEST(WAPathTransform, BoundsRawTransformedAndOfTheOutline) {
  clsWApath path;
  // The control points reach y 40, but the cubic peaks at 3/4 of that, at t = 0.5, so figure 1 is
  // 30 high.
  path.Append_Bezier(0, 0, 0, 40, 40, 40, 40, 0, true);  // top at 0, curve peak at 30
  path.Append_Rectangle(100, 100, 10, 20, true);
  // Figure 0 and negative figure numbers mean all figures; a number past the last figure gives an
  // empty box or 0 sizes.
  EXPECT_EQ(path.GetBoundingBox(0), QRectF(0, 0, 110, 120));
  EXPECT_EQ(path.GetBoundingBox(-1), path.GetBoundingBox(0));
  const QRectF curve = path.GetBoundingBox(1);
  EXPECT_NEAR(curve.height(), 30, 1e-9);  // of the curve, not its control points
  EXPECT_EQ(path.GetBoundingBox(2), QRectF(100, 100, 10, 20));
  EXPECT_TRUE(path.GetBoundingBox(3).isEmpty());

  EXPECT_EQ(path.RawLeft(2), 100);
  EXPECT_EQ(path.RawWidth(2), 10);
  EXPECT_EQ(path.RawHeight(0), 120);
  EXPECT_EQ(path.RawWidth(5), 0);

  // The outline of the filled curve, flattened at 3.0, lies within its bounds.
  const QRectF outline = path.GetBoundingBox(1, true);
  EXPECT_GE(outline.top(), curve.top() - 1e-9);
  EXPECT_LE(outline.bottom(), curve.bottom() + 1e-9);
  // Flattening can cut below the peak, so only a height above 27 of the 30 is required.
  EXPECT_GT(outline.height(), 27);

  path.SetAngle(90);
  // The third argument applies the world transform; a quarter turn swaps the rectangle's width 10
  // and height 20.
  const QRectF turned = path.GetBoundingBox(2, false, true);
  EXPECT_NEAR(turned.width(), 20, 1e-4);
  EXPECT_NEAR(turned.height(), 10, 1e-4);
}

TEST(WAPathTransform, MoveAndOffsetPlaceThePath) {
  clsWApath path;
  // Moving an empty path fails.
  EXPECT_FALSE(path.Move(1, 1));
  path.Append_Rectangle(10, 10, 20, 10);
  ASSERT_TRUE(path.Move(0, 0));
  EXPECT_EQ(path.GetBoundingBox(), QRectF(0, 0, 20, 10));
  // With the third argument true the point is the centre: a 20 by 10 box centred at (100, 100)
  // starts at (90, 95).
  ASSERT_TRUE(path.Move(100, 100, true));
  EXPECT_EQ(path.GetBoundingBox(), QRectF(90, 95, 20, 10));
  ASSERT_TRUE(path.Offset(-90, 5));
  EXPECT_EQ(path.GetBoundingBox(), QRectF(0, 100, 20, 10));
}

TEST(WAPathTransform, HitTestFollowsTheFillModeAndTheDisplay) {
  clsWApath path;
  path.Append_Rectangle(0, 0, 30, 30);
  path.Append_Rectangle(10, 10, 10, 10);
  EXPECT_TRUE(path.IsMouseOverPath(5, 5));
  EXPECT_FALSE(path.IsMouseOverPath(15, 15));  // the hole of the alternate mode
  EXPECT_FALSE(path.IsMouseOverPath(40, 5));

  clsWApath winding;
  // Reset(1) starts the path in winding fill mode, in which the inner square's inside counts as
  // filled too.
  winding.Reset(1);
  winding.Append_Rectangle(0, 0, 30, 30);
  winding.Append_Rectangle(10, 10, 10, 10);
  EXPECT_TRUE(winding.IsMouseOverPath(15, 15));

  clsWApath bar;
  bar.Append_Rectangle(0, 10, 40, 4);  // centre (20, 12)
  bar.SetAngle(90);
  // Turned 90 degrees about (20, 12), the bar stands at x 18 to 22 and y -8 to 32. So (20, 0)
  // hits, and (2, 12), which lies on the unturned bar, misses.
  EXPECT_TRUE(bar.IsMouseOverPath(20, 0));
  EXPECT_FALSE(bar.IsMouseOverPath(2, 12));
  EXPECT_FALSE(clsWApath().IsMouseOverPath(0, 0));
}

}  // namespace
