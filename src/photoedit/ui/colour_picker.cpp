/*
 * PickColour builds a ColourPickDialog and reads its colour only if the dialog was accepted.
 * runPicker runs the dialog modally, unless a ScriptedColourPicks is alive; then the dialog is
 * shown, handed to the next queued step, and rejected if the step left it open.
 * ScriptedColourPicks objects nest through a global pointer that each one restores on destruction,
 * so the newest one answers. Scripted answers type into the real boxes with synthetic key events,
 * so they go through the dialog's filter and box handling.
 */
#include "photoedit/ui/colour_picker.h"

#include "photoedit/colour_pick.h"
#include "photoedit/ui/colour_pick_dialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vtl::photoedit::ui {

namespace {

// The innermost living ScriptedColourPicks, or null when pickers run modally.
ScriptedColourPicks* g_scripted = nullptr;

// The dialog's result, modal or scripted.
bool runPicker(ColourPickDialog& dialog) {
  if (!g_scripted) return dialog.exec() == QDialog::Accepted;
  dialog.show();
  g_scripted->run(dialog);
  // A step that leaves the picker open has not chosen: that is a cancel.
  if (dialog.isVisible()) dialog.reject();
  return dialog.result() == QDialog::Accepted;
}

void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  // With the whole text selected, one Backspace clears the box through the dialog's usual edit
  // path.
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
  QApplication::sendEvent(box, &erase);
  for (const QChar c : text) {
    // The key code is derived from the digit: '7' gives Key_0 + 7, which is Key_7. The text here
    // always comes from QString::number on a channel.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

}  // namespace

std::optional<QRgb> PickColour(QWidget* parent, const QString& requestKey, QRgb current) {
  ColourPickDialog dialog(requestKey, current, parent);
  if (!runPicker(dialog)) return std::nullopt;
  return dialog.colour();
}

std::optional<ColourPick> PickColour(QWidget* parent, const QString& requestKey, QRgb current,
                                     const FrameStyle& style) {
  ColourPickDialog dialog(requestKey, current, parent);
  dialog.setFrameStyle(style);
  if (!runPicker(dialog)) return std::nullopt;
  // The style is read back from the dialog, so for frame-style keys it carries the picked colour.
  return ColourPick{dialog.colour(), dialog.frameStyle()};
}

std::optional<qint64> PickColourNumber(QWidget* parent, const QString& requestKey, qint64 current) {
  // The stored colour number is turned into a QRgb before the picker opens.
  const auto picked = PickColour(parent, requestKey, RgbOfColourNumber(current));
  if (!picked) return std::nullopt;
  return ColourNumberOfRgb(*picked);
}

// Becomes the active script and remembers the one it replaced.
ScriptedColourPicks::ScriptedColourPicks() : m_previous(g_scripted) { g_scripted = this; }

// Hands back to the previous script, so nested scripts must end in the reverse order of creation.
ScriptedColourPicks::~ScriptedColourPicks() { g_scripted = m_previous; }

void ScriptedColourPicks::answer(std::optional<QRgb> colour) {
  if (colour) {
    // The colour is captured by value for when a picker opens later.
    then([rgb = *colour](ColourPickDialog& dialog) { TypeColourAndAccept(dialog, rgb); });
  } else {
    then([](ColourPickDialog& dialog) { dialog.cancelButton()->click(); });
  }
}

void ScriptedColourPicks::then(Step step) { m_steps.push_back(std::move(step)); }

void ScriptedColourPicks::run(ColourPickDialog& dialog) {
  m_requests.push_back({dialog.requestKey(), dialog.openedColour()});
  // With no step left, the opening is still recorded and the picker stays open, which runPicker
  // turns into a cancel.
  if (m_steps.empty()) return;
  // Steps run first in, first out: one step per opening.
  Step step = std::move(m_steps.front());
  m_steps.pop_front();
  step(dialog);
}

void TypeColourAndAccept(ColourPickDialog& dialog, QRgb colour) {
  typeInto(dialog.box(0), QString::number(qRed(colour)));
  typeInto(dialog.box(1), QString::number(qGreen(colour)));
  typeInto(dialog.box(2), QString::number(qBlue(colour)));
  dialog.okButton()->click();
}

}  // namespace vtl::photoedit::ui
