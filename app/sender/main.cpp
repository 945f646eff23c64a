// Sender: the uploader the desktop program starts once an album's upload file
// is written ("Sender PATH*USER"). It sends the file to the service host with
// the login's ticket from its environment and hands the file back to the
// running program, which puts the album into the cart.
#include "online/login.h"
#include "online/sender_command.h"
#include "online/sender_session.h"
#include "online/service_host.h"
#include "online/ui/sender_window.h"
#include "platform/prompter.h"
#include "platform/qt_translations.h"
#include "platform/ui/message_box_prompter.h"
#include "shell/ui/app_style.h"

#include <QApplication>
#include <QThread>

#include <cstdio>

using namespace vtl;

namespace {

void printLine(FILE* stream, const QString& text) {
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else runs: no program started later inherits it.
  const QString ticket = online::TakeUploadTicketFromEnvironment();
  // The command line is read before any window system is needed: --help and
  // a usage error work without a display.
  QStringList words;
  for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
  const online::SenderCommand command = online::ParseSenderCommand(words);
  switch (command.action) {
    case online::SenderCommand::Action::ShowHelp:
      printLine(stdout, online::SenderUsage());
      return 0;
    case online::SenderCommand::Action::UsageError:
      printLine(stderr, online::SenderUsage());
      return 2;
    case online::SenderCommand::Action::Upload:
      break;
  }

  QApplication app(argc, argv);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const platform::QtTranslations qtTexts;  // "确定", "是", the file dialogs
  platform::ui::MessageBoxPrompter boxes;
  platform::setPrompter(&boxes);
  shell::ui::ApplyAppStyle(app);
  const QString title = QString::fromUtf8(online::kSenderWindowTitle);

  if (const QString problem = online::SenderStartProblem(command, ticket); !problem.isEmpty()) {
    printLine(stderr, problem);
    platform::prompter().info(problem, title);
    return 1;
  }

  online::ui::SenderWindow window(command.path, online::ServiceHostRoot(), ticket);
  window.show();
  window.exec();
  switch (window.session().ending()) {
    case online::SenderSession::Ending::Delivered:
    case online::SenderSession::Ending::NotDelivered:
      return 0;
    case online::SenderSession::Ending::Cancelled:
      return 3;
    default:
      return 1;
  }
}
