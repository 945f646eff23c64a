/*
 * Builds a JSON description of a template for inspection. It checks the file in the order the
 * program reads it: readable, magic, header record, preview size, layers size. Each failure
 * returns nullopt with a one-line reason in `error` when one is given. Unlike the program's
 * reader, it also reports the reserved fields, the raw name bytes, the preview's picture kind, the
 * stored stream signature, and any bytes after the layers section.
 */
#include "template/template_inspect.h"

#include "canvas/layer_stream_section.h"
#include "canvas/layer_stream_signature.h"
#include "platform/section_describe.h"
#include "template/template_file.h"
#include "template/template_listing.h"

#include <QJsonArray>

namespace vtl::templates {

using platform::BinaryReader;

std::optional<QJsonObject> DescribeTemplateFile(const QString& path, QString* error) {
  using namespace platform::describe;
  // One exit for every failure found here, so the reason is written only when `error` is not null.
  const auto fail = [error](const QString& reason) -> std::optional<QJsonObject> {
    if (error) *error = reason;
    return std::nullopt;
  };
  BinaryReader reader(path);
  if (!reader.ok()) return fail(QStringLiteral("cannot read %1").arg(path));
  if (auto problem = magicProblem(reader, QByteArray(kTemplateMagic), QStringLiteral("template"))) {
    return fail(*problem);
  }
  TemplateHeader header;
  if (!ReadTemplateHeader(path, header)) {
    // The required size is 8 + 60 = 68 bytes. A file that starts with "TPLT" but is shorter than
    // that lands here.
    return fail(QStringLiteral("truncated: the header needs %1 bytes, the file has %2")
                    .arg(kTemplateHeaderOffset + kTemplateHeaderSize)
                    .arg(reader.size()));
  }
  // Reserved fields are not read by the program; shown for damaged files.
  const auto reserved = [&reader](qint64 offset) { return reader.int32At(offset).value_or(0); };
  // checkedSize gets `error` and writes its own reason, which is why its failures return nullopt
  // directly instead of going through `fail`.
  const auto previewSize =
      checkedSize(reader, kTemplatePreviewSizeOffset, QStringLiteral("preview size"), error);
  if (!previewSize) return std::nullopt;
  const qint64 layersSizeOffset = kTemplatePreviewOffset + *previewSize;
  const auto layersSize =
      checkedSize(reader, layersSizeOffset, QStringLiteral("layers size"), error);
  if (!layersSize) return std::nullopt;
  const qint64 layersOffset = layersSizeOffset + 4;

  // Each section is described by the offset of its size field; its data starts 4 bytes later.
  QJsonObject preview = sectionPlace(kTemplatePreviewSizeOffset, *previewSize);
  preview.insert(QStringLiteral("kind"), pictureKind(reader, kTemplatePreviewOffset, *previewSize));
  QJsonObject layers = sectionPlace(layersSizeOffset, *layersSize);
  // The signature is shown as stored, before the program would rewrite it for decoding.
  canvas::describeStoredSignature(layers, reader, layersOffset, *layersSize);
  // A layers section of 13 bytes or fewer is not loaded.
  layers.insert(QStringLiteral("loadable"), *layersSize > canvas::kLayerStreamSignatureSize);
  QJsonArray extra;
  // The four extra integers are listed in file order, uninterpreted.
  for (const std::int32_t value : header.extra) extra.append(value);
  // `listed` tells whether the browser would offer this template (version 3). `trailingBytes`
  // counts what follows the layers: a 2000-byte file with layers at 1084 of size 900 gives 16.
  return QJsonObject{
      {QStringLiteral("format"), QStringLiteral("template")},
      {QStringLiteral("magic"), QString::fromLatin1(kTemplateMagic)},
      {QStringLiteral("fileSize"), reader.size()},
      {QStringLiteral("reserved4"), reserved(4)},
      {QStringLiteral("name"), header.displayName()},
      {QStringLiteral("nameBytes"), QString::fromLatin1(header.name.toHex(' '))},
      {QStringLiteral("version"), header.version},
      {QStringLiteral("listed"), header.version == kListedTemplateVersion},
      {QStringLiteral("kind"), header.kind},
      {QStringLiteral("extra"), extra},
      {QStringLiteral("frameCount"), header.frameCount},
      {QStringLiteral("reserved68"), QJsonArray{reserved(68), reserved(72)}},
      {QStringLiteral("preview"), preview},
      {QStringLiteral("layers"), layers},
      {QStringLiteral("trailingBytes"), reader.size() - layersOffset - *layersSize},
  };
}

}  // namespace vtl::templates
