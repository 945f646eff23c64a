#pragma once
// Unique temporary files in the temp folder. Work files carry the prefix "tp"
// and are deleted after use; "PS" names the start-up icon file.
#include <QString>

namespace vtl::platform {

// The temp folder, without a trailing separator. VTL_TEMP_FOLDER overrides the
// system's (tests use it to keep their work apart).
QString tempFolder();

// Creates a new, empty, uniquely named file `prefix` + process id + "_" +
// six random characters + ".tmp" in the temp folder and returns its path;
// empty text when that fails.
QString createUniqueTempFile(const QString& prefix);

// A new, empty file named `prefix` + an upper-case hexadecimal number (1 to
// FFFF, no leading zeros) + ".tmp" in `folder`, which must exist, created with
// O_EXCL so that two threads or processes never get the same name; its native
// path, or empty text when the folder cannot take one more. The page pictures
// of the page-flip data are named this way ("tp1A2.tmp"). The caller owns the
// file and deletes it, or writes over it.
QString reserveNumberedTempFile(const QString& folder, const QString& prefix = QStringLiteral("tp"));

// A "tp" work file that is deleted when the object goes out of scope.
class ScopedTempFile {
 public:
  explicit ScopedTempFile(const QString& prefix = QStringLiteral("tp"));
  ~ScopedTempFile();
  ScopedTempFile(const ScopedTempFile&) = delete;
  ScopedTempFile& operator=(const ScopedTempFile&) = delete;

  bool ok() const { return !m_path.isEmpty(); }
  const QString& path() const { return m_path; }

 private:
  QString m_path;
};

}  // namespace vtl::platform
