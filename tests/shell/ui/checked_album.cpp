/*
 * Builds a small saved album on disk for the windows that check, price and upload it.
 * WriteCheckedAlbum first writes the shared photo, then turns each spread into a layered image
 * with one frame per page and writes its page file. It records on each page what the page editor
 * would store, then makes the upload folder and saves the album record last.
 */
#include "checked_album.h"

#include "album/page_file_container.h"
#include "canvas/compositor.h"
#include "canvas/layer_stream.h"
#include "editor/page_file.h"
#include "shell/album_workflow_save.h"

#include <QDir>

namespace vtl::test {

std::unique_ptr<AlbumFixture> NewCheckedAlbumFixture() {
  return std::make_unique<AlbumFixture>(
      AlbumOptions{.spreads = 3, .currentSpread = -1, .name = QStringLiteral("上传相册")});
}

QString WriteCheckedAlbum(AlbumFixture& album, bool filled) {
  // An empty return means the fixture was not usable or the photo file could not be written.
  if (!album.ok() || album.writeGradientPhoto(QStringLiteral("p.jpg"), {400, 300}).isEmpty()) return {};
  const QImage photo = GradientImage({400, 300});
  editor::AlbumSession& s = album.session;
  // A spread is two pages wide. With pageWidth 500 and a 40-pixel margin, the left frame spans x
  // 40 to 460 and the right one x 540 to 960.
  const int pageWidth = s.record.Width;
  for (int k = 0; k < s.record.PageCount; ++k) {
    canvas::LayeredImage spread;
    spread.newBlankImage(2 * pageWidth, s.record.Height);
    spread.setBackgroundColor(QStringLiteral("255,255,255"));
    const QString file = filled ? QStringLiteral("p.jpg") : QString();
    const QImage picture = filled ? photo : QImage();
    AddTestFrame(spread, QRect(40, 40, pageWidth - 80, s.record.Height - 80), 0, file, picture);
    AddTestFrame(spread, QRect(pageWidth + 40, 40, pageWidth - 80, s.record.Height - 80), 1, file, picture);
    const QByteArray preview = JpegBytes(canvas::RenderLayeredImage(spread), 95);
    if (!album::WritePageFile(s.pageFilePath(k), preview, canvas::encodeLayerStream(spread, 90))) return {};
    if (filled) s.record.Pages[k].UsedFiles = QStringLiteral("p.jpg");
    // What the page editor writes when it saves a spread.
    s.record.Pages[k].CheckResult = editor::ComputeCheckResult(spread, k);
    s.strip[k].preview = preview;
  }
  // The save comes after the loop so the record carries every page's UsedFiles and CheckResult.
  if (!QDir().mkpath(s.albumFolder + QStringLiteral("/Upload")) || !shell::SaveOpenAlbum(s)) return {};
  return s.albumFilePath();
}

}  // namespace vtl::test
