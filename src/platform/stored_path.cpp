/*
 * Converts paths stored with backslash separators to slash form and back, and finds the real
 * spelling of a stored relative path on a case-sensitive file system. resolveInFolder walks the
 * path one component at a time, replacing each with the entry whose name matches it regardless of
 * case, and appends the rest as written once a component is missing. resolveCaseInsensitive does
 * that only below a given root, and isPlainFileName accepts only a single name with no separators
 * or parent references.
 */
#include "platform/stored_path.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::platform {

QString nativeFromStored(const QString& stored) {
  QString out = stored;
  // Every backslash is turned, so a stored "a\b.jpg" becomes "a/b.jpg".
  out.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return out;
}

QString storedFromNative(const QString& native) {
  QString out = native;
  out.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return out;
}

namespace {

// Finds `component` inside `folder`: exact name first, then any entry whose
// name matches without regard to case. Empty when nothing matches.
QString matchEntry(const QString& folder, const QString& component) {
  const QString exact = folder + QLatin1Char('/') + component;
  // The exact name is tried first, which spares listing the folder in the common case.
  if (QFileInfo::exists(exact)) return component;
  const QDir dir(folder);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    // When several entries differ only by case, the first one listed wins.
    if (entry.compare(component, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

}  // namespace

QString resolveInFolder(const QString& baseFolder, const QString& storedRelative) {
  QString current = baseFolder;
  while (current.size() > 1 && current.endsWith(QLatin1Char('/'))) current.chop(1);
  // Empty parts from doubled or trailing separators are dropped.
  const QStringList parts =
      nativeFromStored(storedRelative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Once a component is missing nothing below it can exist, so later parts are appended unchanged
  // without listing any folder.
  bool stillExists = QFileInfo::exists(current);
  for (const QString& part : parts) {
    QString name = part;
    // "." and ".." are kept literally and never matched against entries.
    if (stillExists && part != QLatin1String(".") && part != QLatin1String("..")) {
      const QString found = matchEntry(current, part);
      if (found.isEmpty()) {
        stillExists = false;
      } else {
        name = found;
      }
    }
    // Avoids a doubled slash at the root: base "/" and part "home" give "/home".
    current = (current == QLatin1String("/")) ? current + name : current + QLatin1Char('/') + name;
  }
  return current;
}

QString resolveCaseInsensitive(const QString& root, const QString& path) {
  const QString cleanRoot = QDir::cleanPath(nativeFromStored(root));
  const QString cleanPath = QDir::cleanPath(nativeFromStored(path));
  // Comparing regardless of case, a path equal to the root resolves to the root's own spelling.
  if (cleanPath.compare(cleanRoot, Qt::CaseInsensitive) == 0) return cleanRoot;
  const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot : cleanRoot + QLatin1Char('/');
  // A path outside the root is returned exactly as given, not cleaned; the root itself is kept as
  // spelled and never resolved.
  if (!cleanPath.startsWith(prefix, Qt::CaseInsensitive)) return path;
  return resolveInFolder(cleanRoot, cleanPath.mid(prefix.size()));
}

bool isPlainFileName(const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  // Any name containing "..", even "a..b", is refused.
  if (name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
    // Control characters and DEL are refused as well.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  }
  return true;
}

}  // namespace vtl::platform
