/*
 * Makes random hex secrets and SHA-256 hex digests, checks the exact shape of hex digests, and
 * compares secrets with libsodium.
 */
#include "service/secret_token.h"

#include <QByteArray>

#include <sodium.h>

#include <vector>

namespace vtl::service {

QString NewSecretHex(int bytes) {
  std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
  // The default of 32 bytes gives 64 hex characters.
  randombytes_buf(buffer.data(), buffer.size());
  const QString hex = QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(buffer.data()), bytes).toHex());
  // The raw bytes are wiped; the hex copy lives on in the returned string.
  sodium_memzero(buffer.data(), buffer.size());
  return hex;
}

QString Sha256Hex(const QString& text) {
  const QByteArray in = text.toUtf8();
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(in.constData()),
                     static_cast<unsigned long long>(in.size()));
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

// Upper-case digits are refused, so callers lower-case a value before checking it.
bool IsLowerHex(const QString& text, int digits) {
  if (text.size() != digits) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f'))) return false;
  }
  return true;
}

bool SameSecret(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8();
  const QByteArray y = b.toUtf8();
  // Only the lengths decide this early return; contents of equal length are compared in constant
  // time.
  if (x.size() != y.size()) return false;
  return sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

}  // namespace vtl::service
