#pragma once
// A small open album for the frame tests: a session on a blank spread, an
// image folder in a fresh test folder, photos made on the spot and frames
// added with the rectangles a test needs.
#include "editor/album_session.h"
#include "editor/frame_record.h"
#include "editor/frames.h"
#include "support/test_folder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace vtl::test {

struct FrameFixture {
  TestFolder folder;
  editor::AlbumSession s;

  // Pages of 1000 x 800 canvas pixels, 254 dpi, two output pixels per canvas
  // pixel: one centimetre is 50 canvas pixels.
  explicit FrameFixture(int pageWidth = 1000, int pageHeight = 800, int res = 254,
                        double displayScale = 2.0) {
    s.record.Name = QStringLiteral("相册");
    s.record.Width = pageWidth;
    s.record.Height = pageHeight;
    s.record.Res = res;
    s.albumFolder = folder.path(QStringLiteral("album"));
    QDir().mkpath(s.imageFolder());
    s.displayScale = displayScale;
    s.currentSpread = 2;
    s.canvas.newBlankImage(2 * pageWidth, pageHeight);
  }

  // A JPEG of `size` in the image folder: four coloured quarters (red top
  // left, green top right, blue bottom left, white bottom right) so that
  // turns and mirrors can be told apart. Returns the file name.
  QString writePhoto(const QString& name, QSize size) const {
    savePicture(quarters(size), s.imageFolder() + QLatin1Char('/') + name, "JPG");
    return name;
  }

  static QImage quarters(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return picture;
  }

  static void savePicture(const QImage& picture, const QString& path, const char* format) {
    picture.save(path, format, 95);
  }

  // A frame with the given record values set on the default record.
  int addFrame(int kind, int side, const QRect& box, const QRect& content, int coversBox = 1) {
    editor::AddFrame(s.canvas);
    const int n = editor::FrameCount(s.canvas);
    s.canvas.setLayerRect(editor::BoxLayer(n), box);
    s.canvas.setLayerRect(editor::ContentLayer(n), content);
    editor::FrameRecord record;
    record.setNumber(editor::kFrameKind, kind);
    record.setNumber(editor::kFrameSide, side);
    record.setNumber(editor::kFrameCoversBox, coversBox);
    editor::WriteFrame(s.canvas, n, record);
    return n;
  }
  int addPhotoFrame(int side, const QRect& box) {
    return addFrame(editor::kFrameKindPhoto, side, box, box);
  }

  editor::FrameRecord record(int n) const { return editor::ReadFrame(s.canvas, n); }
  void setValue(int n, int value, int number) {
    editor::FrameRecord r = record(n);
    r.setNumber(value, number);
    editor::WriteFrame(s.canvas, n, r);
  }
  QRect content(int n) const { return s.canvas.layerRect(editor::ContentLayer(n)); }
  QString imagePath(const QString& name) const { return s.imageFolder() + QLatin1Char('/') + name; }
};

// Which of the four quarter colours a pixel is closest to ("R", "G", "B", "W").
inline char quarterColour(QRgb p) {
  struct Named { char name; int r, g, b; };
  const Named colours[] = {{'R', 255, 0, 0}, {'G', 0, 255, 0}, {'B', 0, 0, 255}, {'W', 255, 255, 255}};
  char best = '?';
  int bestDistance = 1 << 30;
  for (const Named& c : colours) {
    const int d = (qRed(p) - c.r) * (qRed(p) - c.r) + (qGreen(p) - c.g) * (qGreen(p) - c.g) +
                  (qBlue(p) - c.b) * (qBlue(p) - c.b);
    if (d < bestDistance) bestDistance = d, best = c.name;
  }
  return best;
}

// The colours of a picture's four quarters, read near their centres, in the
// order top left, top right, bottom left, bottom right.
inline std::string quarterColours(const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  std::string out;
  for (QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                   QPoint(3 * w / 4, 3 * h / 4)}) {
    out += quarterColour(picture.pixel(p));
  }
  return out;
}

}  // namespace vtl::test
