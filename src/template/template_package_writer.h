#pragma once
// Packs template packages; used by the template authoring tool and by tests.
// The program itself only installs them.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace vtl::templates {

// Writes "VTLTPK", the description (in the code page) and one entry per
// (name, ".tpt" bytes) pair, atomically.
bool WriteTemplatePackage(const QString& path, const QString& description,
                          const std::vector<std::pair<QString, QByteArray>>& templates);

}  // namespace vtl::templates
