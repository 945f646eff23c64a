#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str,
// the encoded form with salt and cost inside). The cost: 2 passes over
// 19 MiB, one lane — cheap enough for 16 logins at once on a small machine,
// far from cheap for someone guessing offline.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace vtl::service {

inline constexpr unsigned long long kPasswordOpsLimit = 2;
inline constexpr std::size_t kPasswordMemLimit = 19u * 1024u * 1024u;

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
