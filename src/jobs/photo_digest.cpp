/*
 * Computes MD5 digests of photo content and reads them back from stored file names. DigestFolder
 * indexes a folder's files by that digest, so copying can find content already stored.
 */
#include "jobs/photo_digest.h"

#include <QCryptographicHash>
#include <QDir>

namespace vtl::jobs {

QString PhotoDigest(QByteArrayView bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString DigestOfStoredName(const QString& fileName) {
  // At least 34 characters are needed: 32 digits, the "_" and at least one more; digits are
  // lower-cased before the hex check, so upper-case names pass.
  if (fileName.size() < 34 || fileName[32] != QLatin1Char('_')) return {};
  const QString digest = fileName.left(32).toLower();
  for (QChar c : digest) {
    if (!c.isDigit() && (c < QLatin1Char('a') || c > QLatin1Char('f'))) return {};
  }
  return digest;
}

DigestFolder::DigestFolder(const QString& folder) {
  // Files come in name order and add() keeps the first name for a digest, so when two files share
  // a digest, find() returns the one first in that order.
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& name : names) add(name);
}

QString DigestFolder::find(const QString& digest) const {
  return m_names.value(digest.toLower());
}

void DigestFolder::add(const QString& fileName) {
  const QString digest = DigestOfStoredName(fileName);
  // Names without a digest prefix are ignored, as is any later name with a digest already held.
  if (!digest.isEmpty() && !m_names.contains(digest)) m_names.insert(digest, fileName);
}

}  // namespace vtl::jobs
