#include "jobs/upload_file_pictures.h"

#include "album/resource_file.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "canvas/picture_resampler.h"
#include "editor/album_cover.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/output_preview.h"
#include "editor/page_file.h"
#include "editor/photo_adjust.h"
#include "editor/spread_render.h"
#include "editor/spreads.h"
#include "jobs/pageflip_halves.h"
#include "jobs/upload_file.h"

#include <QColor>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vtl::jobs {

namespace {

QByteArray encodeJpeg(const QImage& picture, int quality) {
  canvas::JpegCodec codec;
  QByteArray jpeg;
  if (picture.isNull() || !codec.append(jpeg, canvas::preparePicture(picture).image, quality)) {
    return {};
  }
  return jpeg;
}

UploadPictures failed(const QString& error) {
  UploadPictures r;
  r.error = error;
  return r;
}

QString unreadablePage(const editor::AlbumSession& s, int spread) {
  const QString stored = spread >= 0 && spread < static_cast<int>(s.record.Pages.size())
                             ? s.record.Pages[static_cast<size_t>(spread)].PageFile
                             : QString();
  return UploadSpreadName(spread) + QStringLiteral("的页面文件无法读取：") + stored;
}

// The automatic colour levels, applied in the picture's own pixels: a print
// picture is tens of megabytes, and a copy of it per thread would double them.
void applyAutoColourLevels(QImage& picture) {
  const editor::ChannelTables tables = editor::AutoColourLevelTables(picture);
  for (int y = 0; y < picture.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qRgba(tables[0][qRed(p)], tables[1][qGreen(p)], tables[2][qBlue(p)], qAlpha(p));
    }
  }
}

// A session of its own for one spread: the record, folder and scale of `s`,
// an empty canvas.
editor::AlbumSession spreadSession(const editor::AlbumSession& s, int spread) {
  editor::AlbumSession w;
  w.record = s.record;
  w.albumFolder = s.albumFolder;
  w.displayScale = s.displayScale;
  w.options = s.options;
  w.currentSpread = spread;
  return w;
}

// True when loading the spread on `w`'s canvas would keep every photo where
// it is (each file still has the size its frame was placed for; see
// LoadPageFile) and only renew its canvas-size picture. The print takes each
// photo again from its file at print size, so that load would decode every
// photo once for nothing.
bool everyPhotoKeepsItsPlace(const editor::AlbumSession& w) {
  const int frames = editor::FrameCount(w.canvas);
  for (int n = 1; n <= frames; ++n) {
    if (!w.canvas.isLayer(editor::BoxLayer(n))) continue;
    const editor::FrameRecord record = editor::ReadFrame(w.canvas, n);
    const QString path = editor::FramePhotoPath(w, record);
    if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
    const QSize placed(record.number(editor::kFramePhotoWidth),
                       record.number(editor::kFramePhotoHeight));
    if (album::IsResourceFileName(path) ||
        w.canvas.layerRect(editor::ContentLayer(n)).isEmpty() ||
        canvas::photoPixelSize(path) != placed) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString UploadSpreadName(int spread) {
  return QStringLiteral("跨页 %1（%2）").arg(spread).arg(album::SpreadCaption(spread));
}

int SampleSpread(int spreadCount) {
  if (spreadCount <= 0) return -1;
  return std::min(2, spreadCount - 1);
}

QSize SampleContentSize(QSize preview) {
  if (preview.width() < 1 || preview.height() < 1) return {};
  const auto scaled = [](int side, int other, int target) {
    return std::max(1, static_cast<int>(std::lround(double(side) * target / other)));
  };
  if (preview.width() >= 2 * preview.height()) {
    return QSize(kSampleWideWidth, scaled(preview.height(), preview.width(), kSampleWideWidth));
  }
  return QSize(scaled(preview.width(), preview.height(), kSampleHeight), kSampleHeight);
}

QImage SampleImage(const QImage& preview) {
  const QSize content = SampleContentSize(preview.size());
  if (preview.isNull() || content.isEmpty()) return {};
  const QImage scaled = canvas::resamplePicture(preview, content);
  if (scaled.isNull()) return {};
  constexpr int border = kSampleMargin + kSampleFrame;
  QImage sample(content + QSize(2 * border, 2 * border), QImage::Format_RGB32);
  sample.fill(QColor(128, 128, 128));
  QPainter painter(&sample);
  painter.fillRect(QRect(kSampleFrame, kSampleFrame, content.width() + 2 * kSampleMargin,
                         content.height() + 2 * kSampleMargin),
                   Qt::white);
  painter.drawImage(QPoint(border, border), scaled);
  painter.end();
  return sample;
}

QByteArray SamplePicture(const QByteArray& previewJpeg) {
  return encodeJpeg(SampleImage(canvas::decodePhotoData(previewJpeg)),
                    editor::CoverJpegQuality(kUploadOutputKind));
}

QByteArray UploadCoverPicture(const editor::AlbumSession& s, int outputKind) {
  return encodeJpeg(editor::RenderAlbumCover(s, editor::kCoverThumbnail, false),
                    editor::CoverJpegQuality(outputKind));
}

UploadPictures SpreadPictures(const editor::AlbumSession& s, int spread) {
  UploadPictures r;
  if (spread == 0) {
    for (const int mode : {editor::kCoverBack, editor::kCoverFront}) {
      const QByteArray jpeg =
          encodeJpeg(editor::RenderAlbumCover(s, mode, false),
                     editor::CoverJpegQuality(kUploadOutputKind));
      if (jpeg.isEmpty()) return failed(unreadablePage(s, spread));
      r.jpegs.push_back(jpeg);
    }
    return r;
  }
  QByteArray preview;
  if (!editor::ReadOutputPreview(s, spread, preview)) return failed(unreadablePage(s, spread));
  // The pages are cut from the preview's own coefficients where the JPEG
  // allows: no second loss, and no more than the preview already holds.
  std::optional<SpreadHalves> halves = SplitSpreadPreview(preview);
  if (!halves) return failed(unreadablePage(s, spread));
  r.jpegs.push_back(std::move(halves->left));
  r.jpegs.push_back(std::move(halves->right));
  return r;
}

UploadPictures PrintPicture(const editor::AlbumSession& s, int spread) {
  editor::AlbumSession w = spreadSession(s, spread);
  const QString pageFile = editor::SafePageFilePath(s, spread);
  std::optional<canvas::LayeredImage> stored =
      pageFile.isEmpty() ? std::nullopt : editor::ReadPageFile(pageFile);
  if (!stored) return failed(unreadablePage(s, spread));
  w.canvas = std::move(*stored);
  // A photo whose file changed is placed anew, as the editor would show it.
  if (!everyPhotoKeepsItsPlace(w) && !editor::LoadPageFile(w, pageFile)) {
    return failed(unreadablePage(s, spread));
  }
  // Each photo is decoded once for its print and let go: kept, the decodes of
  // a whole book would fill the photo cache for nothing.
  QImage picture =
      editor::RenderSpread(w, w.displayScale, true, editor::Placeholders::Omitted,
                           canvas::PhotoCaching::DontKeep);
  w.canvas = canvas::LayeredImage();  // its pictures are not needed any more
  if (picture.isNull()) {
    return failed(UploadSpreadName(spread) + QStringLiteral("的印刷图片无法生成"));
  }
  applyAutoColourLevels(picture);
  UploadPictures r;
  r.jpegs.push_back(encodeJpeg(picture, kUploadPrintJpegQuality));
  if (r.jpegs.back().isEmpty()) {
    return failed(UploadSpreadName(spread) + QStringLiteral("的印刷图片无法生成"));
  }
  return r;
}

}  // namespace vtl::jobs
