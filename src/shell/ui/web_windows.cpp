/*
 * Chooses the WebWindows the program uses. A set handed over through UseWebWindows always wins.
 * Otherwise the module's entry function is resolved and called at most once, and its result is
 * cached even when it is null. Every call that ends with no windows tells the user the
 * installation is incomplete and returns null.
 */
#include "shell/ui/web_windows.h"

#include "platform/app_folders.h"
#include "platform/program_module.h"
#include "platform/prompter.h"

namespace vtl::shell::ui {
namespace {

// The module's one entry: extern "C" WebWindows* folimora_web_windows().
constexpr char kEntryName[] = "folimora_web_windows";

WebWindows* g_handedOver = nullptr;

WebWindows* loadModule() {
  static WebWindows* loaded = nullptr;
  static bool tried = false;
  // Because of `tried`, a missing module or a null entry result is not looked for again; later
  // calls get the cached null at once.
  if (tried) return loaded;
  tried = true;
  using Entry = WebWindows* (*)();
  if (auto entry = reinterpret_cast<Entry>(
          platform::ResolveProgramModuleEntry(WebWindowsModuleName(), kEntryName, "folimora"))) {
    loaded = entry();
  }
  return loaded;
}

}  // namespace

QString WebWindowsModuleName() { return QStringLiteral("libfolimora_web.so"); }

WebWindows* webWindows() {
  if (g_handedOver) return g_handedOver;
  if (WebWindows* windows = loadModule()) return windows;
  // This message is shown on every call that finds no windows, not only the first.
  platform::prompter().info(QString::fromUtf8(platform::kIncompleteInstallText), QString());
  return nullptr;
}

void UseWebWindows(WebWindows* windows) { g_handedOver = windows; }

}  // namespace vtl::shell::ui
