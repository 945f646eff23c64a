/*
 * Keeps a process-wide table with one Fault per WriteStep. injectWriteFault arms a countdown, and
 * writeFaultHits counts every call and steps the countdown down, failing on the call that takes it
 * from 1 to 0. clearWriteFaults disarms all faults and resets the counts. Every field is atomic,
 * so writers on several threads can share the table.
 */
#include "platform/write_faults.h"

#include <array>
#include <atomic>

namespace vtl::platform {
namespace {

// Depends on SyncFolder being the last enumerator.
constexpr int kSteps = static_cast<int>(WriteStep::SyncFolder) + 1;

struct Fault {
  std::atomic<int> remaining{0};  // calls left before the failing one; 0 = none armed
  std::atomic<int> error{0};
  std::atomic<int> calls{0};
};

std::array<Fault, kSteps>& faults() {
  static std::array<Fault, kSteps> table;
  return table;
}

// Writes are common and faults are rare: one flag keeps the normal path cheap.
std::atomic<bool> anyArmed{false};

}  // namespace

void injectWriteFault(WriteStep step, int nth, int error) {
  Fault& f = faults()[static_cast<int>(step)];
  f.error.store(error);
  // An nth of zero or less stores 0, which leaves the step disarmed even though anyArmed is set.
  f.remaining.store(nth > 0 ? nth : 0);
  anyArmed.store(true);
}

void clearWriteFaults() {
  for (Fault& f : faults()) {
    f.remaining.store(0);
    f.calls.store(0);
  }
  anyArmed.store(false);
}

bool writeFaultHits(WriteStep step) {
  Fault& f = faults()[static_cast<int>(step)];
  // Counted before the flag test, so writeStepCalls also counts calls when no fault is armed.
  f.calls.fetch_add(1, std::memory_order_relaxed);
  if (!anyArmed.load(std::memory_order_relaxed)) return false;
  int left = f.remaining.load();
  while (left > 0) {
    // With nth 3, the first two calls turn 3 into 2 and 2 into 1, and the third finds 1, stores 0
    // and fails. After that the step stays disarmed. If the exchange fails, it reloads left and
    // tries again.
    if (f.remaining.compare_exchange_weak(left, left - 1)) {
      if (left != 1) return false;
      errno = f.error.load();
      return true;
    }
  }
  return false;
}

int writeStepCalls(WriteStep step) { return faults()[static_cast<int>(step)].calls.load(); }

}  // namespace vtl::platform
