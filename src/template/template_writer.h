#pragma once
// Writes template files for the authoring tool and for tests; the program
// itself only reads templates.
#include "template/template_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vtl::templates {

// Writes a template atomically. The name field is `header.name` (bytes in the
// code page, see toCodePage) padded with blanks to 32 bytes; reserved fields
// are 0, but for the checksum at offset 4 (see TemplateChecksum). A layer stream longer than 13 bytes is stored with other 13 bytes in
// place of its signature. False, target untouched, when the name is longer
// than 32 bytes, a section is too large for a 32-bit size, or the write fails.
bool WriteTemplateFile(const QString& path, const TemplateHeader& header, const QByteArray& preview,
                       const QByteArray& layerStream);

// The download check of a template: the CRC-32 (zlib) of every byte from
// offset 44 to the end, stored little-endian at offset 4. 0 for a file
// shorter than 44 bytes.
inline constexpr qint64 kTemplateChecksumOffset = 4;
inline constexpr qint64 kTemplateChecksumStart = 44;
std::uint32_t TemplateChecksum(const QByteArray& file);
// Stores TemplateChecksum(file) at offset 4; a file shorter than 44 bytes is
// left alone.
void StoreTemplateChecksum(QByteArray& file);

}  // namespace vtl::templates
