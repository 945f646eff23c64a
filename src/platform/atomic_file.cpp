#include "platform/atomic_file.h"

#include <QFile>
#include <QSaveFile>

namespace vtl::platform {

bool replaceFileAtomically(const QString& target, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(target);
  // QSaveFile writes "<target>.XXXXXX" in the same folder and renames on commit.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!write(file)) {
    file.cancelWriting();
    file.commit();  // discards the temporary file
    return false;
  }
  return file.commit();
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes) {
  return replaceFileAtomically(target, [&](QIODevice& out) {
    return out.write(bytes) == bytes.size();
  });
}

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

}  // namespace vtl::platform
