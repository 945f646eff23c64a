/*
 * Turns a LayeredImage into a JSON description without changing it: the image size, the background
 * as "r,g,b" text, one entry per layer and one per drawing object. Each layer entry holds its
 * rectangle, visibility, transparency and a picture summary. The summary's "format" is the
 * encoding the stream encoder would choose, so it matches what saving would write.
 */
#include "canvas/layer_stream_inspect.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream.h"

#include <QJsonArray>

namespace vtl::canvas {
namespace {

// A null picture gets only "format", with no width or height keys.
QJsonObject describePicture(const Layer& layer) {
  const QImage& picture = layer.picture;
  QJsonObject description{
      {QStringLiteral("format"), QLatin1String(pictureEncodingName(streamEncoding(layer)))}};
  if (!picture.isNull()) {
    description.insert(QStringLiteral("width"), picture.width());
    description.insert(QStringLiteral("height"), picture.height());
  }
  return description;
}

}  // namespace

QJsonObject describeLayeredImage(const LayeredImage& image) {
  QJsonArray layers;
  // Entries follow stack order, so index 0 is always the background layer.
  for (int i = 0; i < image.layerCount(); ++i) {
    const Layer& layer = image.layer(i);
    layers.append(QJsonObject{
        {QStringLiteral("index"), i},
        {QStringLiteral("name"), layer.name},
        {QStringLiteral("left"), layer.left},
        {QStringLiteral("top"), layer.top},
        {QStringLiteral("width"), layer.width},
        {QStringLiteral("height"), layer.height},
        {QStringLiteral("visible"), layer.visible},
        {QStringLiteral("transparency"), layer.transparency},
        {QStringLiteral("picture"), describePicture(layer)},
    });
  }
  QJsonArray objects;
  for (int i = 0; i < image.objectCount(); ++i) {
    const DrawingObject& object = image.object(i);
    QJsonArray properties;
    // Properties stay in their stored order, as {key, value} pairs.
    for (const auto& [key, value] : object.properties()) {
      properties.append(
          QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    }
    objects.append(QJsonObject{
        {QStringLiteral("index"), i},
        {QStringLiteral("name"), object.name()},
        {QStringLiteral("properties"), properties},
    });
  }
  return QJsonObject{
      {QStringLiteral("width"), image.width()},
      {QStringLiteral("height"), image.height()},
      {QStringLiteral("background"), image.backgroundColorText()},
      {QStringLiteral("layers"), layers},
      {QStringLiteral("objects"), objects},
  };
}

}  // namespace vtl::canvas
