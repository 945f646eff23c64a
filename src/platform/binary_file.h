#pragma once
// Bounds-checked reading of the container formats: every size field read from
// a file is checked against what is left of the file before anything is
// allocated or read, and negative sizes are refused.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

namespace vtl::platform {

class BinaryReader {
 public:
  // Opens `path` read-only. ok() tells whether that worked.
  explicit BinaryReader(const QString& path);

  bool ok() const { return m_ok; }
  qint64 size() const { return m_size; }

  // Exactly `count` bytes at `offset`, or nothing when they are not all there.
  std::optional<QByteArray> bytesAt(qint64 offset, qint64 count);
  // A 32-bit signed little-endian integer at `offset`.
  std::optional<std::int32_t> int32At(qint64 offset);
  // A 32-bit size at `offset` that must be >= 0 and fit into the file after
  // `dataOffset` (the place its data would start).
  std::optional<std::int32_t> sizeAt(qint64 offset, qint64 dataOffset);
  // True when the file starts with `magic` (compared byte for byte).
  bool startsWith(const QByteArray& magic);

  // Appends `count` bytes from `offset` to the end of `target` (created when
  // missing) in blocks of `blockSize` bytes: count / blockSize full blocks,
  // then one block of the remainder. The target is replaced atomically, so a
  // failure leaves it as it was.
  bool appendRangeTo(qint64 offset, qint64 count, const QString& target, qint64 blockSize = 32768);

  QFile& file() { return m_file; }

 private:
  QFile m_file;
  qint64 m_size = 0;
  bool m_ok = false;
};

// Little-endian integer helpers for writers and in-memory parsers.
void appendInt32(QByteArray& out, std::int32_t value);
std::int32_t int32FromBytes(const char* fourBytes);

}  // namespace vtl::platform
