#pragma once
// The layered image behind every page canvas, template and book mock-up: an
// ordered stack of layers (layer 0 is the background) plus named drawing
// objects that serve as on-screen guides. A plain value type: copies are cheap
// because QImage shares its pixels until one side writes.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace vtl::canvas {

// Largest picture a layer may hold: the stream codec refuses bigger ones both
// ways, so whatever is saved can be loaded again.
inline constexpr qint64 kMaxPicturePixels = 100'000'000;
// JPEG cannot describe a side longer than this.
inline constexpr int kMaxPictureSide = 65500;

// True when `size` is a picture size a layer may hold (both sides positive).
bool isAllowedPictureSize(int width, int height);

enum class PictureEncoding : int { None = 0, Jpeg = 1, Png = 2 };

// A layer picture's bytes as read from a stream. While the picture is
// unchanged (the same QImage::cacheKey()) the encoder writes these bytes back
// as they are: re-saving a loaded page costs no encode and no second JPEG loss.
struct StoredPicture {
  qint64 key = 0;
  PictureEncoding encoding = PictureEncoding::None;
  QByteArray data;

  bool matches(const QImage& picture) const {
    return !data.isEmpty() && !picture.isNull() && picture.cacheKey() == key;
  }
};

// Something parsed from a layer's name (a frame's record), kept beside the
// layer so that reading it again costs no parse. It remembers the name it was
// parsed from: once the name is changed in any way it no longer applies.
class LayerNameMemo {
 public:
  explicit LayerNameMemo(QString parsedName) : m_parsedName(std::move(parsedName)) {}
  virtual ~LayerNameMemo() = default;
  bool isOf(const QString& name) const { return name == m_parsedName; }

 private:
  QString m_parsedName;
};

// Where a layer keeps its memo. Filled through a const layer (a read), by
// any thread, so the pointer is swapped atomically; copies share the memo.
class LayerNameMemoSlot {
 public:
  LayerNameMemoSlot() = default;
  LayerNameMemoSlot(const LayerNameMemoSlot& other) : m_memo(other.load()) {}
  LayerNameMemoSlot& operator=(const LayerNameMemoSlot& other) {
    store(other.load());
    return *this;
  }
  std::shared_ptr<const LayerNameMemo> load() const { return m_memo.load(); }
  void store(std::shared_ptr<const LayerNameMemo> memo) const { m_memo.store(std::move(memo)); }

 private:
  mutable std::atomic<std::shared_ptr<const LayerNameMemo>> m_memo;
};

struct Layer {
  // Arbitrary text kept with the layer (a frame keeps a whole XML record here).
  QString name;
  // Rectangle in canvas pixels; the picture is drawn scaled into it.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  // 0 (invisible) to 255 (opaque).
  int transparency = 255;
  // Null for an empty layer.
  QImage picture;
  // Filled by the stream decoder; stale (and ignored) once `picture` changes.
  StoredPicture stored;
  // What was last parsed from `name`; stale (and ignored) once `name` changes.
  LayerNameMemoSlot nameMemo;

  QRect rect() const { return QRect(left, top, width, height); }
};

// A named drawing object: an ordered list of (key, value) texts. Keys are
// compared without regard to case. The object's name is its "NAME" property,
// so setting "NAME" renames the object.
class DrawingObject {
 public:
  using Property = std::pair<QString, QString>;

  DrawingObject() = default;
  // An object with exactly these properties, or nullopt when a key is empty
  // or appears twice (compared without regard to case).
  static std::optional<DrawingObject> fromProperties(QList<Property> properties);

  QString name() const { return property(QStringLiteral("NAME")); }
  // The value of `key`, or "" when the object has no such key.
  QString property(const QString& key) const;
  bool hasProperty(const QString& key) const { return indexOf(key) >= 0; }
  // Replaces the value of an existing key in place (its position and the
  // spelling of the key stay), or appends the pair. False for an empty key.
  bool setProperty(const QString& key, const QString& value);
  const QList<Property>& properties() const { return m_properties; }

  bool operator==(const DrawingObject&) const = default;

 private:
  qsizetype indexOf(const QString& key) const;

  QList<Property> m_properties;
};

class LayeredImage {
 public:
  // One empty 0 x 0 background layer, white background colour.
  LayeredImage();

  // Size of the image: the rectangle size of the background layer.
  int width() const { return m_layers.front().width; }
  int height() const { return m_layers.front().height; }

  // Resets to a single background layer of `width` x `height` filled with the
  // background colour; drawing objects stay. False (and nothing changed) for a
  // size that a layer may not hold.
  bool newBlankImage(int width, int height);

  QColor backgroundColor() const { return m_background; }
  // "r,g,b", e.g. "255,255,255".
  QString backgroundColorText() const;
  // Takes "r,g,b" (three decimal values 0..255, blanks allowed around them),
  // and fills the background layer's picture with it. False (and nothing
  // changed) for any other text.
  bool setBackgroundColor(const QString& rgbText);
  void setBackgroundColor(QColor color);

  // Layers. Layer 0 is the background and always exists. Functions taking an
  // index return false or an empty value for an index out of range.
  int layerCount() const { return static_cast<int>(m_layers.size()); }
  bool isLayer(int index) const { return index >= 0 && index < layerCount(); }
  // Direct access; `index` must be valid.
  const Layer& layer(int index) const { return m_layers.at(index); }
  Layer& layer(int index) { return m_layers[index]; }
  const QList<Layer>& layers() const { return m_layers; }

  // Puts a layer on top of the stack and returns its index.
  int addLayer(Layer layer = Layer());
  // Removes a layer above the background; the layers above it move down by one.
  bool removeLayer(int index);
  // Removes every layer but the background.
  void clearLayers();

  QString layerName(int index) const;
  bool setLayerName(int index, const QString& name);
  QRect layerRect(int index) const;
  // Width and height must not be negative.
  bool setLayerRect(int index, const QRect& rect);
  bool setLayerVisible(int index, bool visible);
  // Kept within 0..255.
  bool setLayerTransparency(int index, int transparency);
  // Also drops the layer's stored bytes.
  bool setLayerPicture(int index, const QImage& picture);

  // Drawing objects, in creation order.
  int objectCount() const { return static_cast<int>(m_objects.size()); }
  bool isObject(int index) const { return index >= 0 && index < objectCount(); }
  const DrawingObject& object(int index) const { return m_objects.at(index); }
  const QList<DrawingObject>& objects() const { return m_objects; }
  // The first object named `name` (compared exactly), or -1.
  int findObject(const QString& name) const;
  // Appends an object whose "NAME" is `name`; returns its index.
  int createObject(const QString& name);
  // Appends a whole object (used by the stream decoder); returns its index.
  int addObject(DrawingObject object);
  bool setObjectProperty(int index, const QString& key, const QString& value);
  // "" for an unknown index or key.
  QString objectProperty(int index, const QString& key) const;
  bool removeObject(int index);

 private:
  void fillBackgroundLayer();

  QList<Layer> m_layers;
  QList<DrawingObject> m_objects;
  QColor m_background = Qt::white;
};

// Parses "r,g,b" colour text; an invalid QColor for anything else.
QColor colorFromRgbText(const QString& text);
QString rgbTextOfColor(QColor color);

}  // namespace vtl::canvas
