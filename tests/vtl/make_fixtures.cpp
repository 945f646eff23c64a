// Writes one file of every container kind into a folder, through the
// program's own writers, for the whole-process tests of `vtl`.
#include "album/album_file.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "canvas/layered_image.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "template/template_package_writer.h"
#include "template/template_writer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace vtl;

namespace {

QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fixtures FOLDER\n");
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

  const QByteArray first = templateBytes(folder, QStringLiteral("t-one"), 1);
  const QByteArray second = templateBytes(folder, QStringLiteral("t-two"), 2);
  ok &= platform::writeFileAtomically(folder + QStringLiteral("/template.tpt"), second);
  const QString product = QStringLiteral(
      "<AlbumInfo><AlbumID>7002</AlbumID><AlbumSize>1</AlbumSize><AlbumName>方册 20 页</AlbumName>"
      "<ALbumPageCount>10</ALbumPageCount></AlbumInfo>");
  ok &= templates::WriteTemplatePackage(folder + QStringLiteral("/package.TPK"), product,
                                        {{QStringLiteral("t-one"), first},
                                         {QStringLiteral("t-two"), second}});

  // Resource containers are only read by the program; this one is laid out by hand.
  QByteArray resource("MRES");
  resource.append(QByteArray("deco-0001").leftJustified(32, ' '));
  for (int v : {1, 2, 3}) platform::appendInt32(resource, v);
  const QByteArray payload = jpegOf(gradient(30, 30));
  platform::appendInt32(resource, static_cast<int>(payload.size()));
  resource.append(payload);
  ok &= platform::writeFileAtomically(folder + QStringLiteral("/deco.MRS"), resource);

  if (!ok) std::fprintf(stderr, "make_fixtures: a fixture could not be written\n");
  return ok ? 0 : 1;
}
