#include "template/template_inspect.h"

#include "canvas/layer_stream_signature.h"
#include "template/template_file.h"
#include "template/template_listing.h"

#include <QJsonArray>

#include <algorithm>

namespace vtl::templates {

using platform::BinaryReader;

namespace describe {

QString escapedBytes(const QByteArray& bytes) {
  QString text;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\' && c != '"') {
      text += QLatin1Char(c);
    } else {
      text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
  }
  return text;
}

std::optional<QString> magicProblem(BinaryReader& reader, const QByteArray& magic,
                                    const QString& what) {
  if (reader.startsWith(magic)) return std::nullopt;
  if (reader.size() == 0) return QStringLiteral("not a %1 (empty file)").arg(what);
  const QByteArray head =
      reader.bytesAt(0, std::min<qint64>(reader.size(), magic.size())).value_or(QByteArray());
  return QStringLiteral("not a %1 (magic \"%2\")").arg(what, escapedBytes(head));
}

std::optional<std::int32_t> checkedSize(BinaryReader& reader, qint64 offset, const QString& label,
                                        QString* error) {
  QString reason;
  const auto value = reader.int32At(offset);
  const qint64 left = reader.size() - offset - 4;
  if (!value) {
    reason = QStringLiteral("truncated: no %1 at offset %2 (the file has %3 bytes)")
                 .arg(label)
                 .arg(offset)
                 .arg(reader.size());
  } else if (*value < 0) {
    reason = QStringLiteral("%1 %2 is negative").arg(label).arg(*value);
  } else if (*value > left) {
    reason = QStringLiteral("truncated: %1 %2 exceeds the %3 bytes left")
                 .arg(label)
                 .arg(*value)
                 .arg(left);
  } else {
    return value;
  }
  if (error) *error = reason;
  return std::nullopt;
}

QString pictureKind(BinaryReader& reader, qint64 offset, std::int32_t size) {
  if (size == 0) return QStringLiteral("none");
  const QByteArray head =
      reader.bytesAt(offset, std::min<std::int32_t>(size, 8)).value_or(QByteArray());
  if (head.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
  if (head.startsWith("\x89PNG")) return QStringLiteral("PNG");
  if (head.startsWith("GIF8")) return QStringLiteral("GIF");
  if (head.startsWith("BM")) return QStringLiteral("BMP");
  return QStringLiteral("unknown");
}

QJsonObject sectionPlace(qint64 sizeOffset, std::int32_t size) {
  return QJsonObject{{QStringLiteral("sizeOffset"), sizeOffset},
                     {QStringLiteral("offset"), sizeOffset + 4},
                     {QStringLiteral("size"), size}};
}

void addStoredSignature(QJsonObject& section, BinaryReader& reader, qint64 offset,
                        std::int32_t size) {
  constexpr int slot = canvas::kLayerStreamSignatureSize;
  const QByteArray stored =
      reader.bytesAt(offset, std::min<std::int32_t>(size, slot)).value_or(QByteArray());
  section.insert(QStringLiteral("storedSignature"), escapedBytes(stored));
  section.insert(QStringLiteral("signatureReplaced"), size > slot);
}

}  // namespace describe

std::optional<QJsonObject> DescribeTemplateFile(const QString& path, QString* error) {
  using namespace describe;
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
    return fail(QStringLiteral("truncated: the header needs %1 bytes, the file has %2")
                    .arg(kTemplateHeaderOffset + kTemplateHeaderSize)
                    .arg(reader.size()));
  }
  // Reserved fields are not read by the program; shown for damaged files.
  const auto reserved = [&reader](qint64 offset) { return reader.int32At(offset).value_or(0); };
  const auto previewSize =
      checkedSize(reader, kTemplatePreviewSizeOffset, QStringLiteral("preview size"), error);
  if (!previewSize) return std::nullopt;
  const qint64 layersSizeOffset = kTemplatePreviewOffset + *previewSize;
  const auto layersSize =
      checkedSize(reader, layersSizeOffset, QStringLiteral("layers size"), error);
  if (!layersSize) return std::nullopt;
  const qint64 layersOffset = layersSizeOffset + 4;

  QJsonObject preview = sectionPlace(kTemplatePreviewSizeOffset, *previewSize);
  preview.insert(QStringLiteral("kind"), pictureKind(reader, kTemplatePreviewOffset, *previewSize));
  QJsonObject layers = sectionPlace(layersSizeOffset, *layersSize);
  addStoredSignature(layers, reader, layersOffset, *layersSize);
  // A layers section of 13 bytes or fewer is not loaded.
  layers.insert(QStringLiteral("loadable"), *layersSize > canvas::kLayerStreamSignatureSize);
  QJsonArray extra;
  for (const std::int32_t value : header.extra) extra.append(value);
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
