#include "authoring/product_build.h"

#include "album/album_info_xml.h"
#include "album/album_record.h"
#include "album/xml_helpers.h"
#include "authoring/page_geometry.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/prompter.h"
#include "template/template_file.h"
#include "template/template_listing.h"
#include "template/template_package.h"
#include "template/template_package_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

namespace vtl::authoring {
namespace {

// An unknown size class gives a default PageGeometry, so every size in the record is zero.
album::AlbumRecord ProductRecord(const ProductSource& product) {
  const PageGeometry page = PageGeometryOf(product.sizeClass).value_or(PageGeometry{});
  album::AlbumRecord r;
  r.Width = page.canvasWidth;
  r.Height = page.canvasHeight;
  r.RealPixelWidth = page.pixelWidth;
  r.RealPixelHeight = page.pixelHeight;
  r.RealWidth = static_cast<float>(page.widthMm);
  r.RealHeight = static_cast<float>(page.heightMm);
  r.Unit = 1;  // millimetres, as the program sets for new albums
  r.Size = product.sizeClass;
  r.Res = page.res;
  r.CoverType = product.coverType;
  r.CoverId = QStringLiteral("0");
  r.Type = 0;
  r.ProductId = product.productId;
  r.MaxPage = product.maxSpreads;
  r.MinPage = product.minSpreads;
  r.Name = product.name;
  r.PageCount = product.spreads;
  r.PhotoCount = product.photos;
  r.SourceId = product.id;
  for (int i = 0; i < product.spreads; ++i) {
    album::SpreadEntry entry;
    std::tie(entry.TemplateLeft, entry.TemplateRight) = product.spreadTemplates(i);
    r.Pages.push_back(entry);
  }
  return r;
}

// Runs the program's installer with the application folder pointed at
// `folder`, its message caught rather than shown.
bool InstallInto(const QString& folder, const QString& packagePath, QString& message) {
  // The application folder and the prompter are global; both are swapped only for the installer's
  // run and restored before returning, so the caller's settings hold again afterwards.
  const QString previousFolder = platform::appFolder();
  platform::Prompter* previousPrompter = &platform::prompter();
  platform::ScriptedPrompter caught;
  platform::setPrompter(&caught);
  platform::setAppFolder(folder);
  QString id;
  int size = 0;
  const bool installed = templates::InstallTemplatePackage(packagePath, id, size);
  platform::setAppFolder(previousFolder);
  platform::setPrompter(previousPrompter);
  message = caught.texts().join(QStringLiteral(" "));
  return installed;
}

}  // namespace

QString ProductDescription(const ProductSource& product) {
  pugi::xml_document document;
  album::LoadXmlText(document, album::BuildAlbumInfoXml(ProductRecord(product)));
  pugi::xml_node root = document.document_element();
  // AlbumID is the product's own id; the record's ProductId differs from it when product-id is
  // given.
  album::AddTextElement(root, QStringLiteral("AlbumID"), QString::number(product.id));
  if (!product.description.isEmpty()) {
    album::AddTextElement(root, QStringLiteral("AlbumDescription"), product.description);
  }
  return album::XmlDocumentText(document);
}

bool BuildProduct(const ProductSource& product, const QString& templateFolder,
                  const QString& packagePath, const QString& albumPath, SourceError& error) {
  std::vector<std::pair<QString, QByteArray>> templates;
  for (const QString& id : product.templateIds()) {
    const QString path = QDir(templateFolder).filePath(id + QStringLiteral(".tpt"));
    templates::TemplateHeader header;
    const std::optional<QByteArray> bytes = platform::readWholeFile(path);
    // A missing file and an unreadable header give the same error.
    if (!bytes || !templates::ReadTemplateHeader(path, header)) {
      error = {product.path, 0, QStringLiteral("template \"%1\" not found (%2)").arg(id, path)};
      return false;
    }
    // Besides the listed version, the header's kind must equal the product's size class.
    if (header.version != templates::kListedTemplateVersion || header.kind != product.sizeClass) {
      error = {product.path, 0, QStringLiteral("template \"%1\" is version %2 of kind %3; the product needs "
                                               "version %4 of kind %5 (its size class)")
                                    .arg(id).arg(header.version).arg(header.kind)
                                    .arg(templates::kListedTemplateVersion).arg(product.sizeClass)};
      return false;
    }
    templates.emplace_back(id, *bytes);
  }
  if (!QDir().mkpath(QFileInfo(packagePath).absolutePath()) ||
      !templates::WriteTemplatePackage(packagePath, ProductDescription(product), templates)) {
    error = {packagePath, 0, QStringLiteral("cannot be written")};
    return false;
  }

  // QTemporaryDir removes its folder when `scratch` goes out of scope, so the album file must be
  // copied out before returning.
  QTemporaryDir scratch;
  QString message;
  if (!scratch.isValid() || !InstallInto(scratch.path(), packagePath, message)) {
    error = {packagePath, 0, QStringLiteral("the installer refused the package: %1").arg(message)};
    return false;
  }
  // Backslashes in the album type folder are turned into slashes before it and "<id>.abm" are
  // joined under the scratch folder.
  const QString installed = QDir(scratch.path())
                                .filePath(QString::fromLatin1(platform::kAlbumTypeFolder).replace(QLatin1Char('\\'), QLatin1Char('/')) +
                                          QStringLiteral("/%1.abm").arg(product.id));
  const std::optional<QByteArray> album = platform::readWholeFile(installed);
  // Reading the installed album, making the target folder and writing the copy are reported as one
  // error on `albumPath`.
  if (!album || !QDir().mkpath(QFileInfo(albumPath).absolutePath()) ||
      !platform::writeFileAtomically(albumPath, *album)) {
    error = {albumPath, 0, QStringLiteral("cannot be written")};
    return false;
  }
  return true;
}

}  // namespace vtl::authoring
