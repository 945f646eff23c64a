#pragma once
// Plain-text rendering of a JSON description for people: one "key: value" per
// line, nested objects and arrays indented.
#include <QJsonObject>
#include <QString>

namespace vtl::cli {

QString jsonAsText(const QJsonObject& object, int indent = 0);

}  // namespace vtl::cli
