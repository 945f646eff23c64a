/*
 * Builds one JSON description of any container file. The kind is read from the file's magic, and
 * the path goes to the matching describer from the album, canvas or template code. For page files,
 * template files and bare layer streams, the carried layered image is also decoded into a
 * "layeredImage" key. An image that does not decode turns the whole result into a failure. Every
 * successful description gets "kind" and "fileSize" last, and a reason goes to `error` only when
 * that pointer is non-null.
 */
#include "cli/container_description.h"

#include "album/album_file_inspect.h"
#include "album/container_inspect.h"
#include "album/page_file_container.h"
#include "album/upload_package.h"
#include "canvas/layer_stream.h"
#include "canvas/layer_stream_inspect.h"
#include "cli/file_kind.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "template/template_file.h"
#include "template/template_inspect.h"
#include "template/template_package.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace vtl::cli {
namespace {

// Decodes a carried layer stream into the description; a stream that does
// not decode makes the whole file count as damaged.
bool addLayers(QJsonObject& description, const QByteArray& stream, const QString& where,
               QString* error) {
  QString reason;
  // On failure the decoder fills `reason`, and the message names the part, e.g. "damaged layers
  // section: <reason>".
  const auto image = canvas::decodeLayerStream(stream, &reason);
  if (!image) {
    if (error) *error = QStringLiteral("damaged %1: %2").arg(where, reason);
    return false;
  }
  description.insert(QStringLiteral("layeredImage"), canvas::describeLayeredImage(*image));
  return true;
}

std::optional<QJsonObject> describePackage(const QString& path, QString* error) {
  // The package reader sets `error` itself when it fails, so nothing more is written here.
  const auto package = templates::ReadTemplatePackage(path, error);
  if (!package) return std::nullopt;
  QJsonArray entries;
  for (const auto& entry : package->entries) {
    // One object per template in package order, with the offset and size as the package stores
    // them.
    entries.append(QJsonObject{{"name", entry.name},
                               {"dataOffset", entry.dataOffset},
                               {"dataSize", entry.dataSize}});
  }
  // The magic bytes are shown as Latin-1, so any byte value becomes some character.
  return QJsonObject{{"magic", QString::fromLatin1(package->magic)},
                     {"descriptionSize", package->descriptionSize},
                     {"description", package->description},
                     {"templates", entries}};
}

// The upload file with its picture sizes, or the cart package (its head
// alone), which the same magic starts.
std::optional<QJsonObject> describeUpload(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot be read");
    return std::nullopt;
  }
  QString uploadError;
  // The upload layout is tried first; its reason is kept only for the final message in case the
  // cart reading fails too.
  if (const auto index = album::ReadUploadPackage(file, &uploadError)) {
    QJsonArray spreads;
    // Spread i has two previews at 2i (left) and 2i+1 (right) and one print at i: spread 1 uses
    // previews 2 and 3 and print 1.
    for (int i = 0; i < index->spreadCount; ++i) {
      const auto at = static_cast<std::size_t>(i);
      spreads.append(QJsonObject{{"left", index->previews[2 * at].length},
                                 {"right", index->previews[2 * at + 1].length},
                                 {"print", index->prints[at].length}});
    }
    return QJsonObject{{"package", QStringLiteral("upload file")},
                       {"infoSize", index->info.size()},
                       {"info", platform::fromCodePage(index->info)},
                       {"coverSize", index->cover.size()},
                       {"sampleSize", index->sample.length},
                       {"spreadCount", index->spreadCount},
                       {"spreads", spreads}};
  }
  // A cart package is small: only its head.
  constexpr qint64 kLargestCartPackage = 64 << 20;
  // The limit is 64 << 20 = 67,108,864 bytes, because the whole file is read into memory. The seek
  // returns to the start after the upload reader has read from the file.
  if (file.size() <= kLargestCartPackage && file.seek(0)) {
    // No reason is asked for here: if this fails too, the upload reader's reason is reported.
    if (const auto cart = album::ReadCartPackage(file.readAll(), nullptr)) {
      return QJsonObject{{"package", QStringLiteral("cart package")},
                         {"infoSize", cart->info.size()},
                         {"info", platform::fromCodePage(cart->info)},
                         {"coverSize", cart->cover.size()}};
    }
  }
  // Reached when neither the upload nor the cart layout fits, or the file was too big to try as a
  // cart.
  if (error) *error = QStringLiteral("damaged upload file: ") + uploadError;
  return std::nullopt;
}

}  // namespace

std::optional<QJsonObject> DescribeContainer(const QString& path, QString* error) {
  // A missing path or a folder stops here with its own message, before detection could only call
  // it unknown.
  if (!QFileInfo(path).isFile()) {
    if (error) *error = QStringLiteral("no such file");
    return std::nullopt;
  }
  const FileKind kind = DetectFileKind(path);
  std::optional<QJsonObject> description;
  switch (kind) {
    case FileKind::AlbumFile:
      description = album::DescribeAlbumFile(path, error);
      break;
    case FileKind::PageFile:
      description = album::DescribePageFile(path, error);
      // Layers are looked at only when the container itself was described. A stream that cannot be
      // read also fails the whole file.
      if (description) {
        QByteArray stream;
        // A stream of 13 bytes or fewer cannot hold layers; the container
        // itself is still sound.
        if (!album::ReadPageLayerStream(path, stream) ||
            (stream.size() > 13 &&
             !addLayers(*description, stream, QStringLiteral("layer stream"), error))) {
          return std::nullopt;
        }
      }
      break;
    case FileKind::TemplateFile:
      description = templates::DescribeTemplateFile(path, error);
      if (description) {
        QByteArray stream;
        // Unlike a page, a template without a readable layers section is still described, only
        // without "layeredImage".
        if (templates::ReadTemplateLayerStream(path, stream) &&
            !addLayers(*description, stream, QStringLiteral("layers section"), error)) {
          return std::nullopt;
        }
      }
      break;
    case FileKind::ResourceFile:
      description = album::DescribeResourceFile(path, error);
      break;
    case FileKind::TemplatePackage:
      description = describePackage(path, error);
      break;
    case FileKind::LayerStream: {
      // A bare stream has no container fields: its description is the image, plus the kind and
      // size added below.
      description = QJsonObject{};
      const auto bytes = platform::readWholeFile(path);
      if (!bytes || !addLayers(*description, *bytes, QStringLiteral("layered image"), error)) {
        return std::nullopt;
      }
      break;
    }
    case FileKind::UploadFile:
      description = describeUpload(path, error);
      break;
    case FileKind::Unknown:
      if (error) *error = QStringLiteral("not a file this program knows (unrecognised magic)");
      return std::nullopt;
  }
  // A describer that returned nothing has already had its chance to set `error`.
  if (!description) return std::nullopt;
  // Inserted last, so these two keys replace any same-named key a describer gave.
  description->insert(QStringLiteral("kind"), FileKindName(kind));
  description->insert(QStringLiteral("fileSize"), QFileInfo(path).size());
  return description;
}

}  // namespace vtl::cli
