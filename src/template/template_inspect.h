#pragma once
// Structure description of a template file for `vtl inspect`, and the small
// helpers that the descriptions of the album containers share with it.
#include "platform/binary_file.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace vtl::templates {

// Every header field, where the preview and the layers section lie and how
// large they are. A damaged file gives nothing and a one-line reason in
// `error` (may be null), for example "truncated: preview size 5000 exceeds the
// 120 bytes left".
std::optional<QJsonObject> DescribeTemplateFile(const QString& path, QString* error);

namespace describe {

// Stored bytes as readable text: printable ASCII as is, the rest as \xNN.
QString escapedBytes(const QByteArray& bytes);
// Why the file is not a `what`, or nothing when it starts with `magic`.
std::optional<QString> magicProblem(platform::BinaryReader& reader, const QByteArray& magic,
                                    const QString& what);
// A size field at `offset` whose data follow it; nothing and the reason in
// `error` when it is missing, negative or larger than what is left.
std::optional<std::int32_t> checkedSize(platform::BinaryReader& reader, qint64 offset,
                                        const QString& label, QString* error);
// "JPEG", "PNG", "GIF", "BMP", "unknown", or "none" for an empty section.
QString pictureKind(platform::BinaryReader& reader, qint64 offset, std::int32_t size);
// {sizeOffset, offset, size} of a section whose data follow its size field.
QJsonObject sectionPlace(qint64 sizeOffset, std::int32_t size);
// The stored first bytes of a layer stream (at most 13) and whether a reader
// puts the canvas signature there.
void addStoredSignature(QJsonObject& section, platform::BinaryReader& reader, qint64 offset,
                        std::int32_t size);

}  // namespace describe
}  // namespace vtl::templates
