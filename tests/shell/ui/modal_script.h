#pragma once
// Acts on the modal windows of a window test as they come (exec() windows
// cannot be waited for from the test's own code).
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

namespace vtl::shell::ui {

// Acts on the modal windows as they come, one step after the other: each
// step waits until it is ready, then acts from a fresh turn of the event
// loop (an act may open a modal window of its own).
class ModalScript : public QObject {
 public:
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };

  ModalScript() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      if (m_steps.empty() || m_acting) return;
      if (!m_steps.front().ready()) return;
      Step step = std::move(m_steps.front());
      m_steps.pop_front();
      m_acting = true;
      QTimer::singleShot(0, this, [this, act = std::move(step.act)] {
        m_acting = false;
        act();
      });
    });
    m_timer.start(25);
  }
  void then(const char* what, std::function<bool()> ready, std::function<void()> act) {
    m_steps.push_back({what, std::move(ready), std::move(act)});
  }
  bool done() const { return m_steps.empty() && !m_acting; }
  const char* waitingFor() const { return m_steps.empty() ? "nothing" : m_steps.front().what; }

 private:
  QTimer m_timer;
  std::deque<Step> m_steps;
  bool m_acting = false;
};

}  // namespace vtl::shell::ui
