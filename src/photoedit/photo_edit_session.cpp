/*
 * Holds one editing session: the full picture, its display copy, the undo list, and the pending
 * tool with its preview and samples. Calls run on the owning thread. Decoding, scaling and effects
 * run as tasks on two pools that each run one task at a time, and each task posts its result back
 * through a queued call that writes the members and emits the signals. Work on the full picture
 * (load, apply, undo) is refused while m_busy is set. Previews and samples carry a number drawn
 * from a shared counter and give up once a newer number is drawn; m_stop stops a running apply.
 */
#include "photoedit/photo_edit_session.h"

#include "canvas/photo_decoder.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>

namespace vtl::photoedit {
namespace {

// An empty runner is replaced by a call to ApplyEffect, so m_runner is always callable.
EffectRunner effectsOrDefault(EffectRunner runner) {
  if (runner) return runner;
  return [](QImage& picture, EffectTool tool, const EffectSettings& settings, double sizeZoom,
            const EffectProgress& progress) {
    return ApplyEffect(picture, tool, settings, sizeZoom, progress);
  };
}

QImage readPhoto(const QString& path) {
  // Read here, not through the photo cache: a full picture kept there would
  // only push out what the canvas needs.
  QFile file(path);
  // An unreadable file gives a null picture, which load() reports as a failure.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImage picture = canvas::decodePhotoData(file.readAll());
  if (picture.isNull()) return picture;
  // Converted once here, so every step starts from one of the two 32-bit formats.
  return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                           : QImage::Format_RGB32);
}

// The size tools' sliders count pixels of the display copy; a picture of
// another width takes them at display width / its width.
double sizeZoomOf(const QImage& picture, int displayWidth) {
  // A null picture or a display width of zero or less gives 1.0 instead of a division by zero.
  if (picture.isNull() || displayWidth <= 0) return 1.0;
  return double(displayWidth) / picture.width();
}

}  // namespace

// Filled on the picture thread and read in the queued call; the shared pointer keeps it alive
// between the two.
struct PhotoEditSession::Loaded {
  QImage working;
  QImage display;
};

PhotoEditSession::PhotoEditSession(EffectRunner runner, QObject* parent)
    : QObject(parent),
      m_runner(effectsOrDefault(std::move(runner))),
      m_settings(DefaultEffectSettings()) {
  // One thread per pool makes its tasks run one after another in the order they were started.
  m_pictureThread.setMaxThreadCount(1);
  m_pictureThread.setObjectName(QStringLiteral("photo edit"));
  m_previewThread.setMaxThreadCount(1);
  m_previewThread.setObjectName(QStringLiteral("photo preview"));
}

// Order matters: the stop flag ends a running apply at its next band, the bumped numbers make
// running and queued previews and samples return, and clear() drops preview tasks not yet started,
// so both waits are short.
PhotoEditSession::~PhotoEditSession() {
  m_stop->store(true);
  ++*m_previewNumber;
  ++*m_sampleNumber;
  m_previewThread.clear();
  m_pictureThread.waitForDone();
  m_previewThread.waitForDone();
}

QImage PhotoEditSession::displayCopy(const QImage& picture, QSize box) {
  if (picture.isNull()) return {};
  // A picture that already fits is returned as it is, never enlarged.
  if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
  return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PhotoEditSession::setBusy(bool busy) {
  if (m_busy == busy) return;
  m_busy = busy;
  emit busyChanged(busy);
}

bool PhotoEditSession::open(const QString& photoPath) {
  if (m_busy) return false;
  m_photoPath = photoPath;
  return load(photoPath, false);
}

bool PhotoEditSession::restore() {
  if (m_busy || m_photoPath.isEmpty()) return false;
  return load(m_photoPath, true);
}

bool PhotoEditSession::load(const QString& path, bool restoring) {
  setBusy(true);
  // The box is copied now; a later setDisplayBox does not change this load.
  const QSize box = m_displayBox;
  auto loaded = std::make_shared<Loaded>();
  m_pictureThread.start([this, path, box, loaded, restoring] {
    loaded->working = readPhoto(path);
    loaded->display = displayCopy(loaded->working, box);
    QMetaObject::invokeMethod(
        this,
        [this, loaded, restoring] {
          setBusy(false);
          const bool ok = !loaded->working.isNull();
          if (ok) {
            m_working = loaded->working;
            m_display = loaded->display;
            // For example, a 4000-pixel-wide photo shown 1024 wide gives a zoom of 0.256, the
            // factor apply passes to the size tools.
            m_zoom = double(m_display.width()) / m_working.width();
            // A freshly loaded photo has no steps, so isModified() is false again.
            m_undo.clear();
            m_stepsApplied = 0;
            resetTool();
            requestSamples();
          }
          // A failed restore keeps the current picture and undo list.
          if (restoring) {
            // A photo file gone meanwhile: the edits stay as they are.
            if (ok) {
              emit pictureChanged();
            } else {
              emit restoreFailed();
            }
          } else {
            emit opened(ok);
          }
        },
        Qt::QueuedConnection);
  });
  return true;
}

void PhotoEditSession::selectTool(EffectTool tool) {
  if (!isOpen()) return;
  m_tool = tool;
  requestPreview();
}

void PhotoEditSession::setSettings(const EffectSettings& settings) {
  m_settings = settings;
  if (!isOpen()) return;
  // The samples are redone even with no tool chosen, as they show the settings.
  if (m_tool) requestPreview();
  requestSamples();
}

void PhotoEditSession::cancelTool() {
  resetTool();
  requestSamples();
}

void PhotoEditSession::resetTool() {
  // The cleared m_result makes resultPicture() fall back to the display copy.
  ++*m_previewNumber;  // a preview under way is never shown
  m_tool.reset();
  m_settings = DefaultEffectSettings();
  m_result = QImage();
  emit toolReset();
}

void PhotoEditSession::requestPreview() {
  if (!m_tool || m_display.isNull()) return;
  // This number identifies the request; the task checks it before starting, at each band through
  // the progress callback, after the run, and again on the owning thread, where resetTool may have
  // bumped it.
  const quint64 number = ++*m_previewNumber;
  auto current = m_previewNumber;
  const QImage display = m_display;
  const EffectTool tool = *m_tool;
  const EffectSettings settings = m_settings;
  const EffectRunner runner = m_runner;
  m_previewThread.start([this, number, current, display, tool, settings, runner] {
    if (current->load() != number) return;
    QImage picture = display;
    // The preview runs on the display copy, whose pixels the sliders count, so the size zoom is 1.
    const EffectOutcome outcome =
        runner(picture, tool, settings, 1.0, [&](int) { return current->load() == number; });
    if (outcome != EffectOutcome::Done || current->load() != number) return;
    QMetaObject::invokeMethod(
        this,
        [this, number, picture] {
          if (m_previewNumber->load() != number) return;
          m_result = picture;
          emit previewReady();
        },
        Qt::QueuedConnection);
  });
}

void PhotoEditSession::requestSamples() {
  if (m_working.isNull()) return;
  const quint64 number = ++*m_sampleNumber;
  auto current = m_sampleNumber;
  // The reduced copy is made from the display copy: small work, and its
  // sizes count from there.
  const QImage display = m_display;
  const QSize box = m_sampleBox;
  const EffectSettings settings = m_settings;
  const EffectRunner runner = m_runner;
  // Samples share the preview thread, so they queue behind a running preview.
  m_previewThread.start([this, number, current, display, box, settings, runner] {
    if (current->load() != number) return;
    const QImage reduced = displayCopy(display, box);
    const double sizeZoom = sizeZoomOf(reduced, display.width());
    // Tools run in index order, one sampleReady each; a newer request ends the loop before the
    // next tool.
    for (int t = 0; t < kEffectToolCount && current->load() == number; ++t) {
      QImage sample = reduced;
      const EffectOutcome outcome = runner(sample, EffectTool(t), settings, sizeZoom,
                                           [&](int) { return current->load() == number; });
      // A stopped sample drops the rest of this batch.
      if (outcome != EffectOutcome::Done) return;
      QMetaObject::invokeMethod(
          this,
          [this, number, t, sample] {
            if (m_sampleNumber->load() == number) emit sampleReady(t, sample);
          },
          Qt::QueuedConnection);
    }
  });
}

bool PhotoEditSession::apply() {
  if (m_busy || !m_tool || m_working.isNull()) return false;
  setBusy(true);
  // Cleared first, so a stopApply from an earlier run does not stop this one.
  m_stop->store(false);
  const QImage before = m_working;
  const EffectTool tool = *m_tool;
  const EffectSettings settings = m_settings;
  const double zoom = m_zoom;
  const QSize box = m_displayBox;
  const EffectRunner runner = m_runner;
  auto stop = m_stop;
  m_pictureThread.start([this, before, tool, settings, zoom, box, runner, stop] {
    QImage picture = before;
    int shown = -1;
    // Only a changed percent is posted, so the queue gets at most one event per percent.
    const EffectOutcome outcome = runner(picture, tool, settings, zoom, [&](int percent) {
      if (percent != shown) {
        shown = percent;
        QMetaObject::invokeMethod(
            this, [this, percent] { emit applyProgress(percent); }, Qt::QueuedConnection);
      }
      return !stop->load();
    });
    const bool done = outcome == EffectOutcome::Done;
    // A stopped run that left the picture as it was is no step.
    const bool changed = done || picture != before;
    // The display copy is made here, off the owning thread, where scaling the full picture would
    // stall the window.
    const QImage display = changed ? displayCopy(picture, box) : QImage();
    QMetaObject::invokeMethod(
        this,
        [this, done, changed, picture, display] {
          if (changed) {
            m_undo.push_back(m_working);
            // The oldest picture is dropped beyond kMaxUndoSteps; m_stepsApplied still counts that
            // step, so isModified() stays true.
            if (m_undo.size() > size_t(kMaxUndoSteps)) m_undo.erase(m_undo.begin());
            ++m_stepsApplied;
            m_working = picture;
            m_display = display;
          }
          setBusy(false);
          // A stopped apply keeps the tool pending, so it can be applied again.
          if (done) resetTool();
          if (changed) {
            emit pictureChanged();
            requestSamples();
          }
          emit applied(done);
          // A stopped apply under finish() emits no finished(), so the window stays; the flag is
          // cleared either way.
          if (m_finishing) {
            m_finishing = false;
            if (done) emit finished(isModified());
          }
        },
        Qt::QueuedConnection);
  });
  return true;
}

// Only sets the flag; the effect notices it when it next reports progress.
void PhotoEditSession::stopApply() { m_stop->store(true); }

bool PhotoEditSession::undo() {
  if (m_busy || m_undo.empty()) return false;
  setBusy(true);
  // Popped at once, so a second undo while this one runs (refused as busy) cannot take it again.
  const QImage previous = m_undo.back();
  m_undo.pop_back();
  const QSize box = m_displayBox;
  m_pictureThread.start([this, previous, box] {
    const QImage display = displayCopy(previous, box);
    QMetaObject::invokeMethod(
        this,
        [this, previous, display] {
          m_working = previous;
          m_display = display;
          // Each undo takes back one counted step; after all steps are undone, isModified() is
          // false.
          --m_stepsApplied;
          setBusy(false);
          // The preview of a pending tool was made from the picture undone.
          if (m_tool) requestPreview();
          emit pictureChanged();
          requestSamples();
        },
        Qt::QueuedConnection);
  });
  return true;
}

bool PhotoEditSession::finish() {
  if (m_busy || !isOpen()) return false;
  if (m_tool) {
    m_finishing = true;
    return apply();
  }
  emit finished(isModified());
  return true;
}

}  // namespace vtl::photoedit
