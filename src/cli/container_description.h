#pragma once
// One description of any container file for `vtl inspect`: the container's
// structure plus, where it carries a layered image, that image's layers and
// drawing objects.
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vtl::cli {

// The structure of the file at `path`, whatever its kind; nothing and a
// one-line reason in `error` for a missing, unknown or damaged file.
std::optional<QJsonObject> DescribeContainer(const QString& path, QString* error);

}  // namespace vtl::cli
