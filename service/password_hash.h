#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str,
// the encoded form with salt and cost inside). The cost: 3 passes over
// 12 MiB, one lane (about 20 ms on one core): 16 logins at once stay well
// under a third of a second on two cores, while guessing offline stays dear.
// Hashes keep their own cost, so raising it later leaves old ones readable.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace vtl::service {

inline constexpr unsigned long long kPasswordOpsLimit = 3;
inline constexpr std::size_t kPasswordMemLimit = 12u * 1024u * 1024u;

// False when libsodium cannot start (no random source).
bool InitPasswordHashing();

// The encoded hash of `password` (its UTF-8 bytes), or nothing when there is
// not enough memory.
std::optional<QByteArray> HashPassword(const QString& password);

// True when `password` matches `encodedHash`; false for a malformed hash.
bool VerifyPassword(const QByteArray& encodedHash, const QString& password);

// At most this many hashes are worked out at once (each takes the memory
// above); further callers wait their turn.
class HashingSlots {
 public:
  static void setCount(int count);
};

}  // namespace vtl::service
