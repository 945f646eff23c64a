#pragma once
// The windows' prompter: message boxes with an information icon, Yes/No
// questions and the system's file dialogs, parented to the active window.
// Only the user-interface thread may show them; a call from any other thread
// is refused (logged, nothing shown, the default answer or a cancel returned),
// since a widget made off that thread would bring the program down.
#include "platform/prompter.h"

namespace vtl::platform::ui {

class MessageBoxPrompter : public Prompter {
 public:
  void info(const QString& text, const QString& title) override;
  bool question(const QString& text, const QString& title, bool defaultYes = false) override;
  QString chooseFile(const QString& title, const QString& filter,
                     const QString& startFolder) override;
  QStringList chooseFiles(const QString& title, const QString& filter,
                          const QString& startFolder) override;
  QString chooseSaveFile(const QString& title, const QString& filter,
                         const QString& suggested) override;
  // OK is the default button (Enter, Esc); `action` is reached by Tab or its
  // click.
  bool offer(const QString& text, const QString& title, const QString& action) override;
};

}  // namespace vtl::platform::ui
