/*
 * Builds the editor benchmarks' album inside the bench cache. SetUpBenchAlbum must run first to
 * give the session its folders and record. Each AddSixPhotoSpread then appends a spread, makes it
 * current, and places six photos produced by ensureSyntheticJpeg, which reuses photos already in
 * the image folder. The caller's seed carries over between calls, so spreads get distinct photos.
 */
#include "bench_support_album.h"

#include "bench_support.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/page_file.h"

#include <QDir>

namespace vtl::bench {

QString SetUpBenchAlbum(editor::AlbumSession& s, const QString& cacheName) {
  s.albumFolder = QDir(cacheFolder(cacheName)).filePath(QStringLiteral("album"));
  if (!QDir().mkpath(s.imageFolder()) || !QDir().mkpath(s.pageFolder())) {
    return QStringLiteral("cannot make the album folder");
  }
  album::AlbumRecord& r = s.record;
  r.Name = QStringLiteral("bench");
  r.Width = kAlbumPage.width();
  r.Height = kAlbumPage.height();
  // The print size is five times the canvas page, in step with displayScale 5.
  r.RealPixelWidth = kAlbumPage.width() * 5;
  r.RealPixelHeight = kAlbumPage.height() * 5;
  r.Res = 300;
  r.MinPage = 1;
  r.MaxPage = 50;
  s.displayScale = 5;
  return {};
}

QString AddSixPhotoSpread(editor::AlbumSession& s, QSize photoSize, quint32& seed, int quality) {
  album::AlbumRecord& r = s.record;
  const int index = static_cast<int>(r.Pages.size());
  album::SpreadEntry entry;
  // The first spread (index 0) gets "page\1.pag".
  entry.PageFile = QStringLiteral("page\\%1.pag").arg(index + 1);
  r.Pages.push_back(entry);
  r.PageCount = index + 1;
  s.strip.push_back({QByteArray()});
  // The new spread becomes current before the canvas is set blank.
  s.currentSpread = index;
  editor::SetBlankSpread(s);
  for (int side = 0; side < 2; ++side) {
    for (const QRect& pageBox : kAlbumPageFrames) {
      // Name and generation use the same seed before it advances: seed 301 gives photo_301.jpg to
      // photo_306.jpg and leaves seed at 307.
      const QString name = QStringLiteral("photo_%1.jpg").arg(seed);
      const QString photo = QDir(s.imageFolder()).filePath(name);
      if (!ensureSyntheticJpeg(photo, photoSize, seed++, quality)) {
        return QStringLiteral("cannot write ") + photo;
      }
      // Right-page frames move by one page width, so (30, 30) becomes (711, 30).
      const QRect box = pageBox.translated(side * kAlbumPage.width(), 0);
      for (int layer : editor::AddFrame(s.canvas)) s.canvas.setLayerRect(layer, box);
      // The frame just added takes the new count as its number, so the first frame is 1.
      const int frame = editor::FrameCount(s.canvas);
      editor::FrameRecord record;
      record.setNumber(editor::kFrameKind, editor::kFrameKindPhoto);
      record.setNumber(editor::kFrameCoversBox, 1);
      record.setNumber(editor::kFrameSide, side);
      record.setText(editor::kFramePhotoRef, QStringLiteral("FILE=") + name);
      editor::WriteFrame(s.canvas, frame, record);
      // On failure the spread stays appended, with the frames placed so far.
      if (!editor::RenderFramePhoto(s, frame, photo)) return QStringLiteral("cannot place ") + name;
    }
  }
  return {};
}

}  // namespace vtl::bench
