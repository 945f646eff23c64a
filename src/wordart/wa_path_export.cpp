/*
 * Turns path data into the byte layout described in the header and back, and lets clsWApath export
 * or replace its points through it. Encoding writes the count, then every x/y pair narrowed to a
 * 32-bit float, then the type bytes. Decoding checks the byte length against the count before
 * allocating, reads the blocks in the same order and rejects data that is not well formed.
 * Importing bytes keeps the path's current fill mode, since the bytes carry none, and then goes
 * through the same checked import as a WAPathData.
 */
#include "wordart/wa_path_export.h"

#include "wordart/wa_path.h"

#include <cstring>

namespace vtl::wordart {

namespace {

// Byte i holds bits 8i to 8i+7, so the output is little-endian whatever the host byte order;
// getUint32 reassembles in the same order.
void putUint32(QByteArray& out, quint32 value) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

quint32 getUint32(const char* p) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value |= quint32(static_cast<unsigned char>(p[i])) << (8 * i);
  return value;
}

// Narrowing to float can lose precision, so a decoded point may differ slightly from the one
// encoded; memcpy copies the float's bit pattern into the integer.
void putFloat(QByteArray& out, double value) {
  const float single = static_cast<float>(value);
  quint32 bits;
  std::memcpy(&bits, &single, 4);
  putUint32(out, bits);
}

float getFloat(const char* p) {
  const quint32 bits = getUint32(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

}  // namespace

QByteArray EncodePathData(const WAPathData& data) {
  QByteArray out;
  // 4 bytes for the count plus 8 for the coordinates and 1 for the type of each point; e.g. 3
  // points take 31 bytes.
  out.reserve(4 + 9 * data.size());
  putUint32(out, static_cast<quint32>(data.size()));
  for (const QPointF& point : data.points) {
    putFloat(out, point.x());
    putFloat(out, point.y());
  }
  for (std::uint8_t type : data.types) out.append(static_cast<char>(type));
  return out;
}

std::optional<WAPathData> DecodePathData(const QByteArray& bytes) {
  if (bytes.size() < 4) return std::nullopt;
  // Read as signed, so a stored count of 2^31 or more turns negative and fails. The division test
  // rejects a count too large for the bytes before the exact-size product is formed; e.g. 31 bytes
  // pass only with a count of 3.
  const qint32 count = static_cast<qint32>(getUint32(bytes.constData()));
  // Checked against what is there before anything is allocated.
  if (count < 0 || (bytes.size() - 4) / 9 < count || bytes.size() - 4 != qint64(count) * 9) {
    return std::nullopt;
  }
  WAPathData data;
  data.points.reserve(count);
  data.types.reserve(count);
  const char* p = bytes.constData() + 4;
  // All coordinates come first and all types after them, so p runs on from the end of the point
  // block into the type block.
  for (qint32 i = 0; i < count; ++i, p += 8) data.points.emplace_back(getFloat(p), getFloat(p + 4));
  for (qint32 i = 0; i < count; ++i, ++p) data.types.push_back(static_cast<std::uint8_t>(*p));
  // Non-finite coordinates and malformed type sequences are caught only here, after the data has
  // been built.
  if (!IsWellFormed(data)) return std::nullopt;
  return data;
}

QByteArray clsWApath::ExportPath() const { return EncodePathData(m_data); }

bool clsWApath::ImportPath(const QByteArray& bytes) {
  const auto decoded = DecodePathData(bytes);
  if (!decoded) return false;
  WAPathData data = *decoded;
  // The bytes hold no fill mode, so the path's current one is carried over.
  data.fillMode = m_data.fillMode;
  return ImportPath(data);
}

bool clsWApath::ImportPath(const WAPathData& data) {
  // A rejected path leaves m_data, the flags and the change state untouched.
  if (!IsWellFormed(data)) return false;
  m_data = data;
  m_hasPath = true;
  m_newFigure = true;
  changed();
  return true;
}

}  // namespace vtl::wordart
