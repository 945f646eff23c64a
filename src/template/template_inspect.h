#pragma once
// Structure description of a template file for `vtl inspect`.
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vtl::templates {

// Every header field, where the preview and the layers section lie and how
// large they are. A damaged file gives nothing and a one-line reason in
// `error` (may be null), for example "truncated: preview size 5000 exceeds the
// 120 bytes left".
std::optional<QJsonObject> DescribeTemplateFile(const QString& path, QString* error);

}  // namespace vtl::templates
