/*
 * Derives the page-strip captions and the numbered page count from spread numbers.
 */
#include "album/album_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vtl::album {

QString SpreadCaption(int index) {
  if (index < 0) return {};
  if (index == 0) return QStringLiteral("封底 | 封面");
  if (index == 1) return QStringLiteral("扉页 | 2");
  // The product is computed in 64 bits so large indices cannot overflow. Example: index 5 gives "9
  // | 10".
  const std::int64_t right = 2 * static_cast<std::int64_t>(index);
  return QStringLiteral("%1 | %2").arg(right - 1).arg(right);
}

int NumberedPageCount(int spreadCount) {
  if (spreadCount <= 0) return 0;
  // Example: 1 spread gives 1 page. Huge counts are clamped to the int maximum.
  const std::int64_t pages = 2 * static_cast<std::int64_t>(spreadCount) - 1;
  return static_cast<int>(std::min<std::int64_t>(pages, std::numeric_limits<int>::max()));
}

}  // namespace vtl::album
