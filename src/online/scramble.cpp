#include "online/scramble.h"

#include "platform/code_page.h"

#include <QList>

namespace vtl::online {
namespace {

constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr char32_t kFirstShifted = 32;
constexpr char32_t kLastShifted = 126;
constexpr int kShiftedCount = 95;

bool isShifted(char32_t c) { return c >= kFirstShifted && c <= kLastShifted; }

// A character's code in the code page as the seed reads it: the byte of a
// one-byte character, the two bytes (lead byte high) of a two-byte one; of a
// longer sequence the last two bytes count. Taken as a signed 16-bit value.
std::int16_t seedCodeOf(char32_t c) {
  const QByteArray bytes = platform::toCodePage(QString::fromUcs4(&c, 1));
  if (bytes.isEmpty()) return 0;
  if (bytes.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]));
  const auto high = static_cast<unsigned char>(bytes[bytes.size() - 2]);
  const auto low = static_cast<unsigned char>(bytes[bytes.size() - 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}

template <typename Shift>
QString shiftText(const QString& key, const QString& text, Shift shift) {
  ScrambleGenerator generator;
  generator.reseed(ScrambleSeed(key));
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    // UTF-16 units outside 32..126 (surrogates included) are copied as they are.
    const char16_t c = ch.unicode();
    if (!isShifted(c)) {
      out.append(ch);
      continue;
    }
    const int r = generator.nextShift();
    out.append(QChar(static_cast<char16_t>(shift(static_cast<int>(c) - 32, r) + 32)));
  }
  return out;
}

}  // namespace

void ScrambleGenerator::reseed(std::int32_t seed) {
  const auto u = static_cast<std::uint32_t>(seed);
  state_ = (state_ ^ u ^ (u >> 8)) & kStateMask;
}

double ScrambleGenerator::next() {
  state_ = (state_ * 1140671485u + 12820163u) & kStateMask;
  return static_cast<double>(state_) / static_cast<double>(kStateMask + 1);
}

int ScrambleGenerator::nextShift() { return static_cast<int>(next() * 96); }

std::int32_t ScrambleSeed(const QString& key) {
  std::uint32_t s = 0;
  int shiftA = 0;
  int shiftB = 0;
  for (const char32_t c : key.toUcs4()) {
    // Sign-extended, then shifted in 32 bits: the products wrap.
    const auto a = static_cast<std::uint32_t>(static_cast<std::int32_t>(seedCodeOf(c)));
    s ^= (a << shiftA) ^ (a << shiftB);
    shiftA = (shiftA + 7) % 19;
    shiftB = (shiftB + 13) % 23;
  }
  return static_cast<std::int32_t>(s);
}

QString ScrambleText(const QString& key, const QString& text) {
  return shiftText(key, text, [](int a, int r) { return (a + r) % kShiftedCount; });
}

QString UnscrambleText(const QString& key, const QString& text) {
  return shiftText(key, text,
                   [](int a, int r) { return ((a - r) % kShiftedCount + kShiftedCount) % kShiftedCount; });
}

}  // namespace vtl::online
