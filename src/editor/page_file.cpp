#include "editor/page_file.h"

#include "album/page_file_container.h"
#include "album/resource_file.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream.h"
#include "canvas/photo_decode_ahead.h"
#include "canvas/photo_decoder.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/spread_render.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::editor {

namespace {

QByteArray previewJpeg(const AlbumSession& s) {
  // One compressor per thread, reused: a spread switch saves a page each time.
  thread_local canvas::JpegCodec codec;
  QByteArray bytes;
  const QImage preview = RenderSpread(s, 1.0, false, Placeholders::Drawn);
  if (!codec.append(bytes, canvas::preparePicture(preview).image, kPreviewJpegQuality)) return {};
  return bytes;
}

// Frame n's photo file, when LoadPageFile takes the photo again from it.
QString reloadedPhotoPath(const AlbumSession& s, const FrameRecord& record) {
  const QString path = FramePhotoPath(s, record);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// While the file still has the size the frame was placed for, the photo keeps
// its place and size in the frame (the user's zoom and pan).
bool keepsItsPlace(const AlbumSession& s, int n, const FrameRecord& record, const QString& path) {
  const QSize recorded(record.number(kFramePhotoWidth), record.number(kFramePhotoHeight));
  return !s.canvas.layerRect(ContentLayer(n)).isEmpty() && canvas::photoPixelSize(path) == recorded;
}

// Takes the photo of frame n again from its file, so the spread shows the
// file's pixels rather than the copy stored in the page. A file of another
// size is placed anew. A missing file keeps the stored pixels.
void reloadFramePhoto(AlbumSession& s, int n) {
  const FrameRecord record = ReadFrame(s.canvas, n);
  const QString path = reloadedPhotoPath(s, record);
  if (path.isEmpty()) return;
  const int content = ContentLayer(n);
  if (keepsItsPlace(s, n, record, path)) {
    const QSize kept = s.canvas.layerRect(content).size() * kKeptPictureZoom;
    const QImage picture = PreparePhoto(path, record, kept);
    if (!picture.isNull()) {
      s.canvas.setLayerPicture(content, picture);
      return;
    }
  }
  RenderFramePhoto(s, n, path);
}

bool samePath(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

bool currentSpreadIsValid(const AlbumSession& s) {
  return s.currentSpread >= 0 && s.currentSpread < static_cast<int>(s.record.Pages.size());
}

}  // namespace

void SetBlankSpread(AlbumSession& s) {
  s.canvas.clearLayers();
  s.canvas.newBlankImage(2 * s.pageWidth(), s.pageHeight());
  s.canvas.setBackgroundColor(QStringLiteral("255,255,255"));
  s.selectedFrame = 0;
  s.currentPageUnreadable = false;
}

bool SavePageFile(AlbumSession& s, const QString& target) {
  const QByteArray preview = previewJpeg(s);
  const QByteArray stream = canvas::encodeLayerStream(s.canvas, kLayerJpegQuality);
  if (preview.isEmpty() || stream.isEmpty() || !album::WritePageFile(target, preview, stream)) {
    platform::prompter().info(QStringLiteral("保存页面失败：") + target, QStringLiteral("错误"));
    return false;
  }
  if (currentSpreadIsValid(s)) {
    s.record.Pages[s.currentSpread].CheckResult = ComputeCheckResult(s);
    if (samePath(target, s.pageFilePath(s.currentSpread))) {
      s.currentPageUnreadable = false;
      if (s.currentSpread < static_cast<int>(s.strip.size())) {
        s.strip[s.currentSpread].preview = preview;
      }
    }
  }
  return true;
}

std::optional<canvas::LayeredImage> ReadPageFile(const QString& path) {
  QByteArray stream;
  if (path.isEmpty() || !album::ReadPageLayerStream(path, stream)) return std::nullopt;
  return canvas::decodeLayerStream(stream);
}

bool LoadPageFile(AlbumSession& s, const QString& path) {
  std::optional<canvas::LayeredImage> image = ReadPageFile(path);
  if (!image) {
    SetBlankSpread(s);
    s.currentPageUnreadable = true;
    return false;
  }
  s.canvas = std::move(*image);
  s.selectedFrame = 0;
  s.currentPageUnreadable = false;
  canvas::PhotoDecodeAhead ahead;
  for (const auto& [path, size] : ReloadedPhotoDecodes(s)) ahead.add(path, size);
  const int frames = FrameCount(s.canvas);
  for (int n = 1; n <= frames; ++n) {
    if (s.canvas.isLayer(BoxLayer(n))) reloadFramePhoto(s, n);
  }
  return true;
}

std::vector<std::pair<QString, QSize>> ReloadedPhotoDecodes(const AlbumSession& s) {
  std::vector<std::pair<QString, QSize>> decodes;
  const int frames = FrameCount(s.canvas);
  for (int n = 1; n <= frames; ++n) {
    if (!s.canvas.isLayer(BoxLayer(n))) continue;
    const FrameRecord record = ReadFrame(s.canvas, n);
    const QString path = reloadedPhotoPath(s, record);
    if (path.isEmpty() || album::IsResourceFileName(path)) continue;
    if (keepsItsPlace(s, n, record, path)) {
      const QSize kept = s.canvas.layerRect(ContentLayer(n)).size() * kKeptPictureZoom;
      decodes.emplace_back(path, PreparedPhotoDecodeSize(record, kept));
    } else if (const auto size = FramePhotoDecodeSize(s, n, path)) {
      decodes.emplace_back(path, *size);
    }
  }
  return decodes;
}

QString ComputeCheckResult(const AlbumSession& s) {
  return ComputeCheckResult(s.canvas, s.currentSpread);
}

QString ComputeCheckResult(const canvas::LayeredImage& image, int spread) {
  bool leftUsed = false;
  bool rightUsed = false;
  bool blankFrame = false;
  const int frames = FrameCount(image);
  for (int n = 1; n <= frames; ++n) {
    const FrameRecord record = ReadFrame(image, n);
    if (record.side() == 0) leftUsed = true;
    if (record.side() == 1) rightUsed = true;
    if (record.kind() == kFrameKindPhoto &&
        PhotoOfFrame(record.photoReference(), QStringLiteral("FILE")).isEmpty()) {
      blankFrame = true;
    }
  }
  // The flyleaf's left page is the inside of the cover: only its right page counts.
  const bool blankPage = spread == 1 ? !rightUsed : !(leftUsed && rightUsed);
  QString text;
  if (blankFrame) text = QStringLiteral("空白图框");
  if (blankPage) text += QStringLiteral(",空白页面");
  return text.isEmpty() ? QStringLiteral("OK") : text;
}

}  // namespace vtl::editor
