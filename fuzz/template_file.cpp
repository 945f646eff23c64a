// Every template reader on one input, into memory and into a file, the whole
// read before applying, plus the listing of a folder that holds the input as a
// template.
#include "fuzz_support.h"
#include "template/template_file.h"
#include "template/template_inspect.h"
#include "template/template_listing.h"
#include "template/template_load.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstdlib>

namespace {

// The section is copied into a fresh target file. The copy must succeed exactly when the in-memory
// read did, must leave the passed buffer empty, and must hold the same bytes.
bool sectionToFileMatches(const QString& path, const QString& section, bool inMemory,
                          const QByteArray& bytes) {
  const QString target = vtl::fuzz::scratchTargetPath();
  QByteArray untouched;
  const bool toFile = vtl::templates::ReadTemplateSection(path, section, untouched, target);
  if (toFile != inMemory || !untouched.isEmpty()) return false;
  if (!toFile) return true;
  QFile copy(target);
  return copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::templates;
  const QString path = vtl::fuzz::writeScratchFile(data, size);

  TemplateHeader header;
  const bool hasHeader = ReadTemplateHeader(path, header);
  if (ReadTemplateVersion(path) != (hasHeader ? header.version : -1)) std::abort();
  if (ReadTemplateName(path) != (hasHeader ? header.displayName() : QString())) std::abort();

  QByteArray preview, layers, stream;
  const bool hasPreview = ReadTemplateSection(path, QStringLiteral("pre"), preview);
  const bool hasLayers = ReadTemplateSection(path, QStringLiteral("LYR"), layers);
  // Each section is read in memory under one spelling and to file under the other, so a section
  // found under one case must be found under the other with equal bytes.
  if (!sectionToFileMatches(path, QStringLiteral("PRE"), hasPreview, preview)) std::abort();
  if (!sectionToFileMatches(path, QStringLiteral("lyr"), hasLayers, layers)) std::abort();
  const bool loadable = ReadTemplateLayerStream(path, stream);
  // A loadable stream needs a layer section longer than 13 bytes, and it must match that section
  // from byte 13 on; the first 13 bytes may differ.
  if (loadable != (hasLayers && layers.size() > 13)) std::abort();
  if (loadable && stream.mid(13) != layers.mid(13)) std::abort();

  QString error;
  const bool described = DescribeTemplateFile(path, &error).has_value();
  if (!described && error.isEmpty()) std::abort();

  // Applying reads the template whole: what inspect refuses is never loaded.
  const LoadedTemplate whole = LoadTemplate(path);
  const bool loaded = whole.state == TemplateLoadState::Loaded;
  // A template loaded whole must also pass inspect. A readable header is never classed as not a
  // template, and layers come back only when the template is both loaded and loadable.
  if (loaded && !described) std::abort();
  if (hasHeader && whole.state == TemplateLoadState::NotATemplate) std::abort();
  if (whole.layers.has_value() != (loaded && loadable)) std::abort();

  // The listing reads the same file from a folder of its own.
  static const QString folder = [] {
    const QString f =
        QDir::tempPath() + QStringLiteral("/vtl-fuzz-templates-") + QString::number(getpid());
    QDir().mkpath(f);
    return f;
  }();
  // QFile::copy does not overwrite, so the removal leaves the folder holding only this input's
  // file.
  QFile::remove(folder + QStringLiteral("/t.TPT"));
  QFile::copy(path, folder + QStringLiteral("/t.TPT"));
  // The filter is given the header's own kind and frame count, so the file must be listed exactly
  // when its header reads and passes that filter, with its preview section as the preview.
  const auto entries = ListTemplates(folder, header.kind, header.frameCount);
  const bool listed = hasHeader && TemplatePassesFilter(header, header.kind, header.frameCount);
  if (entries.size() != (listed ? 1u : 0u)) std::abort();
  if (listed && entries[0].preview != (hasPreview ? preview : QByteArray())) std::abort();
  return 0;
}
