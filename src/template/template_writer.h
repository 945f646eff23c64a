#pragma once
// Writes template files for the authoring tool and for tests; the program
// itself only reads templates.
#include "template/template_file.h"

#include <QByteArray>
#include <QString>

namespace vtl::templates {

// Writes a template atomically. The name field is `header.name` (bytes in the
// code page, see toCodePage) padded with blanks to 32 bytes; reserved fields
// are 0. A layer stream longer than 13 bytes is stored with other 13 bytes in
// place of its signature. False, target untouched, when the name is longer
// than 32 bytes, a section is too large for a 32-bit size, or the write fails.
bool WriteTemplateFile(const QString& path, const TemplateHeader& header, const QByteArray& preview,
                       const QByteArray& layerStream);

}  // namespace vtl::templates
