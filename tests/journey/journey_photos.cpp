// Writes the photos a journey test makes its book of: COUNT colourful JPEGs,
// every third one portrait, each with its own colours, so a placed photo can
// be told from another on the screen and in the saved album.
//   vtl_journey_photos FOLDER COUNT
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vtl_journey_photos FOLDER COUNT\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const int count = std::atoi(argv[2]);
  if (!folder.mkpath(QStringLiteral(".")) || count <= 0) return 2;
  for (int i = 0; i < count; ++i) {
    const bool portrait = i % 3 == 2;
    QImage photo(portrait ? 900 : 1200, portrait ? 1200 : 900, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, photo.height());
    sky.setColorAt(0, QColor::fromHsv((i * 47) % 360, 160, 250));
    sky.setColorAt(1, QColor::fromHsv((i * 47 + 120) % 360, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((i * 47 + 200) % 360, 220, 230));
    const int side = photo.width() / 3;
    painter.drawEllipse(photo.width() / 2 - side / 2, photo.height() / 3 - side / 2, side, side);
    painter.end();
    const QString name = folder.filePath(QStringLiteral("photo-%1.jpg").arg(i + 1, 2, 10, QChar('0')));
    if (!photo.save(name, "JPEG", 88)) {
      std::fprintf(stderr, "vtl_journey_photos: cannot write %s\n", qPrintable(name));
      return 1;
    }
  }
  return 0;
}
