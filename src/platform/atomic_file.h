#pragma once
// Writers never leave a half-written document behind: they write to a
// temporary file in the target's folder, flush, then rename over the target.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

namespace vtl::platform {

// Runs `write` on a temporary file beside `target` and, when it returns true
// and every byte reached the disk, renames it over `target`. The target's
// folder must exist. Returns false (target untouched) on any failure.
bool replaceFileAtomically(const QString& target, const std::function<bool(QIODevice&)>& write);

// Writes `bytes` as the whole content of `target`, atomically.
bool writeFileAtomically(const QString& target, const QByteArray& bytes);

// Reads a whole file; nothing when it cannot be opened.
std::optional<QByteArray> readWholeFile(const QString& path);

}  // namespace vtl::platform
