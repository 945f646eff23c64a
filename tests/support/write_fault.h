#pragma once
// Makes one step of the durable write path fail for the life of the object.
#include "platform/write_faults.h"

namespace vtl::test {

class WriteFault {
 public:
  WriteFault(platform::WriteStep step, int nth, int error = EIO) {
    platform::clearWriteFaults();
    platform::injectWriteFault(step, nth, error);
  }
  ~WriteFault() { platform::clearWriteFaults(); }
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;
};

}  // namespace vtl::test
