/*
 * Checks that describeLayeredImage turns a layered image into one JSON object: the canvas size and
 * background text, then each layer in index order with its geometry, visibility, transparency and
 * picture summary, then each drawing object with its properties in the order they were set. The
 * expected value is parsed from raw JSON and compared whole, so any extra, missing or reordered
 * entry fails.
 */
#include "canvas/layer_stream_inspect.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vtl::canvas;

TEST(DescribeLayeredImage, ListsLayersWithTheirPictureEncodingAndObjectsInOrder) {
  LayeredImage image;
  image.newBlankImage(200, 100);
  image.setBackgroundColor(QStringLiteral("1,2,3"));
  QImage alpha(8, 4, QImage::Format_ARGB32_Premultiplied);
  alpha.fill(Qt::transparent);
  Layer layer;
  layer.name = QStringLiteral("<Values><V02>2</V02></Values>");
  layer.left = -3;
  layer.top = 4;
  layer.width = 16;
  layer.height = 8;
  layer.visible = false;
  layer.transparency = 77;
  // A picture with alpha is summarised as png, while the background painted by newBlankImage is
  // jpeg; the default Layer added next has no picture, so its summary holds only the format none
  // and no size.
  layer.picture = alpha;
  image.addLayer(layer);
  image.addLayer(Layer{});
  const int object = image.createObject(QStringLiteral("PageInfo1"));
  image.setObjectProperty(object, QStringLiteral("TEXT"), QStringLiteral("空白页面"));
  image.setObjectProperty(object, QStringLiteral("KIND"), QStringLiteral("6"));

  const QJsonObject expected = QJsonDocument::fromJson(R"({
    "width": 200, "height": 100, "background": "1,2,3",
    "layers": [
      {"index": 0, "name": "", "left": 0, "top": 0, "width": 200, "height": 100,
       "visible": true, "transparency": 255,
       "picture": {"format": "jpeg", "width": 200, "height": 100}},
      {"index": 1, "name": "<Values><V02>2</V02></Values>", "left": -3, "top": 4,
       "width": 16, "height": 8, "visible": false, "transparency": 77,
       "picture": {"format": "png", "width": 8, "height": 4}},
      {"index": 2, "name": "", "left": 0, "top": 0, "width": 0, "height": 0,
       "visible": true, "transparency": 255, "picture": {"format": "none"}}
    ],
    "objects": [
      {"index": 0, "name": "PageInfo1", "properties": [
        {"key": "NAME", "value": "PageInfo1"},
        {"key": "TEXT", "value": "空白页面"},
        {"key": "KIND", "value": "6"}]}
    ]})")
                                   .object();
  // A typo in the raw JSON would give an empty object, so this stops the comparison from running
  // against a broken expectation.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(describeLayeredImage(image), expected)
      << QJsonDocument(describeLayeredImage(image)).toJson().toStdString();
}
