/*
 * Checks installed templates against their stored checksum and deletes any that fail, so that a
 * damaged file is fetched again on the next download.
 */
#include "online/template_check.h"

#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/stored_path.h"
#include "template/template_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace vtl::online {

bool IsSoundTemplate(const QByteArray& file) {
  // A file too short to hold the checksummed header, or without the "TPLT" mark, is not sound, and
  // no checksum is read.
  if (file.size() < templates::kTemplateChecksumStart || !file.startsWith("TPLT")) return false;
  const quint32 stored =
      qFromLittleEndian<quint32>(file.constData() + templates::kTemplateChecksumOffset);
  return stored == templates::TemplateChecksum(file);
}

bool CheckTemplateFile(const QString& id) {
  // The ID is checked before it becomes part of a path.
  if (!platform::isPlainFileName(id)) return false;
  const QString path = platform::resolveInFolder(
      platform::appPath(QString::fromLatin1(platform::kTemplateFolder)), id + QStringLiteral(".tpt"));
  // A missing file gives false, and nothing is deleted.
  if (!QFileInfo(path).isFile()) return false;
  const std::optional<QByteArray> bytes = platform::readWholeFile(path);
  if (bytes && IsSoundTemplate(*bytes)) return true;
  QFile file(path);
  // Owner write permission is added first so that a read-only file can also be removed; false is
  // returned even if the removal fails.
  file.setPermissions(file.permissions() | QFileDevice::WriteOwner);  // forced, like a read-only file
  file.remove();
  return false;
}

}  // namespace vtl::online
