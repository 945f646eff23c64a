/*
 * Hashes and verifies passwords with libsodium's Argon2id string form, while a process-wide
 * counting gate limits how many run at once. InitPasswordHashing has to succeed before any
 * hashing. HashingSlots::setCount resizes the gate, and every hash or verify holds one slot for
 * its whole run through GatePass.
 */
#include "service/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vtl::service {
namespace {

// A counting gate: hashing takes memory and whole cores, so more at once only
// makes every caller slower and the memory larger.
class Gate {
 public:
  void setCount(int count) {
    std::lock_guard lock(mutex_);
    // Shifts the free count by the size difference, so busy slots stay counted. Example: 8 slots
    // with 3 busy (free 5) resized to 4 leaves free 1. If free drops to 0 or below, enter waits
    // until enough callers leave.
    free_ += count - count_;
    count_ = count;
    changed_.notify_all();
  }
  void enter() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return free_ > 0; });
    --free_;
  }
  void leave() {
    std::lock_guard lock(mutex_);
    ++free_;
    changed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // At least two slots, even when hardware_concurrency reports 0 or 1.
  int count_ = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
  int free_ = count_;
};

Gate& gate() {
  static Gate instance;
  return instance;
}

struct GatePass {
  GatePass() { gate().enter(); }
  ~GatePass() { gate().leave(); }
};

}  // namespace

bool InitPasswordHashing() { return sodium_init() >= 0; }

// Clamped to 1, because a gate of 0 would leave every caller waiting.
void HashingSlots::setCount(int count) { gate().setCount(std::max(1, count)); }

std::optional<QByteArray> HashPassword(const QString& password) {
  const QByteArray bytes = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  GatePass pass;
  if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                        kPasswordOpsLimit, kPasswordMemLimit) != 0) {
    return std::nullopt;
  }
  return QByteArray(out);
}

bool VerifyPassword(const QByteArray& encodedHash, const QString& password) {
  // A hash as long as the whole buffer has no room for its terminating zero, so it is refused
  // before libsodium reads it.
  if (encodedHash.isEmpty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray bytes = password.toUtf8();
  GatePass pass;
  return crypto_pwhash_str_verify(encodedHash.constData(), bytes.constData(),
                                  static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace vtl::service
