#pragma once
// An open album on disk for editor tests: a session whose record has a given
// page size, resolution, display scale, page range and number of spreads; its
// folder (with image/, page/ and upload/) in a fresh TestFolder; one blank
// page file per spread; plus writers for JPEG photos and test templates.
//
//   AlbumFixture album({.spreads = 5, .maxPage = 6});
//   album.writePhoto("a.jpg", QSize(800, 600));
//   editor::AlbumSession& s = album.session;
#include "editor/album_session.h"
#include "support/test_folder.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace vtl::test {

struct AlbumOptions {
  int pageWidth = 500;  // one page in canvas pixels; a spread is two pages wide
  int pageHeight = 400;
  int res = 300;
  double displayScale = 1.0;
  int spreads = 4;  // PageCount
  int maxPage = 20;
  int minPage = 3;
  // The spread put on the canvas (a blank spread of the album's size, as its
  // page file holds); -1 leaves no spread open.
  int currentSpread = 0;
  QString name = QStringLiteral("测试相册");
};

class AlbumFixture {
 public:
  explicit AlbumFixture(const AlbumOptions& options = {});

  // False when a folder or a page file could not be written.
  bool ok() const { return m_ok; }

  // Holds the album folder ("album") and room for other files beside it.
  TestFolder folder;
  // Record.Pages[i].PageFile is "page\" + (i + 1) + ".pag", every page file
  // holds a blank white spread, the strip has one item per spread with its
  // preview and caption; CheckResult and UsedFiles are empty.
  editor::AlbumSession session;

  // A photo in the album's image folder; returns its native path ("" on failure).
  QString writePhoto(const QString& fileName, QSize size,
                     QColor colour = QColor(200, 60, 40)) const;
  QString writeGradientPhoto(const QString& fileName, QSize size) const;
  // Native path of a file in the image folder (whether or not it exists).
  QString photoPath(const QString& fileName) const;

 private:
  bool m_ok = false;
};

// Pictures and their JPEG bytes (TurboJPEG, the codec the program uses).
QImage SolidImage(QSize size, QColor colour);
// Red rises left to right, green top to bottom: any crop or shift shows.
QImage GradientImage(QSize size);
QByteArray JpegBytes(const QImage& image, int quality = 90);
// Writes the picture as a JPEG file (folders created); false on failure.
bool WriteJpeg(const QString& path, const QImage& image, int quality = 90);

// Appends a frame to `image`: three layers with the box rectangle, the
// record in the middle layer's name with "V02" kind, "V05" 1 (the photo
// covers the box) and "V23" side. With a file name, the reference "FILE=" +
// name, "V04" 1 and `picture` drawn in `pictureRect` (the box when empty).
// Returns the frame number.
int AddTestFrame(canvas::LayeredImage& image, QRect box, int side, const QString& fileName = {},
                 const QImage& picture = {}, QRect pictureRect = {}, int kind = 1);

// Writes a version-3 template of kind 1 for one page of `pageSize`: a white
// background and, per rectangle, an empty photo frame (AddTestFrame, side 0).
// False on failure.
bool WriteTestTemplate(const QString& path, QSize pageSize, const QList<QRect>& frames);

// A small product catalogue in `appFolder`: the templates "one" (one photo
// frame) and "two" (two frames) on 681 x 500 pages and the thumbnail
// "thumb.jpg" that WriteTestProduct stores. False on failure.
bool WriteTestCatalogue(const QString& appFolder);
// A product album "Data/Album/<file>.abm" of `spreads` spreads, "two" on the
// left and "one" on the right of each, with the catalogue's thumbnail; its
// path ("" on failure).
QString WriteTestProduct(const QString& appFolder, const QString& file, const QString& name,
                         int sizeClass, int spreads);

// A new album to be built by CREATEALBUM: the application folder's template
// "one" (one photo frame on a 681 x 500 page) is written, and `s` describes
// "新相册" of a landscape product (3010 x 2210 print pixels, 2 to 30 spreads)
// with `spreads` spreads of "one" on both sides, in `albumFolder`.
bool DescribeNewTestAlbum(editor::AlbumSession& s, const QString& appFolder,
                          const QString& albumFolder, int spreads);

}  // namespace vtl::test
