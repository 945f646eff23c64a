#include "support/jpeg_header.h"

namespace vtl::test {

QByteArray WithClaimedSize(QByteArray jpeg, QSize size) {
  const auto byteAt = [&jpeg](qsizetype i) { return uchar(jpeg[i]); };
  // Segments from the one after SOI: marker, big-endian length, data.
  for (qsizetype pos = 2; pos + 9 <= jpeg.size() && byteAt(pos) == 0xff;) {
    const uchar marker = byteAt(pos + 1);
    const bool frameHeader = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 &&
                             marker != 0xc8 && marker != 0xcc;
    if (frameHeader) {
      // Precision at +4, then height and width, big-endian.
      jpeg[pos + 5] = char(size.height() >> 8);
      jpeg[pos + 6] = char(size.height() & 0xff);
      jpeg[pos + 7] = char(size.width() >> 8);
      jpeg[pos + 8] = char(size.width() & 0xff);
      return jpeg;
    }
    pos += 2 + (byteAt(pos + 2) << 8 | byteAt(pos + 3));
  }
  return {};
}

}  // namespace vtl::test
