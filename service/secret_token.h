#pragma once
// Random secrets handed to clients (upload tickets, web sessions, form
// tokens) and the digests they are stored as: the host keeps only the
// SHA-256 of a secret that proves who someone is.
#include <QString>

namespace vtl::service {

// `bytes` random bytes from the system's generator as lower-case hex.
QString NewSecretHex(int bytes = 32);

// The SHA-256 of the text's UTF-8 bytes, lower-case hex.
QString Sha256Hex(const QString& text);

// True when `text` is exactly `digits` lower-case hex digits.
bool IsLowerHex(const QString& text, int digits);

// Compares two secrets in time that does not depend on where they differ.
bool SameSecret(const QString& a, const QString& b);

}  // namespace vtl::service
