/*
 * Turns raw container bytes into the checks and labels a structure description reports: a magic
 * check that quotes the file's actual leading bytes when they differ, a bounds check on 32-bit
 * size fields, a guess at an embedded picture's kind from its first bytes, and the JSON place of a
 * size-prefixed section. Each helper reads through the caller's BinaryReader and reports a failure
 * as text or an empty optional rather than stopping.
 */
#include "platform/section_describe.h"

#include <algorithm>

namespace vtl::platform::describe {

QString escapedBytes(const QByteArray& bytes) {
  QString text;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // Backslash and double quote are escaped as well, so the text can sit between quotes, as
    // magicProblem puts it.
    if (u >= 0x20 && u < 0x7f && c != '\\' && c != '"') {
      text += QLatin1Char(c);
    } else {
      // Width 2, base 16 and a '0' fill give lower-case pairs: byte 0x0A becomes \x0a, so 'A' then
      // 0x00 reads A\x00.
      text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
  }
  return text;
}

std::optional<QString> magicProblem(BinaryReader& reader, const QByteArray& magic,
                                    const QString& what) {
  if (reader.startsWith(magic)) return std::nullopt;
  if (reader.size() == 0) return QStringLiteral("not a %1 (empty file)").arg(what);
  // Only as many leading bytes as the magic has, fewer when the file is shorter; a failed read
  // quotes nothing.
  const QByteArray head =
      reader.bytesAt(0, std::min<qint64>(reader.size(), magic.size())).value_or(QByteArray());
  return QStringLiteral("not a %1 (magic \"%2\")").arg(what, escapedBytes(head));
}

std::optional<std::int32_t> checkedSize(BinaryReader& reader, qint64 offset, const QString& label,
                                        QString* error) {
  QString reason;
  const auto value = reader.int32At(offset);
  // Bytes after the 4-byte field itself; a 100-byte file with the field at offset 10 leaves 86, so
  // a size of 87 is reported as truncated.
  const qint64 left = reader.size() - offset - 4;
  if (!value) {
    reason = QStringLiteral("truncated: no %1 at offset %2 (the file has %3 bytes)")
                 .arg(label)
                 .arg(offset)
                 .arg(reader.size());
  } else if (*value < 0) {
    reason = QStringLiteral("%1 %2 is negative").arg(label).arg(*value);
  } else if (*value > left) {
    reason = QStringLiteral("truncated: %1 %2 exceeds the %3 bytes left")
                 .arg(label)
                 .arg(*value)
                 .arg(left);
  } else {
    return value;
  }
  if (error) *error = reason;
  return std::nullopt;
}

QString pictureKind(BinaryReader& reader, qint64 offset, std::int32_t size) {
  if (size == 0) return QStringLiteral("none");
  const QByteArray head =
      reader.bytesAt(offset, std::min<std::int32_t>(size, 8)).value_or(QByteArray());
  if (head.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
  if (head.startsWith("\x89PNG")) return QStringLiteral("PNG");
  if (head.startsWith("GIF8")) return QStringLiteral("GIF");
  if (head.startsWith("BM")) return QStringLiteral("BMP");
  return QStringLiteral("unknown");
}

QJsonObject sectionPlace(qint64 sizeOffset, std::int32_t size) {
  // The data start just past the 4-byte size field.
  return QJsonObject{{QStringLiteral("sizeOffset"), sizeOffset},
                     {QStringLiteral("offset"), sizeOffset + 4},
                     {QStringLiteral("size"), size}};
}

}  // namespace vtl::platform::describe
