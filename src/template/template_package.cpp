/*
 * Reads and installs template packages. A package starts with "VTLTPK" (any letter case), a
 * description size at 6 and the description text at 10. Entries follow to the end of the file,
 * each a name size, the name, a data size and the data. InstallTemplatePackage reads the
 * description as XML for the album id and size, and checks every name before writing. It then
 * writes each template into the template folder, makes a sample picture from a preview, and saves
 * the product file in the album-type folder. Every install failure after the file is opened shows
 * the same message to the user.
 */
#include "template/template_package.h"

#include "album/album_file.h"
#include "album/xml_helpers.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "platform/prompter.h"
#include "platform/stored_path.h"
#include "platform/temp_files.h"
#include "template/template_file.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <pugixml.hpp>

namespace vtl::templates {
namespace {

const QString kInstallTitle = QStringLiteral("安装模版");
const QString kInstalledText = QStringLiteral("沐朗乐相册书模版安装成功！");
const QString kErrorTitle = QStringLiteral("错误");
const QString kFailedText = QStringLiteral("无法安装相册模版，请重新下载模版文件后再试");

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Shows the failure message and returns false, so each check can end with `return fail()`.
bool fail() {
  platform::prompter().info(kFailedText, kErrorTitle);
  return false;
}

}  // namespace

// The preview is re-encoded as JPEG at quality 90 whatever format it was stored in. It is written
// atomically, so `target` holds either its old content or the new picture.
bool WriteTemplatePreviewJpeg(const QString& templatePath, const QString& target) {
  QByteArray preview;
  if (!ReadTemplateSection(templatePath, QStringLiteral("PRE"), preview)) return false;
  const QImage image = QImage::fromData(preview);
  if (image.isNull()) return false;
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", 90) &&
         platform::writeFileAtomically(target, jpeg);
}

std::optional<TemplatePackage> ReadTemplatePackage(const QString& path, QString* error) {
  platform::BinaryReader reader(path);
  if (!reader.ok()) {
    setError(error, QStringLiteral("cannot open the file"));
    return std::nullopt;
  }
  TemplatePackage package;
  const auto magic = reader.bytesAt(0, 6);
  // The magic is compared in upper case, but the bytes are kept as they were read.
  if (!magic || magic->toUpper() != QByteArray("VTLTPK")) {
    setError(error, QStringLiteral("not a template package (no VTLTPK magic)"));
    return std::nullopt;
  }
  package.magic = *magic;
  const auto descriptionSize = reader.sizeAt(6, 10);
  if (!descriptionSize) {
    setError(error, QStringLiteral("truncated: the description size does not fit the file"));
    return std::nullopt;
  }
  package.descriptionSize = *descriptionSize;
  package.description = platform::fromCodePage(*reader.bytesAt(10, *descriptionSize));

  // For example, a 90-byte description puts the first entry at offset 100.
  qint64 position = 10 + static_cast<qint64>(*descriptionSize);
  // Each entry moves `position` past itself. At 100, a name size of 5 puts the name at 104 to 108,
  // the data size at 109 and the data at 113; 2000 data bytes put the next entry at 2113. The loop
  // ends when an entry ends exactly at the end of the file, and any cut-short entry is an error.
  while (position < reader.size()) {
    const auto nameSize = reader.sizeAt(position, position + 4);
    if (!nameSize) {
      setError(error, QStringLiteral("truncated: template entry %1 has a bad name size at offset %2")
                          .arg(package.entries.size() + 1)
                          .arg(position));
      return std::nullopt;
    }
    const QString name = platform::fromCodePage(*reader.bytesAt(position + 4, *nameSize));
    const qint64 dataSizeAt = position + 4 + *nameSize;
    const auto dataSize = reader.sizeAt(dataSizeAt, dataSizeAt + 4);
    if (!dataSize) {
      setError(error, QStringLiteral("truncated: template \"%1\" has a bad data size at offset %2")
                          .arg(name)
                          .arg(dataSizeAt));
      return std::nullopt;
    }
    package.entries.push_back({name, dataSizeAt + 4, *dataSize});
    position = dataSizeAt + 4 + *dataSize;
  }
  return package;
}

bool InstallTemplatePackage(const QString& path, QString& albumId, int& albumSize) {
  platform::BinaryReader reader(path);
  // An unopenable file returns false without the message the later failures show.
  if (!reader.ok()) return false;

  const std::optional<TemplatePackage> package = ReadTemplatePackage(path);
  // An empty or blank description fails the install, because the id and size come from it.
  if (!package || package->description.trimmed().isEmpty()) return fail();
  pugi::xml_document document;
  const QByteArray utf8 = package->description.toUtf8();
  if (!document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                            pugi::parse_default, pugi::encoding_utf8) ||
      !document.document_element()) {
    return fail();
  }
  const pugi::xml_node root = document.document_element();
  const QString id = album::GetChildTextByPath(root, QStringLiteral("AlbumID")).trimmed();
  const int size = album::LeadingInteger(album::GetChildTextByPath(root, QStringLiteral("AlbumSize")));

  // Names inside a package are outside input: each must be a plain file name,
  // checked for every entry before anything is written.
  if (!platform::isPlainFileName(id)) return fail();
  for (const TemplatePackageEntry& entry : package->entries) {
    if (!platform::isPlainFileName(entry.name)) return fail();
  }

  const QString templateFolder = platform::appPath(QString::fromLatin1(platform::kTemplateFolder));
  const QString albumFolder = platform::appPath(QString::fromLatin1(platform::kAlbumTypeFolder));
  // Both folders are created if missing before any file is written.
  if (!QDir().mkpath(templateFolder) || !QDir().mkpath(albumFolder)) return fail();

  QString sampleSource;
  for (std::size_t i = 0; i < package->entries.size(); ++i) {
    const TemplatePackageEntry& entry = package->entries[i];
    const QString target = platform::resolveInFolder(templateFolder, entry.name + QStringLiteral(".tpt"));
    const auto data = reader.bytesAt(entry.dataOffset, entry.dataSize);
    // Each template is written whole or not at all; one that cannot be read or written stops the
    // install at that entry.
    if (!data || !platform::writeFileAtomically(target, *data)) return fail();
    // The second template's preview becomes the product's sample picture; a
    // package with a single template lends its only one.
    if (i == 1 || (i == 0 && package->entries.size() == 1)) sampleSource = target;
  }

  platform::ScopedTempFile sample(QStringLiteral("PS"));
  if (!sample.ok()) return fail();
  if (sampleSource.isEmpty() || !WriteTemplatePreviewJpeg(sampleSource, sample.path())) {
    // No usable preview: the product is still installed, with an empty thumbnail.
    platform::writeFileAtomically(sample.path(), QByteArray());
  }
  const QString productFile = platform::resolveInFolder(albumFolder, id + QStringLiteral(".abm"));
  // The product file is built from the sample picture's path and the package's description text.
  if (!album::SaveAlbumFileFromParts(productFile, sample.path(), package->description)) return fail();

  // The outputs are assigned only on success, so a failed install leaves the caller's id and size
  // unchanged.
  albumId = id;
  albumSize = size;
  platform::prompter().info(kInstalledText, kInstallTitle);
  return true;
}

}  // namespace vtl::templates
