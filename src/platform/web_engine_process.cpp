/*
 * Sets the OpenGL sharing attribute. On Unix, when the effective user id is 0, it also sets the
 * environment variable and records this in a file-level flag for WebEngineSandboxDisabled.
 */
#include "platform/web_engine_process.h"

#include <QCoreApplication>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vtl::platform {
namespace {
bool g_sandboxDisabled = false;
}

void PrepareWebEngineProcess() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
  // The effective id is tested, so a set-user-id root process also counts as root.
  if (geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    g_sandboxDisabled = true;
  }
#endif
}

bool WebEngineSandboxDisabled() { return g_sandboxDisabled; }

}  // namespace vtl::platform
