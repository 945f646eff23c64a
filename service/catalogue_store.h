#pragma once
// The catalogue the host serves, read once at start from an application
// folder (its Data/Album product albums and Data/template templates, found
// whatever the letter case) and kept in memory: the catalogue document, one
// description per product, the templates and the product pictures.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vtl::service {

struct CatalogueProduct {
  int productId = 0;
  QString albumId;  // the product album's file name without extension
  QString name;
  int sizeClass = 0;  // 0 landscape, 1 square, 2 portrait
  int spreads = 0;
  int minPages = 0;  // numbered pages: 2 x spreads - 1
  int maxPages = 0;
  int photos = 0;
  QString documentText;  // the product album's own AlbumInfo document
  QByteArray picture;    // its thumbnail, a complete picture file
};

class CatalogueStore {
 public:
  // Reads the folder. False, with `error`, when it holds no product album.
  bool load(const QString& applicationFolder, QString& error);

  const QList<CatalogueProduct>& products() const { return products_; }
  const CatalogueProduct* product(int productId) const;
  // A template file by its identifier (any letter case), or nothing.
  const QByteArray* templateFile(const QString& templateId) const;
  int templateCount() const { return static_cast<int>(templates_.size()); }

  // The catalogue document: "COUNT", then "INDEX1"... with "title",
  // "ProductID", "MinPagecount" and "MaxPagecount".
  QString catalogueDocument() const;

  // The product's description for the download window: its AlbumInfo with
  // "AlbumID", "ALbumID", "ALbumWidth", "ALbumHeight" and, on every spread,
  // "TemplateDownloadUrl0/1" under `publicUrl`.
  QString productDescription(const CatalogueProduct& product, const QString& publicUrl) const;

 private:
  QList<CatalogueProduct> products_;
  QHash<QString, QByteArray> templates_;  // case-folded identifier -> file
};

// The address of a template file on the host.
QString TemplateUrl(const QString& publicUrl, const QString& templateId);

// "image/jpeg", "image/png", "image/bmp", "image/gif" by the file's first
// bytes; "application/octet-stream" otherwise.
QString PictureContentType(const QByteArray& picture);

}  // namespace vtl::service
