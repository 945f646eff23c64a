#pragma once
// The desktop program's start: its options, one instance per user and
// display, the URL scheme and file type, and the request the first instance
// goes on with. main() creates the application object, installs its prompter,
// calls RunStartup and acts on the outcome.
#include "platform/single_instance.h"
#include "platform/startup_command.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vtl::shell {

struct StartupSettings {
  QString socketPath;       // empty: platform::defaultInstanceSocketPath()
  QString dataHome;         // empty: platform::xdgDataHome()
  QString executable;       // empty: the running program
  bool runRegistrationTools = true;
  // Off while the program cannot yet take the requests it would register for.
  bool registerDesktop = true;
};

struct StartupOutcome {
  enum class Next {
    Exit,              // end with exitCode (options, or a later start that did its part)
    Preview,           // request.text: the album to preview; no instance check
    RunFirstInstance,  // dispatch request (ShowMain, Download, OpenAlbum, InstallPackage)
  };
  Next next = Next::Exit;
  int exitCode = 0;
  platform::StartupRequest request;
  // The first instance's channel, routing to the router given to RunStartup;
  // keep it alive while the program runs. Not listening when the socket could
  // not be made (the program runs on without it).
  std::unique_ptr<platform::SingleInstance> instance;
};

// `words`: the arguments after the program name. A later start forwards its
// request (or installs its package itself, messages through the prompter) and
// gets Next::Exit; the first one registers the desktop integration (unless
// --no-register), runs InitApplication and listens with `router`.
StartupOutcome RunStartup(const QStringList& words, platform::InstanceRequestRouter& router,
                          const StartupSettings& settings = {});

}  // namespace vtl::shell
