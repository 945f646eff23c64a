/*
 * Packs a template package in one pass through an atomic replace of `path`. The head holds the
 * "VTLTPK" magic, the description's byte length and its code-page bytes. Each (name, data) pair
 * then follows as its name length, name bytes, data length and the ".tpt" bytes.
 */
#include "template/template_package_writer.h"

#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"

namespace vtl::templates {

bool WriteTemplatePackage(const QString& path, const QString& description,
                          const std::vector<std::pair<QString, QByteArray>>& templates) {
  return platform::replaceFileAtomically(path, [&](QIODevice& out) {
    QByteArray head("VTLTPK");
    const QByteArray text = platform::toCodePage(description);
    platform::appendInt32(head, static_cast<std::int32_t>(text.size()));
    head.append(text);
    if (out.write(head) != head.size()) return false;
    // Entries come one after another with no count or index in front, so a reader walks them in
    // order until the end of the file.
    for (const auto& [name, data] : templates) {
      QByteArray entry;
      const QByteArray encodedName = platform::toCodePage(name);
      platform::appendInt32(entry, static_cast<std::int32_t>(encodedName.size()));
      entry.append(encodedName);
      platform::appendInt32(entry, static_cast<std::int32_t>(data.size()));
      if (out.write(entry) != entry.size() || out.write(data) != data.size()) return false;
    }
    return true;
  });
}

}  // namespace vtl::templates
