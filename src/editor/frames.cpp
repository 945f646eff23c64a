/*
 * Reads and writes the frame records kept as content-layer names, counts frames from the layer
 * count, and adds or removes a frame's three layers together. ReadFrame keeps the parsed record in
 * the layer's name memo and reuses it only while the memo still matches the layer's current name.
 * WriteFrame renames the layer, so the next read parses the new name again without any other
 * bookkeeping.
 */
#include "editor/frames.h"

#include <cmath>
#include <memory>

namespace vtl::editor {
namespace {

// A content layer's record as parsed from its name, kept beside the layer:
// frames are read far more often than written.
struct ParsedFrameRecord final : canvas::LayerNameMemo {
  ParsedFrameRecord(const QString& name, const FrameRecord& parsed)
      : LayerNameMemo(name), record(parsed) {}
  FrameRecord record;
};

}  // namespace

int FrameCount(const canvas::LayeredImage& image) {
  // Example: 7 layers give (7 - 1) / 3 = 2 frames; 8 layers give 2.33, which rounds to 2.
  return static_cast<int>(std::lround((image.layerCount() - 1) / 3.0));
}

std::array<int, 3> FrameLayers(int n) { return {3 * n, 3 * n - 1, 3 * n - 2}; }

FrameRecord ReadFrame(const canvas::LayeredImage& image, int n) {
  if (n < 1 || !image.isLayer(ContentLayer(n))) return FrameRecord();
  const canvas::Layer& layer = image.layer(ContentLayer(n));
  const std::shared_ptr<const canvas::LayerNameMemo> memo = layer.nameMemo.load();
  // isOf rejects a memo left from an earlier name; a mismatch falls through to a fresh parse, and
  // that parse replaces the memo.
  if (const auto* parsed = dynamic_cast<const ParsedFrameRecord*>(memo.get());
      parsed && parsed->isOf(layer.name)) {
    return parsed->record;
  }
  FrameRecord record = FrameRecord::fromXml(layer.name);
  layer.nameMemo.store(std::make_shared<const ParsedFrameRecord>(layer.name, record));
  return record;
}

bool WriteFrame(canvas::LayeredImage& image, int n, const FrameRecord& record) {
  if (n < 1 || !image.isLayer(ContentLayer(n))) return false;
  return image.setLayerName(ContentLayer(n), record.toXml());
}

int FindFrameOnSide(const canvas::LayeredImage& image, int side) {
  const int count = FrameCount(image);
  for (int n = 1; n <= count; ++n) {
    if (ReadFrame(image, n).side() == side) return n;
  }
  return -1;
}

std::array<int, 3> AddFrame(canvas::LayeredImage& image) {
  const int lowest = image.addLayer();
  const int content = image.addLayer();
  const int box = image.addLayer();
  return {lowest, content, box};
}

bool RemoveFrame(canvas::LayeredImage& image, int n) {
  if (n < 1 || !image.isLayer(BoxLayer(n))) return false;
  // Going highest first keeps the remaining numbers valid: removing 3n - 2 first would shift 3n -
  // 1 and 3n down by one before they were removed.
  for (int layer : FrameLayers(n)) image.removeLayer(layer);  // highest first
  return true;
}

}  // namespace vtl::editor
