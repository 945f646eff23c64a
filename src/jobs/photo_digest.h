#pragma once
// Photos copied into an album are named by their content: the MD5 digest of
// the file (32 hex digits) + "_" + the source file name. A second copy of the
// same content is never stored.
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace vtl::jobs {

// 32 lower-case hex digits.
QString PhotoDigest(QByteArrayView bytes);

// The digest part of a name "digest_rest" (lower case); "" when the name has
// no 32-character identifier followed by "_".
QString DigestOfStoredName(const QString& fileName);

// The files of an album's image folder by the digest their name starts with
// (lower case), each mapped to its file name. Letter case of the digest is
// ignored: albums made elsewhere may use upper-case digits.
class DigestFolder {
 public:
  explicit DigestFolder(const QString& folder);
  // The file name holding `digest`, or "" when none does.
  QString find(const QString& digest) const;
  void add(const QString& fileName);

 private:
  QHash<QString, QString> m_names;
};

}  // namespace vtl::jobs
