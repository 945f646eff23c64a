#include "editor/output_preview.h"

#include "album/page_file_container.h"
#include "canvas/layer_picture_codec.h"
#include "editor/page_file.h"
#include "editor/spread_render.h"
#include "editor/spreads.h"

namespace vtl::editor {

bool ReadOutputPreview(const AlbumSession& s, int spread, QByteArray& jpeg) {
  jpeg.clear();
  const QString pageFile = SafePageFilePath(s, spread);
  if (pageFile.isEmpty() || !album::ReadPagePreview(pageFile, jpeg) || jpeg.isEmpty()) {
    jpeg.clear();
    return false;
  }
  // The check text is renewed with every save of the page: "OK" says no
  // frame is empty, so the stored preview is what an output shows.
  if (spread >= 0 && spread < static_cast<int>(s.record.Pages.size()) &&
      s.record.Pages[static_cast<size_t>(spread)].CheckResult == QLatin1String("OK")) {
    return true;
  }
  const std::optional<canvas::LayeredImage> stored = ReadPageFile(pageFile);
  // Layers that do not decode: the preview is all there is.
  if (!stored || !HoldsPlaceholder(*stored)) return true;
  const QImage picture = RenderStoredSpread(*stored, 1.0, Placeholders::Omitted);
  thread_local canvas::JpegCodec codec;
  QByteArray drawn;
  jpeg.clear();
  if (picture.isNull() ||
      !codec.append(drawn, canvas::preparePicture(picture).image, kPreviewJpegQuality)) {
    return false;
  }
  jpeg = std::move(drawn);
  return true;
}

}  // namespace vtl::editor
