// Writes a small catalogue into an application folder for the whole-process
// tests of the album workflow: two landscape page templates ("one": one photo
// frame, "two": two), a product album "9001.abm" of a given number of
// spreads using them, and a folder of JPEG photos.
//
//   vtl_make_catalogue APP_FOLDER PHOTO_FOLDER PHOTOS SPREADS
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "support/album_fixture.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace vtl;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: vtl_make_catalogue APP_FOLDER PHOTO_FOLDER PHOTOS SPREADS\n");
    return 2;
  }
  const QString appFolder = QString::fromLocal8Bit(argv[1]);
  const QString photoFolder = QString::fromLocal8Bit(argv[2]);
  const int photos = QByteArray(argv[3]).toInt();
  const int spreads = QByteArray(argv[4]).toInt();
  bool ok = QDir().mkpath(appFolder + "/Data/template") && QDir().mkpath(photoFolder);

  const QSize page(681, 500);
  ok = ok && test::WriteTestTemplate(appFolder + "/Data/template/one.tpt", page,
                                     {QRect(60, 60, 560, 380)});
  ok = ok && test::WriteTestTemplate(appFolder + "/Data/template/two.tpt", page,
                                     {QRect(30, 80, 300, 300), QRect(350, 80, 300, 300)});

  album::AlbumRecord product;
  product.Name = QStringLiteral("测试横册");
  product.Size = 0;
  product.MinPage = 6;
  product.MaxPage = 60;
  product.ProductId = 9001;
  product.PageCount = spreads;
  product.Pages.resize(spreads);
  for (int i = 0; i < spreads; ++i) {
    product.Pages[i].TemplateLeft = i == 1 ? QString() : QStringLiteral("two");
    product.Pages[i].TemplateRight = QStringLiteral("one");
  }
  ok = ok && album::SaveAlbumFileFromParts(appFolder + "/Data/Album/9001.abm", QString(),
                                           album::BuildAlbumInfoXml(product));

  for (int i = 0; i < photos; ++i) {
    QImage picture = test::GradientImage(QSize(640, 480));
    // Each photo its own content, so none is stored twice.
    picture.setPixelColor(i % 640, i / 640, QColor(i % 256, 255 - i % 256, (i * 7) % 256));
    ok = ok && test::WriteJpeg(photoFolder + QStringLiteral("/photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')),
                               picture);
  }
  if (!ok) std::fprintf(stderr, "vtl_make_catalogue: a file could not be written\n");
  return ok ? 0 : 1;
}
