#pragma once
// The upload side of the host as a test speaks to it: logins that keep the
// ticket, "ALBM" files made to measure, the protocol's requests and the
// "key=value" answers read into a map.
#include "host_fixture.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>

#include <httplib.h>

#include <optional>

namespace vtl::test {

// A small JPEG picture of the given colour (a real one, so a reader can read it).
QByteArray TestJpeg(QRgb colour, int width = 32, int height = 24);

struct UploadBook {
  UploadBook(QString user = {}, QString name = QStringLiteral("海边的夏天"), int sizeClass = 1, int spreads = 11,
                int printBytes = 2000, QString md5 = {})
      : user(std::move(user)), name(std::move(name)), sizeClass(sizeClass), spreads(spreads),
        printBytes(printBytes), md5(std::move(md5)) {}
  QString user;
  QString name;
  int sizeClass;
  int spreads;
  int printBytes;  // each print picture
  QString md5;     // "ALbumMD5", only in a cart package
};

// The information document in the code page.
QByteArray UploadInfo(const UploadBook& book);
// A sound "ALBM" upload file.
QByteArray UploadFile(const UploadBook& book);
// A cart package: "ALBM", the information with its digest, the cover.
QByteArray CartPackage(const UploadBook& book, const QByteArray& cover);

QString Md5Hex(const QByteArray& bytes);

// "key=value" lines.
QMap<QString, QString> Fields(const std::string& body);

class UploadClient {
 public:
  UploadClient(httplib::Client& http, QString ticket) : http_(http), ticket_(std::move(ticket)) {}
  const QString& ticket() const { return ticket_; }

  httplib::Result start(const QString& name, qint64 size, const QString& md5);
  httplib::Result put(const QString& id, qint64 offset, const QByteArray& bytes);
  httplib::Result status(const QString& id);
  httplib::Result finish(const QString& id);
  httplib::Result addToCart(const QByteArray& package);

  // Start, every chunk in order, finish: the finish answer.
  httplib::Result uploadWhole(const QByteArray& file, const QString& name = QStringLiteral("album"));

 private:
  httplib::Headers headers() const;
  httplib::Client& http_;
  QString ticket_;
};

// Registers the user and logs in as the program does; the ticket, or "" on failure.
QString RegisterAndLogIn(httplib::Client& http, const QString& name, const QString& password);

}  // namespace vtl::test
