/*
 * Reads the fixed header and the two sections of a template file through BinaryReader. Its sizeAt
 * and bytesAt check each range against the file and return an empty optional when it does not fit.
 * locateSection walks the layout: the preview size at 76, the preview at 80, then the layers size
 * right behind the preview. The version and name readers are thin wrappers over
 * ReadTemplateHeader.
 */
#include "template/template_file.h"

#include "canvas/layer_stream_section.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"

#include <optional>

namespace vtl::templates {
namespace {

using platform::BinaryReader;
using platform::int32FromBytes;

// A section's data start in the file and its byte count.
struct SectionPlace {
  qint64 offset = 0;
  std::int32_t size = 0;
};

// Where a section lies, every size checked against the file.
std::optional<SectionPlace> locateSection(BinaryReader& reader, const QString& section) {
  if (!reader.startsWith(QByteArray(kTemplateMagic))) return std::nullopt;
  const QString name = section.toUpper();
  if (name != QLatin1String("PRE") && name != QLatin1String("LYR")) return std::nullopt;
  // The preview size is read at 76 and checked against what the file holds from 80 on.
  const auto preview = reader.sizeAt(kTemplatePreviewSizeOffset, kTemplatePreviewOffset);
  if (!preview) return std::nullopt;
  if (name == QLatin1String("PRE")) return SectionPlace{kTemplatePreviewOffset, *preview};
  // The layers size sits right after the preview: with a preview size of 1000, it is at 1080 and
  // the stream starts at 1084.
  const qint64 layersSizeOffset = kTemplatePreviewOffset + *preview;
  const auto layers = reader.sizeAt(layersSizeOffset, layersSizeOffset + 4);
  if (!layers) return std::nullopt;
  return SectionPlace{layersSizeOffset + 4, *layers};
}

}  // namespace

QString TemplateHeader::displayName() const {
  // The loop walks back past any mix of trailing blanks and NULs; an all-padding name gives an
  // empty string.
  qsizetype end = name.size();
  while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\0')) --end;
  // Neither a blank nor a NUL can be the second byte of a GB18030 character,
  // so cutting them off never splits one.
  return platform::fromCodePage(name.left(end));
}

bool ReadTemplateHeader(const QString& path, TemplateHeader& header) {
  BinaryReader reader(path);
  if (!reader.startsWith(QByteArray(kTemplateMagic))) return false;
  const auto record = reader.bytesAt(kTemplateHeaderOffset, kTemplateHeaderSize);
  if (!record) return false;
  // `p` is file offset 40, just past the 32 name bytes. Version is at p, kind at p+4, the four
  // extras at p+8 to p+20, and the frame count at p+24. That count ends at byte 60 of the record,
  // so every read stays inside it.
  const char* p = record->constData() + kTemplateNameSize;
  header.name = record->left(kTemplateNameSize);
  header.version = int32FromBytes(p);
  header.kind = int32FromBytes(p + 4);
  for (int i = 0; i < 4; ++i) header.extra[i] = int32FromBytes(p + 8 + 4 * i);
  header.frameCount = int32FromBytes(p + 24);
  return true;
}

std::int32_t ReadTemplateVersion(const QString& path) {
  TemplateHeader header;
  return ReadTemplateHeader(path, header) ? header.version : -1;
}

QString ReadTemplateName(const QString& path) {
  TemplateHeader header;
  return ReadTemplateHeader(path, header) ? header.displayName() : QString();
}

bool ReadTemplateSection(const QString& path, const QString& section, QByteArray& bytes,
                         const QString& targetPath) {
  BinaryReader reader(path);
  const auto place = locateSection(reader, section);
  // A size of 0 is refused in both modes, so an empty section never creates or grows a target
  // file.
  if (!place || place->size == 0) return false;
  // With a target, the section goes to the file and never has to be held in memory whole.
  if (!targetPath.isEmpty()) return reader.appendRangeTo(place->offset, place->size, targetPath);
  auto data = reader.bytesAt(place->offset, place->size);
  if (!data) return false;
  bytes = std::move(*data);
  return true;
}

bool ReadTemplateLayerStream(const QString& path, QByteArray& bytes) {
  QByteArray stream;
  if (!ReadTemplateSection(path, QStringLiteral("LYR"), stream)) return false;
  // The signature rewrite also fails on a section that is too short. `bytes` is assigned only
  // after it succeeds, so on any failure the caller's buffer is left untouched.
  if (!canvas::restoreLayerStreamSignature(stream)) return false;
  bytes = std::move(stream);
  return true;
}

}  // namespace vtl::templates
