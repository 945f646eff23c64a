#include "service/catalogue_store.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_record.h"
#include "album/xml_helpers.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace vtl::service {
namespace {

// The entry of `folder` named `name` in any letter case, or "".
QString childFolder(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return {};
}

QStringList filesWithSuffix(const QString& folder, const QString& suffix) {
  QStringList out;
  if (folder.isEmpty()) return out;
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) {
    if (entry.endsWith(suffix, Qt::CaseInsensitive)) out.append(dir.filePath(entry));
  }
  return out;
}

QString number(int value) { return QString::number(value); }

}  // namespace

bool CatalogueStore::load(const QString& applicationFolder, QString& error) {
  const QString data = childFolder(applicationFolder, QStringLiteral("Data"));
  const QString albums = data.isEmpty() ? QString() : childFolder(data, QStringLiteral("Album"));
  const QString templates = data.isEmpty() ? QString() : childFolder(data, QStringLiteral("template"));

  QList<CatalogueProduct> products;
  for (const QString& path : filesWithSuffix(albums, QStringLiteral(".abm"))) {
    QByteArray bytes;
    QString text;
    album::AlbumRecord record;
    if (!album::ReadAlbumPart(path, QStringLiteral("XML"), bytes, text) ||
        !album::ReadAlbumInfo(text, record) || record.ProductId <= 0) {
      continue;  // not a product album: the desktop program would skip it too
    }
    CatalogueProduct p;
    p.productId = record.ProductId;
    p.albumId = QFileInfo(path).completeBaseName();
    p.name = record.Name;
    p.sizeClass = record.Size;
    p.spreads = record.PageCount;
    p.minPages = album::NumberedPageCount(record.MinPage > 0 ? record.MinPage : record.PageCount);
    p.maxPages = album::NumberedPageCount(record.MaxPage > 0 ? record.MaxPage : record.PageCount);
    // The record does not carry the photo count of a product album: read it here.
    pugi::xml_document document;
    if (album::LoadXmlText(document, text)) {
      p.photos = album::LeadingInteger(
          album::GetChildText(document, QStringLiteral("ALbumPhotoCount"), QStringLiteral("0")));
    }
    p.documentText = text;
    QString unused;
    album::ReadAlbumPart(path, QStringLiteral("THUMB"), p.picture, unused);
    if (std::any_of(products.begin(), products.end(),
                    [&](const CatalogueProduct& q) { return q.productId == p.productId; })) {
      continue;  // two files for one product: the first (by name) is served
    }
    products.append(std::move(p));
  }
  if (products.isEmpty()) {
    error = QStringLiteral("no product album (.abm) in ") +
            (albums.isEmpty() ? applicationFolder + QStringLiteral("/Data/Album") : albums);
    return false;
  }
  std::sort(products.begin(), products.end(), [](const CatalogueProduct& a, const CatalogueProduct& b) {
    return a.productId < b.productId;
  });

  QHash<QString, QByteArray> files;
  for (const QString& path : filesWithSuffix(templates, QStringLiteral(".tpt"))) {
    std::optional<QByteArray> bytes = platform::readWholeFile(path);
    if (!bytes) continue;
    files.insert(QFileInfo(path).completeBaseName().toCaseFolded(), std::move(*bytes));
  }
  products_ = std::move(products);
  templates_ = std::move(files);
  return true;
}

const CatalogueProduct* CatalogueStore::product(int productId) const {
  for (const CatalogueProduct& p : products_) {
    if (p.productId == productId) return &p;
  }
  return nullptr;
}

const QByteArray* CatalogueStore::templateFile(const QString& templateId) const {
  const auto it = templates_.constFind(templateId.toCaseFolded());
  return it == templates_.constEnd() ? nullptr : &it.value();
}

QString CatalogueStore::catalogueDocument() const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Catalogue");
  album::AddTextElement(root, QStringLiteral("COUNT"), number(static_cast<int>(products_.size())));
  int n = 0;
  for (const CatalogueProduct& p : products_) {
    pugi::xml_node entry = root.append_child(QStringLiteral("INDEX%1").arg(++n).toLatin1().constData());
    album::AddTextElement(entry, QStringLiteral("title"), p.name);
    album::AddTextElement(entry, QStringLiteral("ProductID"), number(p.productId));
    album::AddTextElement(entry, QStringLiteral("MinPagecount"), number(p.minPages));
    album::AddTextElement(entry, QStringLiteral("MaxPagecount"), number(p.maxPages));
  }
  return album::XmlDocumentText(document);
}

QString TemplateUrl(const QString& publicUrl, const QString& templateId) {
  return publicUrl + QStringLiteral("/template/") +
         QString::fromLatin1(QUrl::toPercentEncoding(templateId)) + QStringLiteral(".tpt");
}

QString CatalogueStore::productDescription(const CatalogueProduct& product,
                                           const QString& publicUrl) const {
  pugi::xml_document document;
  if (!album::LoadXmlText(document, product.documentText)) return {};
  pugi::xml_node info = document.document_element();
  auto setText = [&](const char* name, const QString& text) {
    pugi::xml_node node = info.child(name);
    if (!node) {
      album::AddTextElement(info, QString::fromLatin1(name), text);
      return;
    }
    node.text().set(text.toUtf8().constData());
  };
  setText("AlbumID", product.albumId);
  setText("ALbumID", product.albumId);
  setText("ALbumWidth", album::GetChildText(info, QStringLiteral("AlbumWidth"), QStringLiteral("0")));
  setText("ALbumHeight", album::GetChildText(info, QStringLiteral("AlbumHeight"), QStringLiteral("0")));
  for (pugi::xml_node spread : info.child("TempLates").children()) {
    if (spread.type() != pugi::node_element) continue;
    for (const char* side : {"0", "1"}) {
      const QString id = album::OwnText(spread.child((QStringLiteral("TemplateID") + side).toLatin1().constData()));
      const QByteArray urlName = (QStringLiteral("TemplateDownloadUrl") + side).toLatin1();
      spread.remove_child(urlName.constData());
      album::AddTextElement(spread, QString::fromLatin1(urlName), id.isEmpty() ? QString() : TemplateUrl(publicUrl, id));
    }
  }
  return album::XmlDocumentText(document);
}

QString PictureContentType(const QByteArray& picture) {
  if (picture.startsWith("\xFF\xD8\xFF")) return QStringLiteral("image/jpeg");
  if (picture.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("image/png");
  if (picture.startsWith("BM")) return QStringLiteral("image/bmp");
  if (picture.startsWith("GIF8")) return QStringLiteral("image/gif");
  return QStringLiteral("application/octet-stream");
}

}  // namespace vtl::service
