#pragma once
// The program's one look: a light palette, a small style sheet for buttons,
// boxes and progress bars, and the interface font (Noto Sans CJK when the
// machine has it, so Chinese texts are drawn from one face at every scale).
// Every window gets it through the application; nothing else sets colours.
#include <QString>

class QApplication;
class QPushButton;
class QWidget;

namespace vtl::shell::ui {

// The family the windows use: the first installed Noto Sans CJK face, or the
// platform's default family when none is installed.
QString InterfaceFontFamily();

// Applies the style, palette, style sheet and font to the whole program.
void ApplyAppStyle(QApplication& app);

// A window button named `name` (so tests find it) that never becomes the
// default (Enter belongs to the list or book, and to the focused button) and
// is wide enough for its Chinese caption at any scale.
QPushButton* NewWindowButton(const char* caption, const char* name, QWidget* parent);

}  // namespace vtl::shell::ui
