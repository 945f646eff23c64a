/*
 * Decides at launch whether this process prints and exits, previews an album, hands its request to
 * an instance that is already running, or becomes that first instance. Options are parsed first
 * with no instance check, and only then is the single-instance socket claimed. A second start
 * forwards or handles its request and exits. The first registers the desktop integration,
 * initialises the application and keeps the instance channel in the outcome.
 */
#include "shell/startup.h"

#include "platform/desktop_registration.h"
#include "shell/init_application.h"
#include "template/template_package.h"

#include <QCoreApplication>

#include <cstdio>

#ifndef VTL_VERSION
// Used when the build passes no version, so the version line still has text.
#define VTL_VERSION "unknown"
#endif

namespace vtl::shell {
namespace {

using platform::StartupAction;

void printTo(std::FILE* stream, const QString& text) {
  // Converts with the local 8-bit encoding, so characters it lacks may not print as written.
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

StartupOutcome RunStartup(const QStringList& words, platform::InstanceRequestRouter& router,
                          const StartupSettings& settings) {
  StartupOutcome outcome;
  // Options decide alone, whatever runs already.
  const platform::StartupRequest options = platform::ParseStartup(words, true);
  switch (options.action) {
    case StartupAction::ShowHelp:
      printTo(stdout, platform::startupUsage());
      return outcome;
    case StartupAction::ShowVersion:
      printTo(stdout, QStringLiteral("folimora " VTL_VERSION));
      return outcome;
    case StartupAction::UsageError:
      printTo(stderr, QStringLiteral("folimora: ") + options.text);
      printTo(stderr, platform::startupUsage());
      // A usage error ends with exit code 2; help and version keep the default 0.
      outcome.exitCode = 2;
      return outcome;
    case StartupAction::Preview:
      outcome.next = StartupOutcome::Next::Preview;
      outcome.request = options;
      return outcome;
    default:
      break;
  }

  auto instance = std::make_unique<platform::SingleInstance>(
      settings.socketPath.isEmpty() ? platform::defaultInstanceSocketPath() : settings.socketPath);
  // claim() settles which role this process takes, and everything after depends on it.
  const auto role = instance->claim();

  if (role == platform::SingleInstance::Role::Second) {
    // Parsed a second time, with false, for the request this later start hands over.
    const platform::StartupRequest request = platform::ParseStartup(words, false);
    outcome.request = request;
    switch (request.action) {
      case StartupAction::Forward:
        if (!instance->forward(request.code, request.text))
          printTo(stderr, QStringLiteral("folimora: the running program did not take the request"));
        break;
      case StartupAction::NotForwarded:
        printTo(stderr, QStringLiteral("folimora: the request is too long to hand over"));
        break;
      case StartupAction::InstallPackage: {
        QString albumId;
        int albumSize = -1;
        // The package is installed here, in this process; its album id and size are not passed on.
        templates::InstallTemplatePackage(request.text, albumId, albumSize);
        break;
      }
      default:
        break;  // nothing to hand over
    }
    // next stays Exit with exit code 0, whether or not the hand-over worked.
    return outcome;
  }

  // First instance (or one that runs without the channel).
  if (options.registerDesktop && settings.registerDesktop) {
    const QString executable = settings.executable.isEmpty() ? QCoreApplication::applicationFilePath()
                                                             : settings.executable;
    const auto registration = platform::RegisterDesktopIntegration(
        executable, settings.dataHome.isEmpty() ? platform::xdgDataHome() : settings.dataHome,
        settings.runRegistrationTools);
    // Without the associations the program still works; say why once.
    if (!registration.ok)
      printTo(stderr, QStringLiteral("folimora: desktop registration failed: ") + registration.error);
  }
  InitApplication();
  // The router is kept by pointer, so it must outlive the instance stored in the outcome.
  instance->setRouter(&router);
  outcome.instance = std::move(instance);
  outcome.request = options;
  outcome.next = StartupOutcome::Next::RunFirstInstance;
  return outcome;
}

}  // namespace vtl::shell
