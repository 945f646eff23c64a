#pragma once
// What a long operation reports to whoever shows it (the progress window, the
// terminal, a test), and how it learns that the user pressed Cancel. Every
// long operation of the program takes one; all methods may be left as they are.
#include <QString>

namespace vtl::platform {

class Progress {
 public:
  virtual ~Progress() = default;
  // 0..100.
  virtual void setPercent(int percent) {}
  // The caption of the running step.
  virtual void setCaption(const QString& text) {}
  // Checked once per item by every loop; true stops the loop at the next item.
  virtual bool cancelRequested() const { return false; }
};

}  // namespace vtl::platform
