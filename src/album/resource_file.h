#pragma once
// Resource containers (".MRS"): one decoration picture behind a small header
// that carries an identifier. The program only reads them.
//
//   0  "MRES"   4  identifier (32 bytes, blank padded)
//   36 value 1  40 value 2  44 value 3  48 payload size S  52 payload (S bytes)
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vtl::album {

inline constexpr char kResourceMagic[] = "MRES";
inline constexpr int kResourceIdentifierSize = 32;
inline constexpr qint64 kResourceHeaderOffset = 4;
inline constexpr qint64 kResourcePayloadSizeOffset = 48;
inline constexpr qint64 kResourcePayloadOffset = 52;

struct ResourceHeader {
  QByteArray identifier;  // the 32 bytes as stored, blanks kept
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;

  // The identifier decoded from the code page, blanks kept: a placed layer is
  // tagged with the full fixed-width text.
  QString identifierText() const;
};

// True and `header` filled when `path` is a file that starts with "MRES" and
// holds the whole header; otherwise false and `header` left as it was. The
// payload size is not looked at, so a container without payload still has a
// header.
bool ReadResourceHeader(const QString& path, ResourceHeader& header);

// The payload of the container. Without `targetPath` it is returned in
// `bytes`; with it, it is appended to that file (created when missing) in
// blocks of 32768 bytes and `bytes` is left untouched. False when the file is
// missing, does not start with "MRES", or the payload size is 0, negative or
// larger than what the file holds after the header.
bool ReadResourcePayload(const QString& path, QByteArray& bytes, const QString& targetPath = {});

// True when `path` names a resource container: it ends in ".MRS", letter case
// not regarded.
bool IsResourceFileName(const QString& path);

}  // namespace vtl::album
