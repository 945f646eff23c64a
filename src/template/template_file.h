#pragma once
// Page template files (".tpt"): a preview picture and the layered image that
// holds the page decoration and the photo frames. The program only reads them
// (the writer in template_writer.h is for the authoring tool and tests).
//
//   0 "TPLT"  4 reserved  8 name (32 bytes)  40 version  44 kind
//   48 four further integers  64 frame count  68 reserved (8 bytes)
//   76 preview size P  80 preview ("PRE", P bytes)
//   80+P layers size L  84+P layered-image stream ("LYR", L bytes)
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace vtl::templates {

inline constexpr char kTemplateMagic[] = "TPLT";
inline constexpr int kTemplateNameSize = 32;
inline constexpr qint64 kTemplateHeaderOffset = 8;
inline constexpr qint64 kTemplateHeaderSize = 60;  // offsets 8 to 67
inline constexpr qint64 kTemplatePreviewSizeOffset = 76;
inline constexpr qint64 kTemplatePreviewOffset = 80;

// The header record: the span from offset 8 to 67, read in one piece.
struct TemplateHeader {
  QByteArray name;  // the 32-byte field as stored (padding kept)
  std::int32_t version = 0;
  std::int32_t kind = 0;
  std::array<std::int32_t, 4> extra{};  // carried, not interpreted
  std::int32_t frameCount = 0;

  // The name for display: the field decoded from the code page, trailing
  // blanks and NULs removed (writers pad with either).
  QString displayName() const;

  bool operator==(const TemplateHeader&) const = default;
};

// True and `header` filled when `path` is a file that starts with "TPLT" and
// holds the whole header record; otherwise false and `header` untouched.
bool ReadTemplateHeader(const QString& path, TemplateHeader& header);

// The version field, or -1 when the file is missing or not a template.
std::int32_t ReadTemplateVersion(const QString& path);

// The template name for display (see TemplateHeader::displayName), or "" when
// the file is missing or not a template.
QString ReadTemplateName(const QString& path);

// A section of the template: "PRE" (the preview) or "LYR" (the layered-image
// stream as stored), compared without regard to case. Without `targetPath`
// the section is returned in `bytes`; with it, it is appended to that file
// (created when missing) in blocks of 32768 bytes and `bytes` is untouched.
// False when the file is missing or empty, does not start with "TPLT", the
// section name is unknown, or the section size is 0, negative or larger than
// what the file holds.
bool ReadTemplateSection(const QString& path, const QString& section, QByteArray& bytes,
                         const QString& targetPath = {});

// The "LYR" section ready for decoding: its first 13 bytes set to the canvas
// stream signature. False when the section cannot be read or is shorter than
// 14 bytes (such a section is not loaded).
bool ReadTemplateLayerStream(const QString& path, QByteArray& bytes);

}  // namespace vtl::templates
