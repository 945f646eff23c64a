#pragma once
// What the photo editing window works on, without a widget: the photo at full
// resolution with the steps applied to it and their undo list, a copy at the
// size the window shows, the tool the user chose with its settings, the
// preview of that tool, the twelve samples, and the apply with its progress
// and stop.
//
// Threads. Every call is made on the thread that owns the session (the
// user-interface thread) and returns at once. Pictures are decoded, scaled
// and run through the effects on the session's own threads: one for the full
// picture (open, apply, undo, restore, one after the other), one for the
// previews and samples. Results come back through the signals on the owning
// thread. A newer preview supersedes one that runs: that one stops at its
// next band and is never shown.
#include "photoedit/effects/effect_tools.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vtl::photoedit {

// One run of an effect tool, as ApplyEffect does it; tests put in their own.
using EffectRunner =
    std::function<EffectOutcome(QImage& picture, EffectTool tool, const EffectSettings& settings,
                                double sizeZoom, const EffectProgress& progress)>;

// Steps kept for undo; older ones are let go (each is a full picture).
inline constexpr int kMaxUndoSteps = 10;

class PhotoEditSession : public QObject {
  Q_OBJECT

 public:
  // `runner` empty: ApplyEffect.
  explicit PhotoEditSession(EffectRunner runner = {}, QObject* parent = nullptr);
  // Stops the work under way and waits for it; nothing more is announced.
  ~PhotoEditSession() override;

  // The largest size the window shows the photo at ("结果", device pixels)
  // and the size of a sample; set before open().
  void setDisplayBox(QSize box) { m_displayBox = box; }
  void setSampleBox(QSize box) { m_sampleBox = box; }

  // The work on the full picture. Each returns false, doing nothing, while
  // other work on it runs (busy) or when there is nothing to do.
  //
  // Loads the photo file; opened(ok) follows, then the samples one by one.
  bool open(const QString& photoPath);
  // The current tool on the full picture, with the size tools' sliders taken
  // at the view's zoom; applyProgress as it goes, then applied(done). A
  // second apply while one runs is refused. A stopped run leaves the picture
  // as the effect left it; when that differs from before, it is a step that
  // undo removes.
  bool apply();
  // The running apply stops at its next band (Esc in the progress window).
  void stopApply();
  // The last step is taken back; false with an empty undo list.
  bool undo();
  // The unedited photo file again: the undo list is cleared, the tool
  // dropped and the views and samples rebuilt.
  bool restore();
  // OK: a pending tool is applied first; then finished(modified). When that
  // apply is stopped the window stays (nothing is finished).
  bool finish();

  // The tool and its settings; cheap, on the owning thread.
  // Chooses a tool: its panel shows (the tool is pending) and its preview
  // is made.
  void selectTool(EffectTool tool);
  // New settings (a slider, a box, the tone or the colour): the samples
  // follow, and the preview when a tool is chosen.
  void setSettings(const EffectSettings& settings);
  // Drops the pending tool and its preview; the settings start again.
  void cancelTool();

  bool isOpen() const { return !m_working.isNull(); }
  bool isBusy() const { return m_busy; }
  const QString& photoPath() const { return m_photoPath; }
  bool hasPendingTool() const { return m_tool.has_value(); }
  std::optional<EffectTool> currentTool() const { return m_tool; }
  const EffectSettings& settings() const { return m_settings; }
  int undoCount() const { return static_cast<int>(m_undo.size()); }
  // Steps applied since the photo was loaded and not undone.
  bool isModified() const { return m_stepsApplied > 0; }
  // The display copy's width over the full picture's (at most 1).
  double zoom() const { return m_zoom; }
  // The full picture with every step; shared, never to be scaled on the
  // user-interface thread.
  const QImage& workingPicture() const { return m_working; }
  // The full picture at display size ("原图").
  const QImage& displayPicture() const { return m_display; }
  // The preview of the pending tool, or the display picture ("结果").
  const QImage& resultPicture() const { return m_result.isNull() ? m_display : m_result; }

 signals:
  void opened(bool ok);
  // restore() could not read the photo file; nothing changed.
  void restoreFailed();
  // The full picture changed (apply, undo, restore): both views follow.
  void pictureChanged();
  void previewReady();
  void sampleReady(int tool, const QImage& sample);
  void applyProgress(int percent);
  // An apply ended: done, or stopped.
  void applied(bool done);
  void busyChanged(bool busy);
  // The tool or the settings were reset (after an apply, a cancel, a restore).
  void toolReset();
  // After finish(): the window saves the working picture when modified.
  void finished(bool modified);

 private:
  struct Loaded;
  bool load(const QString& path, bool restoring);
  void setBusy(bool busy);
  void resetTool();
  void requestPreview();
  void requestSamples();
  // The display copy of `picture`, and its zoom.
  static QImage displayCopy(const QImage& picture, QSize box);

  EffectRunner m_runner;
  QSize m_displayBox{1024, 768};
  QSize m_sampleBox{120, 90};
  QString m_photoPath;
  QImage m_working;
  QImage m_display;
  QImage m_result;
  double m_zoom = 1.0;
  std::vector<QImage> m_undo;
  int m_stepsApplied = 0;
  std::optional<EffectTool> m_tool;
  EffectSettings m_settings;
  bool m_busy = false;
  bool m_finishing = false;
  std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
  // Every preview and sample run carries the number it was asked under; a
  // newer number stops it.
  std::shared_ptr<std::atomic<quint64>> m_previewNumber = std::make_shared<std::atomic<quint64>>(0);
  std::shared_ptr<std::atomic<quint64>> m_sampleNumber = std::make_shared<std::atomic<quint64>>(0);
  QThreadPool m_pictureThread;
  QThreadPool m_previewThread;
};

}  // namespace vtl::photoedit
