#pragma once
// Small helpers for the structure descriptions of `vtl inspect`, shared by
// every container format.
#include "platform/binary_file.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace vtl::platform::describe {

// Stored bytes as readable text: printable ASCII as is, the rest as \xNN.
QString escapedBytes(const QByteArray& bytes);
// Why the file is not a `what`, or nothing when it starts with `magic`.
std::optional<QString> magicProblem(BinaryReader& reader, const QByteArray& magic,
                                    const QString& what);
// A size field at `offset` whose data follow it; nothing and the reason in
// `error` when it is missing, negative or larger than what is left.
std::optional<std::int32_t> checkedSize(BinaryReader& reader, qint64 offset,
                                        const QString& label, QString* error);
// "JPEG", "PNG", "GIF", "BMP", "unknown", or "none" for an empty section.
QString pictureKind(BinaryReader& reader, qint64 offset, std::int32_t size);
// {sizeOffset, offset, size} of a section whose data follow its size field.
QJsonObject sectionPlace(qint64 sizeOffset, std::int32_t size);

}  // namespace vtl::platform::describe
