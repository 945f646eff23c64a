/*
 * Describes resource containers and page files as JSON objects for inspection. Each function opens
 * a BinaryReader, checks the magic and reads each 32-bit section size through checkedSize. It then
 * reports where each section lies (sectionPlace), what kind of picture a section holds, the header
 * fields, and the bytes left after the last section. Any failure gives nothing, with a one-line
 * reason in `error` when `error` is not null.
 */
#include "album/container_inspect.h"

#include "album/page_file_container.h"
#include "album/resource_file.h"
#include "canvas/layer_stream_section.h"
#include "platform/binary_file.h"
#include "platform/section_describe.h"

#include <cstdint>

namespace vtl::album {
namespace {

using platform::BinaryReader;
using namespace platform::describe;

// Returns nullopt_t so one helper can end any function that returns an optional. A null `error`
// just drops the reason.
std::nullopt_t fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

}  // namespace

std::optional<QJsonObject> DescribeResourceFile(const QString& path, QString* error) {
  BinaryReader reader(path);
  if (!reader.ok()) return fail(error, QStringLiteral("cannot read %1").arg(path));
  if (auto problem =
          magicProblem(reader, QByteArray(kResourceMagic), QStringLiteral("resource container"))) {
    return fail(error, *problem);
  }
  ResourceHeader header;
  // The magic was checked above, so a failure here is taken as a file shorter than the header.
  // Example: a 30-byte file reports "the header needs 48 bytes, the file has 30".
  if (!ReadResourceHeader(path, header)) {
    return fail(error, QStringLiteral("truncated: the header needs %1 bytes, the file has %2")
                           .arg(kResourcePayloadSizeOffset)
                           .arg(reader.size()));
  }
  // checkedSize is given `error` itself, so this function returns nothing without writing a reason
  // of its own.
  const auto size =
      checkedSize(reader, kResourcePayloadSizeOffset, QStringLiteral("payload size"), error);
  if (!size) return std::nullopt;
  QJsonObject payload = sectionPlace(kResourcePayloadSizeOffset, *size);
  // The payload follows its 4-byte size field, at offset 52 rather than 48.
  payload.insert(QStringLiteral("kind"), pictureKind(reader, kResourcePayloadOffset, *size));
  return QJsonObject{
      {QStringLiteral("format"), QStringLiteral("resource container")},
      {QStringLiteral("magic"), QString::fromLatin1(kResourceMagic)},
      {QStringLiteral("fileSize"), reader.size()},
      {QStringLiteral("identifier"), header.identifierText()},
      {QStringLiteral("identifierBytes"), QString::fromLatin1(header.identifier.toHex(' '))},
      {QStringLiteral("value1"), header.value1},
      {QStringLiteral("value2"), header.value2},
      {QStringLiteral("value3"), header.value3},
      {QStringLiteral("payload"), payload},
      {QStringLiteral("trailingBytes"), reader.size() - kResourcePayloadOffset - *size},
  };
}

std::optional<QJsonObject> DescribePageFile(const QString& path, QString* error) {
  BinaryReader reader(path);
  if (!reader.ok()) return fail(error, QStringLiteral("cannot read %1").arg(path));
  if (auto problem =
          magicProblem(reader, QByteArray(kPageFileMagic), QStringLiteral("page file"))) {
    return fail(error, *problem);
  }
  const auto previewSize =
      checkedSize(reader, kPagePreviewSizeOffset, QStringLiteral("preview size"), error);
  if (!previewSize) return std::nullopt;
  // The layers size field sits right after the preview. Example: a preview of 1000 bytes puts the
  // field at 1007 and the stream at 1011.
  const qint64 layersSizeOffset = kPagePreviewOffset + *previewSize;
  const auto layersSize =
      checkedSize(reader, layersSizeOffset, QStringLiteral("layers size"), error);
  if (!layersSize) return std::nullopt;
  const qint64 layersOffset = layersSizeOffset + 4;

  QJsonObject preview = sectionPlace(kPagePreviewSizeOffset, *previewSize);
  preview.insert(QStringLiteral("kind"), pictureKind(reader, kPagePreviewOffset, *previewSize));
  QJsonObject layers = sectionPlace(layersSizeOffset, *layersSize);
  // The stream's place is passed on so the canvas module can add its own details about the stored
  // signature to the layers object.
  canvas::describeStoredSignature(layers, reader, layersOffset, *layersSize);
  return QJsonObject{
      {QStringLiteral("format"), QStringLiteral("page file")},
      {QStringLiteral("magic"), QString::fromLatin1(kPageFileMagic)},
      {QStringLiteral("fileSize"), reader.size()},
      {QStringLiteral("preview"), preview},
      {QStringLiteral("layers"), layers},
      {QStringLiteral("trailingBytes"), reader.size() - layersOffset - *layersSize},
  };
}

}  // namespace vtl::album
