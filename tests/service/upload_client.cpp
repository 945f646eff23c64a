/*
 * Builds the bytes a test uploads and speaks the host's upload protocol through an httplib client.
 * TestJpeg, UploadInfo and the file-local framing helpers make up UploadFile and CartPackage.
 * UploadClient adds the ticket header to each request it sends. uploadWhole chains start, the puts
 * and finish, letting each host answer set the next offset. RegisterAndLogIn supplies the ticket
 * UploadClient is built with, and Fields reads the host's key=value answers.
 */
#include "upload_client.h"

#include "online/login_request.h"
#include "online/scramble.h"
#include "platform/code_page.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QUrl>

namespace vtl::test {

// Encodes a solid-colour image at quality 80 through an in-memory buffer, so the bytes decode as a
// real JPEG.
QByteArray TestJpeg(QRgb colour, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 80);
  return bytes;
}

// Width, height, unit and product id are fixed; user and name are HTML-escaped so markup in them
// cannot break the document, and the digest element is added only when md5 is set.
QByteArray UploadInfo(const UploadBook& s) {
  QString xml = QStringLiteral("<AlbumInfo><UserID>%1</UserID><AlbumWidth>21</AlbumWidth><AlbumHeight>21</AlbumHeight>"
                               "<AlbumUnit>0</AlbumUnit><AlbumSize>%2</AlbumSize><AlbumProductID>3002</AlbumProductID>"
                               "<AlbumName>%3</AlbumName><ALbumPageCount>%4</ALbumPageCount>")
                    .arg(s.user.toHtmlEscaped())
                    .arg(s.sizeClass)
                    .arg(s.name.toHtmlEscaped())
                    .arg(s.spreads);
  if (!s.md5.isEmpty()) xml += QStringLiteral("<ALbumMD5>") + s.md5 + QStringLiteral("</ALbumMD5>");
  xml += QStringLiteral("<TempLates/></AlbumInfo>");
  // The document is returned in the code page, not as UTF-8.
  return platform::toCodePage(xml);
}

namespace {

// Prefixes the bytes with their length from le32, the framing every part of an "ALBM" file gets
// here.
QByteArray sized(const QByteArray& bytes) { return le32(static_cast<int>(bytes.size())) + bytes; }

// Two fixed leading bytes then fill, size bytes in all; size must be at least 2.
QByteArray picture(char fill, int size) { return QByteArray("\xFF\xD8", 2) + QByteArray(size - 2, fill); }

}  // namespace

QByteArray UploadFile(const UploadBook& s) {
  // Layout: magic, information, cover JPEG, a 300-byte picture, the spread count, then two
  // pictures per spread and one print picture per spread.
  QByteArray out = QByteArray("ALBM") + sized(UploadInfo(s)) + sized(TestJpeg(qRgb(200, 40, 40))) +
                   sized(picture('s', 300)) + le32(s.spreads);
  // Sizes grow by one per index so no two parts are alike; with 11 spreads there are 22 pictures
  // of 100 to 121 bytes, then 11 print pictures of printBytes to printBytes+10.
  for (int i = 0; i < 2 * s.spreads; ++i) out += sized(picture(static_cast<char>('a' + i % 26), 100 + i));
  for (int i = 0; i < s.spreads; ++i) out += sized(picture(static_cast<char>('A' + i % 26), s.printBytes + i));
  return out;
}

QByteArray CartPackage(const UploadBook& s, const QByteArray& cover) {
  return QByteArray("ALBM") + sized(UploadInfo(s)) + sized(cover);
}

QString Md5Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QMap<QString, QString> Fields(const std::string& body) {
  QMap<QString, QString> out;
  // Lines without "=" or with an empty key are skipped; the first "=" splits, so values may hold
  // "=", and a repeated key keeps its last value.
  for (const QString& line : QString::fromStdString(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) out.insert(line.left(equals), line.mid(equals + 1));
  }
  return out;
}

httplib::Headers UploadClient::headers() const {
  httplib::Headers h;
  // An empty ticket sends no header at all, which is how the tests act as a caller without a
  // login.
  if (!ticket_.isEmpty()) h.emplace("X-Upload-Ticket", ticket_.toStdString());
  return h;
}

httplib::Result UploadClient::start(const QString& name, qint64 size, const QString& md5) {
  // The name is percent-encoded since it may hold non-ASCII text; size and digest go as plain
  // digits and hex.
  const std::string body = "name=" + QUrl::toPercentEncoding(name).toStdString() + "&size=" + std::to_string(size) +
                           "&md5=" + md5.toStdString();
  return http_.Post("/upload/start", headers(), body, "application/x-www-form-urlencoded");
}

httplib::Result UploadClient::put(const QString& id, qint64 offset, const QByteArray& bytes) {
  const std::string path = "/upload/" + id.toStdString() + "?offset=" + std::to_string(offset);
  return http_.Put(path.c_str(), headers(), bytes.constData(), static_cast<size_t>(bytes.size()),
                   "application/octet-stream");
}

httplib::Result UploadClient::status(const QString& id) {
  return http_.Get(("/upload/" + id.toStdString()).c_str(), headers());
}

httplib::Result UploadClient::finish(const QString& id) {
  return http_.Post(("/upload/" + id.toStdString() + "/finish").c_str(), headers(), "", "text/plain");
}

httplib::Result UploadClient::addToCart(const QByteArray& package) {
  return http_.Post("/Upload_ASHX/AddProToCart.ashx?sf=1", headers(), package.constData(),
                    static_cast<size_t>(package.size()), "application/x-www-form-urlencoded");
}

httplib::Result UploadClient::uploadWhole(const QByteArray& file, const QString& name) {
  auto started = start(name, file.size(), Md5Hex(file));
  // A failed or non-200 start is handed back unchanged, as are failing puts below.
  if (!started || started->status != 200) return started;
  const auto fields = Fields(started->body);
  const QString id = fields.value(QStringLiteral("id"));
  const qint64 chunk = fields.value(QStringLiteral("chunk")).toLongLong();
  // Begins at the offset the host reports, so an interrupted upload resumes, and each step moves
  // to the offset the host answers rather than adding the chunk length; a chunk of 0 goes straight
  // to finish.
  for (qint64 offset = fields.value(QStringLiteral("offset")).toLongLong(); offset < file.size() && chunk > 0;) {
    auto r = put(id, offset, file.mid(offset, chunk));
    if (!r || r->status != 200) return r;
    offset = Fields(r->body).value(QStringLiteral("offset")).toLongLong();
  }
  return finish(id);
}

QString RegisterAndLogIn(httplib::Client& http, const QString& name, const QString& password) {
  auto reg = http.Post("/registe.aspx", FormBody(name, password, password), "application/x-www-form-urlencoded");
  if (!reg || reg->status != 200) return {};
  auto r = PostLogin(http, online::LoginRequestBody(QString::fromLatin1(online::kDefaultScrambleKey), name, password));
  // Login counts only when the body is exactly "true"; the ticket is read from the answer's
  // header.
  if (!r || r->body != "true") return {};
  return QString::fromStdString(r->get_header_value("X-Upload-Ticket"));
}

}  // namespace vtl::test
