// The edit of a user's ~/.xscreensaver: whatever the text, the entry is added
// once at most, nothing else is lost, and a second edit finds it listed.
#include <QByteArray>
#include <QString>

#include <cstdlib>

#include "platform/xscreensaver_list.h"

using namespace vtl::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString program = QStringLiteral("/opt/Folimora/Data/ScreenSaver/vantorel.scr");
  const QByteArray entry = XScreenSaverEntry(QStringLiteral("Folimora"), program);
  QByteArray text = input;
  switch (AddXScreenSaverProgram(text, entry, program)) {
    case ProgramListEdit::Added: {
      if (text.size() <= input.size() || !text.contains(entry)) std::abort();
      QByteArray again = text;
      if (AddXScreenSaverProgram(again, entry, program) != ProgramListEdit::AlreadyListed ||
          again != text) {
        std::abort();
      }
      break;
    }
    case ProgramListEdit::AlreadyListed:
    case ProgramListEdit::NoProgramList:
      if (text != input) std::abort();
      break;
  }
  return 0;
}
