#pragma once
// Opening the colour picker from another window, and answering it in tests.
//
//   if (auto picked = photoedit::ui::PickColour(this, "TEXTCOLOR", current)) use(*picked);
//
// The picker is modal; the result is nothing when the user cancels.
#include "photoedit/frame_style.h"

#include <QRgb>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vtl::photoedit::ui {

class ColourPickDialog;

// The picked colour (opaque), or nothing on Cancel / Esc.
std::optional<QRgb> PickColour(QWidget* parent, const QString& requestKey, QRgb current);

// With a frame-style record, for the keys "COLORBORDER" and "COLORSHADOW":
// on OK the record comes back with the picked colour in the key's place
// (other keys hand it back unchanged).
struct ColourPick {
  QRgb colour = 0;
  FrameStyle style;
};
std::optional<ColourPick> PickColour(QWidget* parent, const QString& requestKey, QRgb current,
                                     const FrameStyle& style);

// For callers that keep colour numbers (red + 256 x green + 65536 x blue).
std::optional<qint64> PickColourNumber(QWidget* parent, const QString& requestKey, qint64 current);

// Answering without a modal loop. While a ScriptedColourPicks exists, the
// picker is shown without its own event loop and handed to the next queued
// step, which works its real widgets (or does nothing); the picker's result
// is then what those widgets left: a colour after OK, nothing otherwise.
// With no step left, the picker is cancelled. Every opening is recorded.
class ScriptedColourPicks {
 public:
  using Step = std::function<void(ColourPickDialog&)>;
  struct Request {
    QString key;
    QRgb current = 0;
  };

  ScriptedColourPicks();
  ~ScriptedColourPicks();
  ScriptedColourPicks(const ScriptedColourPicks&) = delete;
  ScriptedColourPicks& operator=(const ScriptedColourPicks&) = delete;

  // The colour typed into the three boxes, then OK; nothing: Cancel.
  void answer(std::optional<QRgb> colour);
  // A step of the test's own.
  void then(Step step);

  const std::vector<Request>& requests() const { return m_requests; }
  bool allAnswered() const { return m_steps.empty(); }

  // Used by PickColour.
  void run(ColourPickDialog& dialog);

 private:
  std::deque<Step> m_steps;
  std::vector<Request> m_requests;
  ScriptedColourPicks* m_previous = nullptr;
};

// Types `colour` into the picker's boxes as a user would and clicks OK.
void TypeColourAndAccept(ColourPickDialog& dialog, QRgb colour);

}  // namespace vtl::photoedit::ui
