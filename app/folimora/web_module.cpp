// libfolimora_web.so: the web windows, loaded by folimora the first time one
// of them opens (see shell/ui/web_windows.h). Everything else it uses comes
// from the program that loads it.
#include "shell/ui/web/standard_web_windows.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT vtl::shell::ui::WebWindows* folimora_web_windows() {
  return &vtl::shell::ui::StandardWebWindows();
}
