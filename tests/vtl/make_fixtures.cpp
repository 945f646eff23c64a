// Writes one file of every container kind into a folder, plus a small album,
// through the program's own writers, for the whole-process tests of `vtl`.
#include "album/album_file.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "canvas/layered_image.h"
#include "editor/album_save.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "template/template_package_writer.h"
#include "template/template_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

using namespace vtl;

namespace {

// Encodes at JPEG quality 90 into memory; the save result is not checked, so a failed encode
// yields empty bytes.
QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Red rises left to right, green top to bottom, and blue stays at 128. Integer division keeps each
// channel below 255: at w = 200, x = 199 gives 253.
QImage gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
  }
  return image;
}

// A spread with a background and one photo frame whose record sits in the
// middle layer's name, plus one guide object.
canvas::LayeredImage spread() {
  // A 200 x 100 canvas with three layers on the same 60 x 40 rectangle at (10,10). Only the middle
  // layer gets the record as its name and the gradient as its picture.
  canvas::LayeredImage image;
  image.newBlankImage(200, 100);
  const QString record = QStringLiteral("<Values><V02>1</V02><V20>FILE=海边.jpg</V20><V23>0</V23></Values>");
  for (int i = 0; i < 3; ++i) {
    canvas::Layer layer;
    layer.left = 10;
    layer.top = 10;
    layer.width = 60;
    layer.height = 40;
    if (i == 1) {
      layer.name = record;
      layer.picture = gradient(60, 40);
    }
    image.addLayer(layer);
  }
  const int guide = image.createObject(QStringLiteral("Margin"));
  image.setObjectProperty(guide, QStringLiteral("KIND"), QStringLiteral("2"));
  image.setObjectProperty(guide, QStringLiteral("PENCOLOR"), QStringLiteral("200,200,200"));
  return image;
}

// Writes name.tpt into folder and returns its bytes read back from disk. The name is stored in the
// header converted to the code page.
QByteArray templateBytes(const QString& folder, const QString& name, int frames) {
  templates::TemplateHeader header;
  header.name = platform::toCodePage(name);
  header.version = 3;
  header.kind = 1;
  header.frameCount = frames;
  const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".tpt");
  templates::WriteTemplateFile(path, header, jpegOf(gradient(40, 30)),
                               canvas::encodeLayerStream(spread()));
  return *platform::readWholeFile(path);
}

// A photo frame with `box` on `side` of the canvas; with a photo file, the
// photo placed in it.
void addPhotoFrame(editor::AlbumSession& s, QRect box, int side, const QString& photo) {
  // All layers of the new frame get box. The frame number is then taken as the frame count after
  // adding, and WriteFrame and RenderFramePhoto use that number.
  const auto layers = editor::AddFrame(s.canvas);
  for (int layer : layers) s.canvas.setLayerRect(layer, box);
  const int frame = editor::FrameCount(s.canvas);
  editor::FrameRecord record;
  record.setNumber(editor::kFrameKind, editor::kFrameKindPhoto);
  record.setNumber(editor::kFrameCoversBox, 1);
  record.setNumber(editor::kFrameSide, side);
  if (!photo.isEmpty()) {
    // Only the file name is stored, behind the FILE= prefix, not the full path.
    record.setText(editor::kFramePhotoRef, QStringLiteral("FILE=") + QFileInfo(photo).fileName());
  }
  editor::WriteFrame(s.canvas, frame, record);
  if (!photo.isEmpty()) editor::RenderFramePhoto(s, frame, photo);
}

// "album/旅行相册.alb": five spreads of two 100 x 100 pages (display scale 2), at
// most 6 and at least 4 spreads, a photo on each page but an empty frame on
// spread 2's right page.
bool writeAlbum(const QString& folder) {
  editor::AlbumSession s;
  s.albumFolder = folder + QStringLiteral("/album");
  album::AlbumRecord& r = s.record;
  r.Name = QStringLiteral("旅行相册");
  r.Width = 100;
  r.Height = 100;
  r.RealPixelWidth = 1000;
  r.RealPixelHeight = 1000;
  r.Res = 300;
  r.MaxPage = 6;
  r.MinPage = 4;
  // The image, page and upload subfolders are created before any file is written into them.
  for (const char* sub : {"image", "page", "upload"}) {
    if (!QDir().mkpath(s.albumFolder + QLatin1Char('/') + QLatin1String(sub))) return false;
  }
  const QString photo = s.imageFolder() + QStringLiteral("/海边.jpg");
  if (!platform::writeFileAtomically(photo, jpegOf(gradient(600, 400)))) return false;
  // Each pass appends a spread entry and a strip slot and raises PageCount. It also makes spread i
  // current, so SetBlankSpread and the frames act on it, then saves page i. Page file names count
  // from 1, as in page\3.pag for i = 2.
  for (int i = 0; i < 5; ++i) {
    album::SpreadEntry entry;
    entry.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
    r.Pages.push_back(entry);
    s.strip.push_back({QByteArray()});
    r.PageCount = i + 1;
    s.currentSpread = i;
    editor::SetBlankSpread(s);
    addPhotoFrame(s, QRect(10, 10, 80, 80), 0, photo);
    // x = 110 puts the frame on the right page of the 200-wide canvas. Spread 2 keeps that frame
    // empty.
    addPhotoFrame(s, QRect(110, 10, 80, 80), 1, i == 2 ? QString() : photo);
    if (!editor::SavePageFile(s, s.pageFilePath(i))) return false;
  }
  return editor::SaveAlbumFile(s, s.albumFilePath());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // "--picture-size FILE" prints the pixel size of a picture file as W x H.
  if (argc == 3 && QByteArray(argv[1]) == "--picture-size") {
    QImageReader reader(QString::fromLocal8Bit(argv[2]));
    const QByteArray format = reader.format();
    const QImage picture = reader.read();
    // An unreadable or missing picture ends with 1 and prints nothing.
    if (picture.isNull()) return 1;
    std::printf("%s %dx%d\n", format.constData(), picture.width(), picture.height());
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fixtures FOLDER | --picture-size FILE\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = true;

  const QString thumb = folder + QStringLiteral("/thumb.jpg");
  ok &= platform::writeFileAtomically(thumb, jpegOf(gradient(140, 100)));
  const QString document = QStringLiteral(
      "<AlbumInfo><AlbumWidth>681</AlbumWidth><AlbumHeight>500</AlbumHeight>"
      "<AlbumSize>0</AlbumSize><AlbumName>我的旅行</AlbumName><ALbumPageCount>2</ALbumPageCount>"
      "<AlbumID>7001</AlbumID><TempLates/></AlbumInfo>");
  ok &= album::SaveAlbumFileFromParts(folder + QStringLiteral("/album.alb"), thumb, document);

  ok &= album::WritePageFile(folder + QStringLiteral("/page.pag"), jpegOf(gradient(200, 100)),
                             canvas::encodeLayerStream(spread()));
  ok &= platform::writeFileAtomically(folder + QStringLiteral("/mockup.abt"),
                                      canvas::encodeLayerStream(spread()));

  // t-one.tpt (one frame) and t-two.tpt (two frames) stay in the folder. The second one's bytes
  // are also written as template.tpt.
  const QByteArray first = templateBytes(folder, QStringLiteral("t-one"), 1);
  const QByteArray second = templateBytes(folder, QStringLiteral("t-two"), 2);
  ok &= platform::writeFileAtomically(folder + QStringLiteral("/template.tpt"), second);
  const QString product = QStringLiteral(
      "<AlbumInfo><AlbumID>7002</AlbumID><AlbumSize>1</AlbumSize><AlbumName>方册 20 页</AlbumName>"
      "<ALbumPageCount>10</ALbumPageCount></AlbumInfo>");
  // The package holds both templates under their names, together with the product document.
  ok &= templates::WriteTemplatePackage(folder + QStringLiteral("/package.TPK"), product,
                                        {{QStringLiteral("t-one"), first},
                                         {QStringLiteral("t-two"), second}});

  // Resource containers are only read by the program; this one is laid out by hand.
  QByteArray resource("MRES");
  // The name is padded with spaces to 32 bytes; leftJustified does not cut longer names.
  resource.append(QByteArray("deco-0001").leftJustified(32, ' '));
  // Three fixed int32 values follow the name, then the payload length as int32, then the JPEG
  // payload.
  for (int v : {1, 2, 3}) platform::appendInt32(resource, v);
  const QByteArray payload = jpegOf(gradient(30, 30));
  platform::appendInt32(resource, static_cast<int>(payload.size()));
  resource.append(payload);
  ok &= platform::writeFileAtomically(folder + QStringLiteral("/deco.MRS"), resource);

  // The album is written last; its failure alone still turns the exit code to 1.
  ok &= writeAlbum(folder);

  if (!ok) std::fprintf(stderr, "make_fixtures: a fixture could not be written\n");
  return ok ? 0 : 1;
}
