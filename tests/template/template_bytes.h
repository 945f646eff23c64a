#pragma once
// Template files laid out by hand, for tests that need sizes or fields the
// writer would never produce.
#include "support/test_folder.h"

#include <QByteArray>

#include <optional>

namespace vtl::test {

struct RawTemplate {
  QByteArray magic = "TPLT";
  QByteArray nameField = QByteArray("Spring") + QByteArray(26, ' ');
  int version = 3;
  int kind = 1;
  int frameCount = 2;
  QByteArray preview = "preview-bytes";
  QByteArray layers = "0123456789abcdefghij";  // as stored
  std::optional<int> previewSize;              // overrides the stored size
  std::optional<int> layersSize;

  QByteArray bytes() const {
    return magic + le32(0) + nameField + le32(version) + le32(kind) + le32(4) + le32(5) + le32(6) +
           le32(7) + le32(frameCount) + le32(0) + le32(0) +
           le32(previewSize.value_or(static_cast<int>(preview.size()))) + preview +
           le32(layersSize.value_or(static_cast<int>(layers.size()))) + layers;
  }
};

// Bytes that differ from block to block, so a misplaced block shows.
inline QByteArray pattern(int size) {
  QByteArray out(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + (i >> 15) * 7) & 0xff);
  return out;
}

}  // namespace vtl::test
