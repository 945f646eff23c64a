#pragma once
// Structure descriptions of the album folder's containers for `vtl inspect`:
// every header field, where each section lies and how large it is. A damaged
// file gives nothing and a one-line reason.
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vtl::album {

// A resource container (".MRS"). `error` (may be null) receives the reason
// when the file cannot be described.
std::optional<QJsonObject> DescribeResourceFile(const QString& path, QString* error);

// A page file (".pag").
std::optional<QJsonObject> DescribePageFile(const QString& path, QString* error);

}  // namespace vtl::album
