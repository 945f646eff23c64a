#pragma once
// Template packages (".TPK"): a product description and the product's page
// templates in one file. Installing one writes the templates into the
// template folder and the product's album-type file into the album folder.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vtl::templates {

struct TemplatePackageEntry {
  QString name;        // template file name without folder and extension
  qint64 dataOffset;   // where the ".tpt" bytes start in the package
  qint32 dataSize;     // their length
};

struct TemplatePackage {
  QByteArray magic;        // as stored (compared upper-cased)
  QString description;     // the product description XML
  qint32 descriptionSize;  // its stored byte length
  std::vector<TemplatePackageEntry> entries;
};

// Reads the package's table (no template data is loaded). Nothing, with a
// one-line reason in `error`, when the magic is wrong, a size runs past the end
// of the file or is negative, or an entry is cut short.
std::optional<TemplatePackage> ReadTemplatePackage(const QString& path, QString* error = nullptr);

// Installs the package below the application folder and tells the user the
// outcome through the prompter. True with the product's "AlbumID" and
// "AlbumSize" on success. A missing file gives false without a message.
bool InstallTemplatePackage(const QString& path, QString& albumId, int& albumSize);

// A product's picture: the preview of the installed template at
// `templatePath`, decoded and written to `target` as JPEG (quality 90), in
// one piece. False when the template has no usable preview or the write fails.
bool WriteTemplatePreviewJpeg(const QString& templatePath, const QString& target);

}  // namespace vtl::templates
