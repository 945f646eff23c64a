#pragma once
// The terminal's prompter: messages on stderr; questions asked on the terminal
// when there is one, answered Yes by --yes, otherwise answered with their
// default, which the prompter says.
#include "platform/prompter.h"

#include <QTextStream>

namespace vtl::cli {

class ConsolePrompter : public platform::Prompter {
 public:
  ConsolePrompter(QTextStream& err, bool assumeYes, bool interactive);
  void info(const QString& text, const QString& title) override;
  bool question(const QString& text, const QString& title, bool defaultYes = false) override;
  QString chooseFile(const QString& title, const QString& filter,
                     const QString& startFolder) override;

  // Error messages (titled "错误") shown by every terminal prompter since the
  // last reset: a command that printed one has not done all it was asked.
  static int errorsShown();
  static void resetErrorsShown();

 private:
  QTextStream& m_err;
  bool m_assumeYes;
  bool m_interactive;
};

}  // namespace vtl::cli
