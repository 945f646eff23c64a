/*
 * Crops camera thumbnails, centred, to the shape of their photo, and does so for each pool photo
 * whose thumbnail is set and whose header gives a size.
 */
#include "jobs/thumbnail_fix.h"

#include "canvas/photo_decoder.h"

namespace vtl::jobs {

QImage FixThumbnail(const QImage& thumbnail, QSize fullSize) {
  if (thumbnail.isNull() || fullSize.isEmpty()) return thumbnail;
  const qint64 tw = thumbnail.width();
  const qint64 th = thumbnail.height();
  qint64 fw = fullSize.width();
  qint64 fh = fullSize.height();
  // (tw / th - 1) x (fw / fh - 1) < 0, in whole numbers.
  if ((tw - th) * (fw - fh) < 0) std::swap(fw, fh);
  QRect keep(0, 0, int(tw), int(th));
  // Ratios are compared cross-multiplied in 64 bits. For 160 x 120 against 4000 x 2250, 360000 <
  // 480000, so the height is 90 and 15 rows are cut top and bottom.
  if (tw * fh > th * fw) {
    const qint64 width = th * fw / fh;  // whole-number division, as the cut is counted
    // A cut under 4 pixels returns the thumbnail unchanged.
    if (tw - width < 4) return thumbnail;
    keep = QRect(int((tw - width) / 2), 0, int(width), int(th));
  } else if (tw * fh < th * fw) {
    const qint64 height = tw * fh / fw;
    if (th - height < 4) return thumbnail;
    keep = QRect(0, int((th - height) / 2), int(tw), int(height));
  } else {
    return thumbnail;
  }
  return thumbnail.copy(keep);
}

void FixThumbnails(editor::PhotoPool& pool) {
  for (editor::PoolPhoto& photo : pool.store) {
    if (photo.thumbnail.isNull()) continue;
    const std::optional<QSize> size = canvas::photoPixelSize(photo.path);
    if (!size) continue;
    photo.thumbnail = FixThumbnail(photo.thumbnail, *size);
  }
}

}  // namespace vtl::jobs
