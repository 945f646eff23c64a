#pragma once
// A seam for tests of the durable write path: any step of any write can be
// made to fail at its n-th call, as a full disk or a failing device would.
#include <cerrno>

namespace vtl::platform {

enum class WriteStep {
  Create,      // the temporary file is made
  Reserve,     // the expected size is reserved on the disk
  Write,       // bytes leave the writer's buffer
  Flush,       // the last buffered bytes are written
  Sync,        // the file is synced to the disk
  Close,       // the file is closed
  Rename,      // the temporary file replaces the target
  SyncFolder,  // the folder is synced
};

// From now on, the `nth` call (counted from 1) of `step` fails with `error`.
// One fault per step; a later call for the same step replaces it.
void injectWriteFault(WriteStep step, int nth, int error = EIO);

// Removes every injected fault.
void clearWriteFaults();

// For the writer: true (errno set) when this call of `step` is to fail.
// Every call is counted.
bool writeFaultHits(WriteStep step);

// How often `step` was called since the last clearWriteFaults().
int writeStepCalls(WriteStep step);

}  // namespace vtl::platform
