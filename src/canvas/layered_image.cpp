/*
 * Implements the layer stack and drawing objects of a layered image. The background layer is
 * always at index 0, and its rectangle gives the image size. newBlankImage and setBackgroundColor
 * rebuild its picture as an opaque Format_RGB32 fill of the background colour. Setters that take
 * an index check it first and return false without changing anything. setLayerPicture and
 * setLayerName also drop what was derived from the old value: the stored bytes and the name memo.
 * Drawing objects keep their properties in insertion order, with case-insensitive, unique keys.
 */
#include "canvas/layered_image.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace vtl::canvas {

// The product is taken in 64 bits: 65500 x 65500 passes both side checks but is about 4.3 billion
// pixels and is refused, while 10000 x 10000 is exactly the limit and allowed.
bool isAllowedPictureSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         qint64(width) * height <= kMaxPicturePixels;
}

QColor colorFromRgbText(const QString& text) {
  // Example: " 255, 0 ,10" gives (255, 0, 10), while "1,2", "1,2,3,4" and "256,0,0" give an
  // invalid colour.
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 3) return {};
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    rgb[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || rgb[i] < 0 || rgb[i] > 255) return {};
  }
  return QColor(rgb[0], rgb[1], rgb[2]);
}

QString rgbTextOfColor(QColor color) {
  return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

// --- DrawingObject ---

std::optional<DrawingObject> DrawingObject::fromProperties(QList<Property> properties) {
  // A set keeps this linear: a stream may carry many properties.
  QSet<QString> keys;
  keys.reserve(properties.size());
  for (const Property& p : properties) {
    if (p.first.isEmpty()) return std::nullopt;
    // Case folding makes "Name" and "NAME" collide, matching the case-insensitive lookup in
    // indexOf.
    const QString folded = p.first.toCaseFolded();
    if (keys.contains(folded)) return std::nullopt;
    keys.insert(folded);
  }
  DrawingObject object;
  object.m_properties = std::move(properties);
  return object;
}

qsizetype DrawingObject::indexOf(const QString& key) const {
  for (qsizetype i = 0; i < m_properties.size(); ++i) {
    // The first match wins. Keys stay unique because fromProperties rejects duplicates and
    // setProperty only appends when no key matches.
    if (m_properties[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString DrawingObject::property(const QString& key) const {
  const qsizetype i = indexOf(key);
  return i >= 0 ? m_properties[i].second : QString();
}

bool DrawingObject::setProperty(const QString& key, const QString& value) {
  if (key.isEmpty()) return false;
  const qsizetype i = indexOf(key);
  if (i >= 0) {
    m_properties[i].second = value;
  } else {
    m_properties.append({key, value});
  }
  return true;
}

// --- LayeredImage ---

LayeredImage::LayeredImage() : m_layers(1) {}

// Other layers are discarded, while drawing objects and the background colour stay.
bool LayeredImage::newBlankImage(int width, int height) {
  if (!isAllowedPictureSize(width, height)) return false;
  Layer background;
  background.width = width;
  background.height = height;
  m_layers = {std::move(background)};
  fillBackgroundLayer();
  return true;
}

QString LayeredImage::backgroundColorText() const { return rgbTextOfColor(m_background); }

bool LayeredImage::setBackgroundColor(const QString& rgbText) {
  const QColor color = colorFromRgbText(rgbText);
  if (!color.isValid()) return false;
  setBackgroundColor(color);
  return true;
}

void LayeredImage::setBackgroundColor(QColor color) {
  // The colour is rebuilt from red, green and blue, so any alpha is dropped and the background
  // stays opaque.
  m_background = QColor(color.red(), color.green(), color.blue());
  fillBackgroundLayer();
}

void LayeredImage::fillBackgroundLayer() {
  Layer& background = m_layers.front();
  // An empty (0 x 0) background has nothing to fill.
  if (!isAllowedPictureSize(background.width, background.height)) return;
  const QSize size(background.width, background.height);
  if (background.picture.size() != size || background.picture.format() != QImage::Format_RGB32) {
    background.picture = QImage(size, QImage::Format_RGB32);
  }
  background.picture.fill(m_background);
}

int LayeredImage::addLayer(Layer layer) {
  m_layers.append(std::move(layer));
  return layerCount() - 1;
}

bool LayeredImage::removeLayer(int index) {
  // Index 0 is refused, so the background layer can never be removed.
  if (index < 1 || index >= layerCount()) return false;
  m_layers.removeAt(index);
  return true;
}

void LayeredImage::clearLayers() { m_layers.resize(1); }

QString LayeredImage::layerName(int index) const {
  return isLayer(index) ? m_layers[index].name : QString();
}

bool LayeredImage::setLayerName(int index, const QString& name) {
  if (!isLayer(index)) return false;
  m_layers[index].name = name;
  m_layers[index].nameMemo.store(nullptr);
  return true;
}

QRect LayeredImage::layerRect(int index) const {
  return isLayer(index) ? m_layers[index].rect() : QRect();
}

bool LayeredImage::setLayerRect(int index, const QRect& rect) {
  // Zero width or height is accepted. For layer 0 this changes width() and height() without
  // refilling the background picture.
  if (!isLayer(index) || rect.width() < 0 || rect.height() < 0) return false;
  Layer& l = m_layers[index];
  l.left = rect.left();
  l.top = rect.top();
  l.width = rect.width();
  l.height = rect.height();
  return true;
}

bool LayeredImage::setLayerVisible(int index, bool visible) {
  if (!isLayer(index)) return false;
  m_layers[index].visible = visible;
  return true;
}

bool LayeredImage::setLayerTransparency(int index, int transparency) {
  if (!isLayer(index)) return false;
  // Example: 300 becomes 255 and -5 becomes 0.
  m_layers[index].transparency = std::clamp(transparency, 0, 255);
  return true;
}

bool LayeredImage::setLayerPicture(int index, const QImage& picture) {
  if (!isLayer(index)) return false;
  m_layers[index].picture = picture;
  // Clearing the stored bytes makes the encoder encode the new picture rather than write the old
  // bytes back.
  m_layers[index].stored = {};
  return true;
}

int LayeredImage::findObject(const QString& name) const {
  // An empty name would otherwise match any object without a NAME property, since name() returns
  // "" for it.
  if (name.isEmpty()) return -1;
  for (int i = 0; i < objectCount(); ++i) {
    if (m_objects[i].name() == name) return i;
  }
  return -1;
}

int LayeredImage::createObject(const QString& name) {
  DrawingObject object;
  // An empty `name` still adds a NAME property, with an empty value.
  object.setProperty(QStringLiteral("NAME"), name);
  return addObject(std::move(object));
}

int LayeredImage::addObject(DrawingObject object) {
  m_objects.append(std::move(object));
  return objectCount() - 1;
}

bool LayeredImage::setObjectProperty(int index, const QString& key, const QString& value) {
  return isObject(index) && m_objects[index].setProperty(key, value);
}

QString LayeredImage::objectProperty(int index, const QString& key) const {
  return isObject(index) ? m_objects[index].property(key) : QString();
}

bool LayeredImage::removeObject(int index) {
  if (!isObject(index)) return false;
  m_objects.removeAt(index);
  return true;
}

}  // namespace vtl::canvas
