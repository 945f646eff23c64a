/*
 * Puts a photo file into a frame of the canvas and makes the picture shown there. openPhoto learns
 * the file's pixel size (a resource container's payload is read once and kept), placementOf
 * centres an aspect-kept rectangle on the frame's box and sizes the picture to keep, and
 * preparedPicture decodes at a reduced size, then turns, mirrors, flips and tone-adjusts it.
 * RenderFramePhoto chains the three and writes the picture, its rectangle and the frame record.
 * The other exported functions give single steps: a prepared picture, a decode size, the oriented
 * size, or the frame photo's path.
 */
#include "editor/frame_photo.h"

#include "album/resource_file.h"
#include "canvas/photo_decoder.h"
#include "editor/frames.h"
#include "editor/photo_adjust.h"
#include "platform/rounding.h"
#include "platform/stored_path.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vtl::editor {
namespace {

using platform::roundHalfEven;

// A photo file opened far enough to know its pixel size; a container's
// payload is held so that it is read once.
struct PhotoSource {
  QString path;
  bool fromContainer = false;
  album::ResourceHeader header;
  QByteArray payload;
  QSize fileSize;
};

// Fails when the container's header or payload cannot be read, or when no positive width and
// height are known; an unreadable size from QImageReader is caught by the check below.
std::optional<PhotoSource> openPhoto(const QString& path) {
  PhotoSource source;
  source.path = path;
  if (album::IsResourceFileName(path)) {
    source.fromContainer = true;
    if (!album::ReadResourceHeader(path, source.header)) return std::nullopt;
    if (!album::ReadResourcePayload(path, source.payload)) return std::nullopt;
    QBuffer buffer(&source.payload);
    buffer.open(QIODevice::ReadOnly);
    source.fileSize = QImageReader(&buffer).size();
  } else {
    const auto size = canvas::photoPixelSize(path);
    if (!size) return std::nullopt;
    source.fileSize = *size;
  }
  if (source.fileSize.width() <= 0 || source.fileSize.height() <= 0) return std::nullopt;
  return source;
}

// An odd number of quarter turns swaps the picture's width and height.
bool isQuarterTurned(const FrameRecord& record) {
  return QuarterTurns(record.number(kFrameRotation)) % 2 == 1;
}

// The smallest size with the picture's aspect that covers `wanted`; the
// picture's own size when that is not larger.
QSize coveringSize(QSize picture, QSize wanted) {
  // The larger ratio wins, so both sides cover; e.g. 4000x3000 wanting 1000x500 gives max(0.25,
  // 0.167) = 0.25, so 1000x750. A scale of 1 or more returns the picture as it is, so it is never
  // enlarged.
  const double scale = std::max(double(wanted.width()) / picture.width(),
                                double(wanted.height()) / picture.height());
  if (scale >= 1.0) return picture;
  // Slightly below a whole number counts as that number: no row is lost to
  // floating-point noise.
  const int w = static_cast<int>(std::ceil(picture.width() * scale - 1e-6));
  const int h = static_cast<int>(std::ceil(picture.height() * scale - 1e-6));
  return QSize(std::max(1, w), std::max(1, h));
}

// The decoder works on the file as stored: the wanted size turned back.
QSize fileDecodeSize(const FrameRecord& record, QSize minSize) {
  // An empty size means full size and is passed on unchanged; e.g. a kept 600x400 on a record
  // turned a quarter is asked of the decoder as 400x600.
  return (isQuarterTurned(record) && !minSize.isEmpty()) ? minSize.transposed() : minSize;
}

QImage preparedPicture(const PhotoSource& source, const FrameRecord& record, QSize minSize,
                       canvas::PhotoCaching caching = canvas::PhotoCaching::Keep) {
  const QSize decodeSize = fileDecodeSize(record, minSize);
  QImage picture = source.fromContainer ? canvas::decodePhotoData(source.payload, decodeSize)
                                        : canvas::decodePhoto(source.path, decodeSize, caching);
  if (picture.isNull()) return picture;
  // The decoder may return more than asked; the picture is brought down to the smallest size still
  // covering the decode size.
  if (!decodeSize.isEmpty()) {
    const QSize reduced = coveringSize(picture.size(), decodeSize);
    if (reduced != picture.size()) {
      picture = picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  // Turning comes before mirror and flip, so those act on the picture as it stands in the frame.
  picture = RotatePhoto(picture, record.number(kFrameRotation));
  if (record.number(kFrameMirror) != 0) picture = MirrorPhoto(picture);
  if (record.number(kFrameFlip) != 0) picture = FlipPhoto(picture);

  const bool colour = record.number(kFrameColourOpt) == 1;
  const bool skin = record.number(kFrameSkinOpt) == 1;
  if (colour || skin) {
    // Both tone changes in one pass over the pixels.
    ChannelTables tables = colour ? AutoColourLevelTables(picture) : ChannelTables{};
    // Without colour optimisation the tables start as identity, so only the skin curve changes the
    // pixels.
    if (!colour) {
      for (auto& table : tables) {
        for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v);
      }
    }
    if (skin) {
      const auto curve = SkinToneCurve();
      for (auto& table : tables) {
        // The skin curve is applied to each table's output: a pixel becomes curve[levels[v]].
        for (auto& value : table) value = curve[value];
      }
    }
    picture = ApplyChannelTables(picture, tables);
  }
  // Pictures without alpha are converted to RGB32; those with alpha keep their format.
  if (!picture.hasAlphaChannel() && picture.format() != QImage::Format_RGB32) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
  }
  return picture;
}

// Aspect-kept size of a `photo` inside (`fit`) or over (cover) `box`.
QSize placedSize(QSize photo, QSize box, bool fit) {
  const qint64 photoW = photo.width(), photoH = photo.height();
  // Products in 64 bits so large sizes cannot overflow. E.g. photo 4000x3000 in box 1000x1000:
  // 4,000,000 > 3,000,000, so wider; fit matches the width (1000x750), cover matches the height
  // (1333x1000).
  const bool relativelyWider = photoW * box.height() > qint64(box.width()) * photoH;
  const bool matchWidth = fit ? relativelyWider : !relativelyWider;
  int w, h;
  if (matchWidth) {
    w = box.width();
    h = roundHalfEven(double(box.width()) * photoH / photoW);
  } else {
    h = box.height();
    w = roundHalfEven(double(box.height()) * photoW / photoH);
  }
  return QSize(std::max(1, w), std::max(1, h));
}

// Where a photo goes in its frame, and the picture kept of it.
struct Placement {
  QRect rect;  // the content layer's new rectangle
  QSize kept;  // the size wanted of the kept (turned) picture
};

std::optional<Placement> placementOf(const AlbumSession& s, int frame, const FrameRecord& record,
                                     const PhotoSource& source) {
  const canvas::LayeredImage& image = s.canvas;
  const int content = ContentLayer(frame);
  const QSize photo = isQuarterTurned(record) ? source.fileSize.transposed() : source.fileSize;

  // With kFrameCoversBox set the box layer's rectangle is used, otherwise the content layer's
  // current one; an empty choice falls back to the other.
  QRect box = record.number(kFrameCoversBox) == 1 ? image.layerRect(BoxLayer(frame))
                                                  : image.layerRect(content);
  if (box.isEmpty()) {
    box = record.number(kFrameCoversBox) == 1 ? image.layerRect(content)
                                              : image.layerRect(BoxLayer(frame));
  }
  if (box.isEmpty()) return std::nullopt;

  // Container photos are fitted inside the box, plain files cover it.
  const QSize size = placedSize(photo, box.size(), source.fromContainer);
  // Centred on the box; e.g. box left 0 width 1000 and placed width 1333 give (1000 - 1333) / 2 =
  // -166.5, rounded half-even to -166.
  const int left = roundHalfEven((box.width() - size.width()) / 2.0 + box.left());
  const int top = roundHalfEven((box.height() - size.height()) / 2.0 + box.top());

  // A container picture is only known by its identifier afterwards, so the
  // print cannot read it again: keep it at print resolution too.
  const double zoom = source.fromContainer ? std::max<double>(kKeptPictureZoom, s.displayScale)
                                           : kKeptPictureZoom;
  // Capped at the photo's own size, so the kept picture is never larger than the file.
  const QSize kept(std::min(static_cast<int>(std::ceil(zoom * size.width())), photo.width()),
                   std::min(static_cast<int>(std::ceil(zoom * size.height())), photo.height()));
  return Placement{QRect(left, top, size.width(), size.height()), kept};
}

}  // namespace

QImage PreparePhoto(const QString& path, const FrameRecord& record, QSize minSize,
                    canvas::PhotoCaching caching) {
  // An empty path or an unreadable file gives a null image.
  if (path.isEmpty()) return {};
  const auto source = openPhoto(path);
  if (!source) return {};
  return preparedPicture(*source, record, minSize, caching);
}

QSize PreparedPhotoDecodeSize(const FrameRecord& record, QSize minSize) {
  return fileDecodeSize(record, minSize);
}

// Nothing is written until the picture is made, so any false return leaves the canvas and record
// as they were.
bool RenderFramePhoto(AlbumSession& s, int frame, const QString& path) {
  if (frame <= 0 || path.isEmpty()) return false;
  canvas::LayeredImage& image = s.canvas;
  if (!image.isLayer(BoxLayer(frame))) return false;
  const auto source = openPhoto(path);
  if (!source) return false;

  FrameRecord record = ReadFrame(image, frame);
  const auto placement = placementOf(s, frame, record, *source);
  if (!placement) return false;
  const QImage picture = preparedPicture(*source, record, placement->kept);
  if (picture.isNull()) return false;

  const QSize fileSize = source->fileSize;
  record.setNumber(kFramePhotoWidth, fileSize.width());
  record.setNumber(kFramePhotoHeight, fileSize.height());
  record.setNumber(kFrameHasPhoto, 1);
  if (source->fromContainer) {
    // A container photo is referenced afterwards by its identifier, with the header's two values
    // kept in the record.
    record.setText(kFramePhotoRef, QStringLiteral("ID=") + source->header.identifierText());
    record.setNumber(kFrameResourceValue2, source->header.value2);
    record.setNumber(kFrameResourceValue3, source->header.value3);
  }
  image.setLayerPicture(ContentLayer(frame), picture);
  image.setLayerRect(ContentLayer(frame), placement->rect);
  WriteFrame(image, frame, record);
  return true;
}

std::optional<QSize> FramePhotoDecodeSize(const AlbumSession& s, int frame, const QString& path) {
  if (frame <= 0 || path.isEmpty() || !s.canvas.isLayer(BoxLayer(frame))) return std::nullopt;
  // No size is given for container files, which are decoded from their payload and not through the
  // file decoder.
  if (album::IsResourceFileName(path)) return std::nullopt;
  const auto source = openPhoto(path);
  if (!source) return std::nullopt;
  const FrameRecord record = ReadFrame(s.canvas, frame);
  const auto placement = placementOf(s, frame, record, *source);
  if (!placement) return std::nullopt;
  return fileDecodeSize(record, placement->kept);
}

QSize OrientedPhotoSize(const FrameRecord& record) {
  // The record holds the file's stored size; a quarter-turned photo shows with its sides swapped.
  const QSize stored(record.number(kFramePhotoWidth), record.number(kFramePhotoHeight));
  return isQuarterTurned(record) ? stored.transposed() : stored;
}

QString FramePhotoPath(const AlbumSession& s, const FrameRecord& record) {
  const QString name = PhotoOfFrame(record.photoReference(), QStringLiteral("FILE"));
  // Only a plain file name taken from the reference is joined to the image folder; anything else
  // gives an empty path.
  if (name.isEmpty() || !platform::isPlainFileName(name)) return {};
  return s.imageFolder() + QLatin1Char('/') + name;
}

bool FramePhotoFileExists(const AlbumSession& s, const FrameRecord& record) {
  // Only photo frames marked as holding a photo are checked for a file.
  if (record.kind() != kFrameKindPhoto || record.number(kFrameHasPhoto) != 1) return false;
  const QString path = FramePhotoPath(s, record);
  return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace vtl::editor
