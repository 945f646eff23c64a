#pragma once
// Path data as bytes, all little-endian:
//   int32   point count n (0 or more)
//   n x     float32 x, float32 y
//   n x     uint8 point type (wa_path_data.h)
// nothing after. The fill mode is not part of it.
#include "wordart/wa_path_data.h"

#include <QByteArray>

#include <optional>

namespace vtl::wordart {

QByteArray EncodePathData(const WAPathData& data);

// None for bytes that are short, long, give a negative or oversized count,
// a non-finite coordinate or types that do not form a path.
std::optional<WAPathData> DecodePathData(const QByteArray& bytes);

}  // namespace vtl::wordart
