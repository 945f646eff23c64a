/*
 * Chooses the effect engine: a pointer handed over by UseEffectEngine wins; otherwise the module
 * is resolved at most once, under call_once, and its entry's result is cached.
 */
#include "photoedit/effects/effect_engine.h"

#include "platform/program_module.h"

#include <atomic>
#include <mutex>

namespace vtl::photoedit {
namespace {

// The module's one entry: extern "C" EffectEngine folimora_effect_engine().
constexpr char kEntryName[] = "folimora_effect_engine";

std::atomic<EffectEngine> g_handedOver{nullptr};

EffectEngine loadModule() {
  static std::once_flag once;
  static EffectEngine loaded = nullptr;
  // A failed load leaves the cached engine null, and it is never retried.
  std::call_once(once, [] {
    using Entry = EffectEngine (*)();
    if (auto entry = reinterpret_cast<Entry>(platform::ResolveProgramModuleEntry(
            EffectEngineModuleName(), kEntryName, "photo effects unavailable"))) {
      loaded = entry();
    }
  });
  return loaded;
}

}  // namespace

QString EffectEngineModuleName() { return QStringLiteral("libfolimora_effects.so"); }

EffectEngine effectEngine() {
  // The handed-over pointer is checked on every call, so handing over null falls back to the
  // module.
  if (EffectEngine engine = g_handedOver.load()) return engine;
  return loadModule();
}

void UseEffectEngine(EffectEngine engine) { g_handedOver.store(engine); }

}  // namespace vtl::photoedit
