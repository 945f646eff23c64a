#pragma once
// Progress of a job that runs on another thread, as the window reads it: the
// job writes the percent and caption, the window polls them (a timer) and its
// Cancel button sets the flag the job reads.
#include "platform/progress.h"

#include <QMutex>
#include <QString>

#include <atomic>

namespace vtl::jobs {

class SharedJobProgress : public platform::Progress {
 public:
  void setPercent(int percent) override { m_percent.store(percent); }
  void setCaption(const QString& text) override {
    QMutexLocker lock(&m_mutex);
    m_caption = text;
  }
  bool cancelRequested() const override { return m_cancel.load(); }

  int percent() const { return m_percent.load(); }
  QString caption() const {
    QMutexLocker lock(&m_mutex);
    return m_caption;
  }
  void cancel() { m_cancel.store(true); }

 private:
  std::atomic<int> m_percent{0};
  std::atomic<bool> m_cancel{false};
  mutable QMutex m_mutex;
  QString m_caption;
};

}  // namespace vtl::jobs
