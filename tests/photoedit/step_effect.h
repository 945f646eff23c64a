#pragma once
// An effect for the photo editor's tests, in place of the effect tools: it
// paints the picture band by band (ten bands) with a colour that tells the
// tool and the brightness slider it ran with, reports after each band and
// stops where it is told to. A run can be held at a percentage until the
// test lets it go, so a test decides what happens while it runs. Every run is
// recorded with its picture width, size zoom and thread.
#include "photoedit/photo_edit_session.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vtl::test {

class StepEffect {
 public:
  struct Call {
    photoedit::EffectTool tool;
    int width = 0;
    double sizeZoom = 0;
    Qt::HANDLE thread = nullptr;
    bool stopped = false;
  };

  // The colour a run paints.
  static QRgb colourOf(photoedit::EffectTool tool, const photoedit::EffectSettings& settings) {
    return qRgb(20 * int(tool), settings.slider[photoedit::kSliderBrightness] & 0xff, 77);
  }

  photoedit::EffectRunner runner() {
    return [this](QImage& picture, photoedit::EffectTool tool,
                  const photoedit::EffectSettings& settings, double sizeZoom,
                  const photoedit::EffectProgress& progress) {
      return run(picture, tool, settings, sizeZoom, progress);
    };
  }

  // Runs on pictures `width` pixels wide wait at `percent` until release().
  void holdAt(int width, int percent) {
    std::lock_guard lock(m_mutex);
    m_holdWidth = width;
    m_holdPercent = percent;
    m_released = false;
  }
  void release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_holdWidth = -1;
    m_changed.notify_all();
  }
  // True once a run waits at its hold.
  bool isHeld() {
    std::lock_guard lock(m_mutex);
    return m_held;
  }

  std::vector<Call> calls() {
    std::lock_guard lock(m_mutex);
    return m_calls;
  }
  int runsOfWidth(int width) {
    int n = 0;
    for (const Call& call : calls()) n += call.width == width ? 1 : 0;
    return n;
  }

 private:
  photoedit::EffectOutcome run(QImage& picture, photoedit::EffectTool tool,
                               const photoedit::EffectSettings& settings, double sizeZoom,
                               const photoedit::EffectProgress& progress) {
    const QRgb colour = colourOf(tool, settings);
    bool stopped = false;
    const auto report = [&](int percent) {
      wait(picture.width(), percent);
      return !progress || progress(percent);
    };
    if (!report(0)) stopped = true;
    for (int band = 0; band < 10 && !stopped; ++band) {
      for (int y = band * picture.height() / 10; y < (band + 1) * picture.height() / 10; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) line[x] = colour;
      }
      if (!report((band + 1) * 10)) stopped = true;
    }
    std::lock_guard lock(m_mutex);
    m_calls.push_back({tool, picture.width(), sizeZoom, QThread::currentThreadId(), stopped});
    return stopped ? photoedit::EffectOutcome::Stopped : photoedit::EffectOutcome::Done;
  }

  void wait(int width, int percent) {
    std::unique_lock lock(m_mutex);
    if (width != m_holdWidth || percent != m_holdPercent) return;
    m_held = true;
    m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
    m_held = false;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Call> m_calls;
  int m_holdWidth = -1;
  int m_holdPercent = -1;
  bool m_released = false;
  bool m_held = false;
};

}  // namespace vtl::test
