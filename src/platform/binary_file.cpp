/*
 * BinaryReader opens one file and reads fixed-size pieces of it, refusing any offset, count or
 * size field that reaches past the length taken at open. bytesAt is the single read path that
 * int32At, sizeAt, startsWith and appendRangeTo build on, and appendRangeTo hands its blocks to
 * replaceFileAtomically. Free helpers convert 32-bit integers to and from four little-endian
 * bytes.
 */
#include "platform/binary_file.h"

#include "platform/atomic_file.h"

#include <QFileInfo>

namespace vtl::platform {

// A missing path or a folder is never opened, so ok() stays false and size() stays 0.
BinaryReader::BinaryReader(const QString& path) : m_file(path) {
  const QFileInfo info(path);
  if (!info.isFile()) return;
  m_ok = m_file.open(QIODevice::ReadOnly);
  m_size = m_ok ? m_file.size() : 0;
}

std::optional<QByteArray> BinaryReader::bytesAt(qint64 offset, qint64 count) {
  // Comparing count with m_size - offset, rather than adding offset and count, cannot overflow.
  // For example, with size 100 and offset 96, count 4 passes and count 5 fails.
  if (!m_ok || offset < 0 || count < 0 || offset > m_size || count > m_size - offset) {
    return std::nullopt;
  }
  if (!m_file.seek(offset)) return std::nullopt;
  QByteArray data = m_file.read(count);
  if (data.size() != count) return std::nullopt;
  return data;
}

std::optional<std::int32_t> BinaryReader::int32At(qint64 offset) {
  const auto bytes = bytesAt(offset, 4);
  if (!bytes) return std::nullopt;
  return int32FromBytes(bytes->constData());
}

std::optional<std::int32_t> BinaryReader::sizeAt(qint64 offset, qint64 dataOffset) {
  const auto value = int32At(offset);
  if (!value || *value < 0) return std::nullopt;
  // For example, in a file of 100 bytes with data starting at 90, a size of 10 passes and 11 is
  // refused.
  if (dataOffset < 0 || dataOffset > m_size || *value > m_size - dataOffset) return std::nullopt;
  return value;
}

bool BinaryReader::startsWith(const QByteArray& magic) {
  const auto head = bytesAt(0, magic.size());
  return head && *head == magic;
}

bool BinaryReader::appendRangeTo(qint64 offset, qint64 count, const QString& target,
                                 qint64 blockSize) {
  if (!m_ok || blockSize <= 0 || offset < 0 || count < 0 || offset > m_size ||
      count > m_size - offset) {
    return false;
  }
  // The temporary file first receives the target's current content and then the new range, so the
  // rename keeps the old bytes and extends them.
  return replaceFileAtomically(target, [&](QIODevice& out) {
    QFile existing(target);
    if (existing.exists()) {
      if (!existing.open(QIODevice::ReadOnly)) return false;
      while (!existing.atEnd()) {
        const QByteArray chunk = existing.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
      }
    }
    // For example, count 70000 and blockSize 32768 give two full blocks and one of 4464 bytes. A
    // zero remainder ends the loop without an empty read.
    const qint64 fullBlocks = count / blockSize;
    const qint64 remainder = count % blockSize;
    qint64 position = offset;
    for (qint64 i = 0; i <= fullBlocks; ++i) {
      const qint64 length = (i < fullBlocks) ? blockSize : remainder;
      if (length == 0) break;
      const auto block = bytesAt(position, length);
      if (!block || out.write(*block) != length) return false;
      position += length;
    }
    return true;
  });
}

void appendInt32(QByteArray& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                         static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
  out.append(bytes, 4);
}

std::int32_t int32FromBytes(const char* b) {
  // Each byte goes through unsigned char first, so a byte of 0x80 or more is not sign-extended
  // into the higher bits.
  const std::uint32_t u = static_cast<std::uint32_t>(static_cast<unsigned char>(b[0])) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(b[1])) << 8) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(b[2])) << 16) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(b[3])) << 24);
  return static_cast<std::int32_t>(u);
}

}  // namespace vtl::platform
