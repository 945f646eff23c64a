#include "editor/frames.h"

#include <cmath>

namespace vtl::editor {

int FrameCount(const canvas::LayeredImage& image) {
  return static_cast<int>(std::lround((image.layerCount() - 1) / 3.0));
}

std::array<int, 3> FrameLayers(int n) { return {3 * n, 3 * n - 1, 3 * n - 2}; }

FrameRecord ReadFrame(const canvas::LayeredImage& image, int n) {
  if (n < 1 || !image.isLayer(ContentLayer(n))) return FrameRecord();
  return FrameRecord::fromXml(image.layerName(ContentLayer(n)));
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
  for (int layer : FrameLayers(n)) image.removeLayer(layer);  // highest first
  return true;
}

}  // namespace vtl::editor
