#include "editor/album_cover.h"

#include "album/page_file_container.h"
#include "canvas/compositor.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream.h"
#include "canvas/photo_decoder.h"
#include "editor/output_preview.h"
#include "editor/spreads.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <optional>

namespace vtl::editor {

namespace {

// The two covers on the cover spread's preview, w x h: back cover left, front
// cover right. The front cover's cut starts one pixel left of the middle, as
// every stored cover picture was made.
QImage cutCover(const QImage& preview, bool frontCover) {
  const int w = preview.width();
  const int h = preview.height();
  const QRect rect = frontCover ? QRect(w / 2 - 1, 0, w / 2, h) : QRect(0, 0, w / 2, h);
  return preview.copy(rect);
}

QImage coverPreview(const AlbumSession& s, Placeholders placeholders) {
  if (s.record.PageCount < 1 || s.record.Pages.empty()) return {};
  QByteArray bytes;
  if (placeholders == Placeholders::Omitted) {
    if (!ReadOutputPreview(s, 0, bytes)) return {};
  } else {
    const QString pageFile = SafePageFilePath(s, 0);
    if (pageFile.isEmpty() || !album::ReadPagePreview(pageFile, bytes) || bytes.isEmpty()) {
      return {};
    }
  }
  QImage preview = canvas::decodePhotoData(bytes);
  // A preview narrower than two pixels has no halves to cut.
  if (preview.width() < 2 || preview.height() < 1) return {};
  return preview;
}

std::optional<canvas::LayeredImage> loadMockup(int sizeClass) {
  const QString path = CoverMockupPath(sizeClass);
  if (path.isEmpty()) return std::nullopt;
  const auto bytes = platform::readWholeFile(path);
  if (!bytes) return std::nullopt;
  return canvas::decodeLayerStream(*bytes);
}

// Puts the covers into the mock-up's "FRONT" and "BACK" layers and flattens it.
QImage coverInMockup(canvas::LayeredImage mockup, const QImage& front, const QImage& back,
                     bool blackBackground) {
  for (int i = mockup.layerCount() - 1; i >= 0; --i) {
    const canvas::Layer& layer = mockup.layer(i);
    const QString name = layer.name.toUpper();
    const bool isFront = name == QLatin1String("FRONT");
    if (!isFront && name != QLatin1String("BACK")) continue;
    if (layer.width <= 0 || layer.height <= 0) continue;
    const QImage& cover = isFront ? front : back;
    mockup.setLayerPicture(i, cover.scaled(layer.width, layer.height, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation));
  }
  if (blackBackground) {
    // Black under the layers, where the mock-up is transparent; the
    // background layer keeps its own picture.
    const QImage backgroundPicture = mockup.layer(0).picture;
    mockup.setBackgroundColor(QColor(0, 0, 0));
    mockup.setLayerPicture(0, backgroundPicture);
  }
  return canvas::RenderLayeredImage(mockup);
}

}  // namespace

int CoverJpegQuality(int outputKind) {
  if (outputKind == kCoverOutputBest) return 95;
  return std::clamp(100 - outputKind, 5, 100);
}

QString CoverMockupPath(int sizeClass) {
  if (sizeClass < 0 || sizeClass > 2) return {};
  return platform::appPath(QStringLiteral("data\\Thumb\\") + QString::number(sizeClass) +
                           QStringLiteral(".abt"));
}

QImage RenderAlbumCover(const AlbumSession& s, int mode, bool blackBackground,
                        Placeholders placeholders) {
  if (mode < kCoverFront || mode > kCoverThumbnail) return {};
  const QImage preview = coverPreview(s, placeholders);
  if (preview.isNull()) return {};
  const QImage frontCover = cutCover(preview, true);
  const QImage backCover = cutCover(preview, false);
  // Seen from behind, the back cover takes the front cover's place.
  const bool fromBehind = mode == kCoverBack;
  const QImage& inFront = fromBehind ? backCover : frontCover;
  const QImage& inBack = fromBehind ? frontCover : backCover;

  const auto mockup = loadMockup(s.record.Size);
  QImage picture = mockup ? coverInMockup(*mockup, inFront, inBack, blackBackground) : inFront;
  if (picture.isNull()) return {};
  if (mode == kCoverThumbnail) {
    picture = picture.scaled(kCoverThumbnailSide, kCoverThumbnailSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
  }
  // Mode 1 gets no further change: the swap above already shows the back
  // cover where the viewer looks, a mirror would make its text unreadable, and
  // a colour change would show a cover other than the one that is printed.
  return picture;
}

bool DrawAlbumCover(const AlbumSession& s, const QString& target, int mode, bool blackBackground,
                    int outputKind, Placeholders placeholders) {
  const QImage picture = RenderAlbumCover(s, mode, blackBackground, placeholders);
  if (picture.isNull() || target.isEmpty()) return false;
  thread_local canvas::JpegCodec codec;
  QByteArray jpeg;
  if (!codec.append(jpeg, canvas::preparePicture(picture).image, CoverJpegQuality(outputKind))) {
    return false;
  }
  return platform::writeFileAtomically(target, jpeg);
}

}  // namespace vtl::editor
