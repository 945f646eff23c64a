#pragma once
// A progress that answers "go on" to the first `allowed` checks of its cancel
// flag and "cancel" from then on: with one check per item, the work stops
// once `allowed` items have been started.
#include "platform/progress.h"

namespace vtl::test {

class CancelAfter : public platform::Progress {
 public:
  explicit CancelAfter(int allowed) : m_allowed(allowed) {}
  bool cancelRequested() const override { return m_asked++ >= m_allowed; }

 private:
  int m_allowed;
  mutable int m_asked = 0;
};

}  // namespace vtl::test
