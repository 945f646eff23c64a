// Scramble and unscramble on any text and any key: same length, characters
// outside 32..126 untouched, and the unscramble gives the text back.
#include "online/scramble.h"

#include <QString>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::online;
  // The first byte gives the key length plus one. For example, size 10 and first byte 13 give
  // keySize 3, so the key is bytes 1..2; keySize 0 or 1 gives an empty key.
  const size_t keySize = size == 0 ? 0 : data[0] % (size);
  const QString key = QString::fromUtf8(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
                                        static_cast<qsizetype>(keySize > 0 ? keySize - 1 : 0));
  // The text follows the key, so byte 3 in that example, and it never starts before byte 1, which
  // keeps the length byte out of the text.
  const size_t textStart = size == 0 ? 0 : std::max<size_t>(1, keySize);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + textStart,
                                         static_cast<qsizetype>(size - textStart));
  const QString scrambled = ScrambleText(key, text);
  if (scrambled.size() != text.size()) std::abort();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const char16_t s = scrambled[i].unicode();
    // Printable ASCII must stay printable once shifted, and every other code unit must pass
    // through as it is.
    const bool shifted = c >= 32 && c <= 126;
    if (shifted ? (s < 32 || s > 126) : s != c) std::abort();
  }
  if (UnscrambleText(key, scrambled) != text) std::abort();
  return 0;
}
