#pragma once
// The download check of an installed template: sound when the file begins
// with "TPLT" and the value at offset 4 is the CRC-32 of every byte from
// offset 44 to the end.
#include <QByteArray>
#include <QString>

namespace vtl::online {

// True for the bytes of a sound template file.
bool IsSoundTemplate(const QByteArray& file);

// The template `id` of the application folder's "Data\template\": true when
// ID + ".tpt" is sound. A file that fails the check is deleted (so the next
// download fetches it again); a missing file gives false.
bool CheckTemplateFile(const QString& id);

}  // namespace vtl::online
