#pragma once
// The login request is scrambled on the desktop and unscrambled by the service
// host with the same generator, so both sides live here. docs/formats.md
// ("Login scramble") is the definition both follow.
#include <QString>

#include <cstdint>

namespace vtl::online {

// The scramble key both sides use unless a setting names another.
inline constexpr char kDefaultScrambleKey[] = "qx418_mistrale";

// The 24-bit linear congruential generator behind the scramble: state x is
// replaced by (x * 1140671485 + 12820163) mod 2^24 for each value drawn.
class ScrambleGenerator {
 public:
  // The fixed state the generator is put into before every scramble.
  static constexpr std::uint32_t kResetState = 0x5A17C3;

  ScrambleGenerator() { reset(); }
  void reset() { state_ = kResetState; }
  // Mixes a seed into the state: all 32 bits of it count.
  void reseed(std::int32_t seed);
  // The next value, x / 2^24, in [0, 1).
  double next();
  // The next shift of a character, the integer part of next() * 96 (0 to 95).
  int nextShift();
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kResetState;
};

// The generator's seed made from the key (characters taken by their code in
// the code page, as signed 16-bit values; products wrap to 32 bits).
std::int32_t ScrambleSeed(const QString& key);

// Scrambles `text` under `key`: characters 32 to 126 are shifted within that
// range by the generator's values; every other character (Chinese, control
// characters) is copied and draws no value. Same length as `text`.
QString ScrambleText(const QString& key, const QString& text);

// The inverse of ScrambleText under the same key.
QString UnscrambleText(const QString& key, const QString& text);

}  // namespace vtl::online
