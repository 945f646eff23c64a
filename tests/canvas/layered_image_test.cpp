/*
 * Checks the layered-image model: an image always keeps at least its background layer,
 * newBlankImage resets the layers but keeps the drawing objects, and indexed setters refuse
 * indices out of range rather than changing anything. It also checks how background colour text is
 * parsed, how transparency is clamped and rectangles are checked, that setting a picture drops its
 * stored bytes, and that copies do not share state. Drawing objects are compared by exact name,
 * while their property keys are matched without regard to case.
 */
#include "canvas/layered_image.h"

#include <gtest/gtest.h>

using namespace vtl::canvas;

namespace {

QStringList layerNames(const LayeredImage& image) {
  QStringList names;
  for (const Layer& layer : image.layers()) names << layer.name;
  return names;
}

// An image with a background and three named layers "a", "b", "c".
LayeredImage imageWithLayers() {
  LayeredImage image;
  // A 20 by 10 canvas with the empty background at index 0, so the named layers take indices 1 to
  // 3.
  image.newBlankImage(20, 10);
  for (const char* name : {"a", "b", "c"}) {
    Layer layer;
    layer.name = QString::fromLatin1(name);
    image.addLayer(layer);
  }
  return image;
}

}  // namespace

TEST(LayeredImage, StartsWithOneEmptyBackgroundLayer) {
  const LayeredImage image;
  EXPECT_EQ(image.layerCount(), 1);
  EXPECT_EQ(image.width(), 0);
  EXPECT_EQ(image.height(), 0);
  EXPECT_TRUE(image.layer(0).picture.isNull());
  EXPECT_EQ(image.backgroundColorText(), QStringLiteral("255,255,255"));
  EXPECT_EQ(image.objectCount(), 0);
}

TEST(LayeredImage, NewBlankImageLeavesOneBackgroundFilledWithTheBackgroundColour) {
  LayeredImage image = imageWithLayers();
  ASSERT_TRUE(image.setBackgroundColor(QStringLiteral("10,20,30")));
  image.createObject(QStringLiteral("Margin"));

  // The old layers are dropped and only the new background remains, painted with the colour set
  // before the call.
  ASSERT_TRUE(image.newBlankImage(2 * 300, 200));
  EXPECT_EQ(image.layerCount(), 1);
  EXPECT_EQ(image.width(), 600);
  EXPECT_EQ(image.height(), 200);
  EXPECT_EQ(image.layerRect(0), QRect(0, 0, 600, 200));
  const QImage& picture = image.layer(0).picture;
  ASSERT_EQ(picture.size(), QSize(600, 200));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(picture.pixel(599, 199), qRgb(10, 20, 30));
  // The object created before the reset is still found.
  EXPECT_EQ(image.findObject(QStringLiteral("Margin")), 0);  // guides are not layers

  for (const QSize bad :
       {QSize(0, 10), QSize(10, -1), QSize(kMaxPictureSide + 1, 1), QSize(20000, 20000)}) {
    // A refused size leaves the canvas as it was: still 600 wide.
    EXPECT_FALSE(image.newBlankImage(bad.width(), bad.height()))
        << bad.width() << "x" << bad.height();
    EXPECT_EQ(image.width(), 600);
  }
}

TEST(LayeredImage, BackgroundColourTextIsThreeValuesFrom0To255) {
  struct Case {
    const char* text;
    bool ok;
    QRgb rgb;
  };
  const Case cases[] = {
      {"255,255,255", true, qRgb(255, 255, 255)},
      {"0,0,0", true, qRgb(0, 0, 0)},
      {" 200, 150 ,100 ", true, qRgb(200, 150, 100)},
      {"1,2", false, 0},
      {"1,2,3,4", false, 0},
      {"256,0,0", false, 0},
      {"-1,0,0", false, 0},
      {"a,b,c", false, 0},
      {"", false, 0},
      {"1,,3", false, 0},
  };
  for (const Case& c : cases) {
    LayeredImage image;
    image.newBlankImage(4, 4);
    image.setBackgroundColor(QColor(9, 9, 9));
    EXPECT_EQ(image.setBackgroundColor(QString::fromLatin1(c.text)), c.ok) << c.text;
    // A refused text keeps the previous colour, both in the stored value and in the painted
    // background.
    const QRgb expected = c.ok ? c.rgb : qRgb(9, 9, 9);
    EXPECT_EQ(image.backgroundColor().rgb(), expected) << c.text;
    // A valid colour also repaints the background layer's picture.
    EXPECT_EQ(image.layer(0).picture.pixel(3, 3), expected) << c.text;
  }
}

TEST(LayeredImage, RemovingALayerMovesTheLayersAboveItDown) {
  LayeredImage image = imageWithLayers();
  Layer top;
  top.name = QStringLiteral("d");
  // addLayer returns the new layer's index: the background and three layers fill 0 to 3, so the
  // new one gets 4.
  EXPECT_EQ(image.addLayer(top), 4);

  EXPECT_TRUE(image.removeLayer(2));
  EXPECT_EQ(layerNames(image), (QStringList{"", "a", "c", "d"}));
  EXPECT_EQ(image.layerName(2), QStringLiteral("c"));

  // Index 0 cannot be removed; after the removal above the highest index is 3, so 4 is out of
  // range as well.
  EXPECT_FALSE(image.removeLayer(0));  // the background stays
  EXPECT_FALSE(image.removeLayer(4));
  EXPECT_FALSE(image.removeLayer(-1));
  EXPECT_EQ(image.layerCount(), 4);

  // Clearing leaves only the background layer and does not change the canvas width.
  image.clearLayers();
  EXPECT_EQ(image.layerCount(), 1);
  EXPECT_EQ(image.width(), 20);
}

TEST(LayeredImage, LayerAccessorsRefuseIndicesOutOfRange) {
  LayeredImage image = imageWithLayers();
  for (const int bad : {-1, 4, 100}) {
    EXPECT_FALSE(image.setLayerName(bad, QStringLiteral("x")));
    EXPECT_FALSE(image.setLayerRect(bad, QRect(0, 0, 1, 1)));
    EXPECT_FALSE(image.setLayerVisible(bad, false));
    EXPECT_FALSE(image.setLayerTransparency(bad, 1));
    EXPECT_FALSE(image.setLayerPicture(bad, QImage(1, 1, QImage::Format_RGB32)));
    EXPECT_EQ(image.layerName(bad), QString());
    EXPECT_EQ(image.layerRect(bad), QRect());
  }
  EXPECT_EQ(layerNames(image), (QStringList{"", "a", "b", "c"}));
}

TEST(LayeredImage, LayerGeometryAndTransparency) {
  LayeredImage image = imageWithLayers();
  // A zero height is accepted, and so is a rectangle reaching past the canvas on the left.
  EXPECT_TRUE(image.setLayerRect(2, QRect(-15, 7, 300, 0)));
  EXPECT_EQ(image.layerRect(2), QRect(-15, 7, 300, 0));
  // A negative width is refused and leaves the earlier rectangle in place.
  EXPECT_FALSE(image.setLayerRect(2, QRect(0, 0, -1, 5)));
  EXPECT_EQ(image.layerRect(2), QRect(-15, 7, 300, 0));

  // Transparency is clamped to 0 to 255, not refused: 300 becomes 255 and -4 becomes 0.
  EXPECT_TRUE(image.setLayerTransparency(1, 300));
  EXPECT_EQ(image.layer(1).transparency, 255);
  EXPECT_TRUE(image.setLayerTransparency(1, -4));
  EXPECT_EQ(image.layer(1).transparency, 0);
}

TEST(LayeredImage, SettingAPictureDropsTheStoredBytes) {
  LayeredImage image = imageWithLayers();
  QImage picture(2, 2, QImage::Format_RGB32);
  image.layer(1).picture = picture;
  // The stored bytes record the picture's cache key, which is how matches tells that they still
  // belong to this picture.
  image.layer(1).stored = {picture.cacheKey(), PictureEncoding::Jpeg, QByteArray("jpeg")};
  ASSERT_TRUE(image.layer(1).stored.matches(image.layer(1).picture));
  // The stored bytes are dropped even though the same picture is set again.
  image.setLayerPicture(1, picture);
  EXPECT_TRUE(image.layer(1).stored.data.isEmpty());
}

TEST(LayeredImage, CopiesAreIndependentValues) {
  LayeredImage original = imageWithLayers();
  original.setBackgroundColor(QColor(1, 2, 3));
  LayeredImage copy = original;
  copy.setLayerName(1, QStringLiteral("changed"));
  // Writing to the copy's picture must not show in the original, so the two do not share pixel
  // data once one is written.
  copy.layer(0).picture.setPixel(0, 0, qRgb(200, 200, 200));
  copy.createObject(QStringLiteral("Margin"));

  EXPECT_EQ(original.layerName(1), QStringLiteral("a"));
  EXPECT_EQ(original.layer(0).picture.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(original.objectCount(), 0);
}

TEST(DrawingObjects, UnknownOrEmptyNamesAreNotFound) {
  LayeredImage image;
  EXPECT_EQ(image.findObject(QStringLiteral("Margin")), -1);
  EXPECT_EQ(image.createObject(QStringLiteral("Margin")), 0);
  EXPECT_EQ(image.createObject(QStringLiteral("PageInfo0")), 1);
  EXPECT_EQ(image.findObject(QStringLiteral("PageInfo0")), 1);
  // Names compare exactly, while property keys do not, as the next test shows.
  EXPECT_EQ(image.findObject(QStringLiteral("margin")), -1);  // names compare exactly
  EXPECT_EQ(image.findObject(QString()), -1);
  EXPECT_EQ(image.objectProperty(7, QStringLiteral("KIND")), QString());
  EXPECT_FALSE(image.setObjectProperty(7, QStringLiteral("KIND"), QStringLiteral("2")));
  // Both an index past the end and a negative one are refused.
  EXPECT_FALSE(image.setObjectProperty(-1, QStringLiteral("KIND"), QStringLiteral("2")));
}

TEST(DrawingObjects, SetReplacesAKeyWithoutRegardToCaseAndKeepsTheOrder) {
  LayeredImage image;
  const int margin = image.createObject(QStringLiteral("Margin"));
  for (const auto& [key, value] : {std::pair{"KIND", "2"},
                                   {"PenColor", "200,200,200"},
                                   {"TRANSPARENCY", "200"},
                                   {"VISIBLE", "1"}}) {
    ASSERT_TRUE(
        image.setObjectProperty(margin, QString::fromLatin1(key), QString::fromLatin1(value)));
  }
  // A key matching an existing one without regard to case replaces its value in place, and the
  // first spelling of the key is kept, as PenColor in the expected list shows.
  EXPECT_TRUE(image.setObjectProperty(margin, QStringLiteral("PENCOLOR"), QStringLiteral("1,2,3")));
  EXPECT_TRUE(image.setObjectProperty(margin, QStringLiteral("visible"), QStringLiteral("0")));
  // An empty key is refused.
  EXPECT_FALSE(image.setObjectProperty(margin, QString(), QStringLiteral("x")));

  // NAME comes first because createObject sets it, and the others follow in the order they were
  // first set.
  const QList<DrawingObject::Property> expected = {{"NAME", "Margin"},
                                                   {"KIND", "2"},
                                                   {"PenColor", "1,2,3"},
                                                   {"TRANSPARENCY", "200"},
                                                   {"VISIBLE", "0"}};
  EXPECT_EQ(image.object(margin).properties(), expected);
  EXPECT_EQ(image.objectProperty(margin, QStringLiteral("pencolor")), QStringLiteral("1,2,3"));
  EXPECT_EQ(image.objectProperty(margin, QStringLiteral("TEXT")), QString());
}

TEST(DrawingObjects, TheNamePropertyIsTheName) {
  LayeredImage image;
  const int index = image.createObject(QStringLiteral("PageLeft"));
  // The key name matches NAME regardless of case, so setting it renames the object, and lookups by
  // the old name fail.
  image.setObjectProperty(index, QStringLiteral("name"), QStringLiteral("PageRight"));
  EXPECT_EQ(image.object(index).name(), QStringLiteral("PageRight"));
  EXPECT_EQ(image.findObject(QStringLiteral("PageRight")), index);
  EXPECT_EQ(image.findObject(QStringLiteral("PageLeft")), -1);
}

TEST(DrawingObjects, FromPropertiesRefusesEmptyAndRepeatedKeys) {
  using P = QList<DrawingObject::Property>;
  EXPECT_TRUE(DrawingObject::fromProperties(P{{"NAME", "x"}, {"KIND", "2"}}));
  EXPECT_TRUE(DrawingObject::fromProperties(P{}));
  // Repeated keys are found without regard to case, and an empty list is accepted.
  EXPECT_FALSE(DrawingObject::fromProperties(P{{"KIND", "2"}, {"kind", "3"}}));
  EXPECT_FALSE(DrawingObject::fromProperties(P{{"", "2"}}));
}
