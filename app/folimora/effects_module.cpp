// libfolimora_effects.so: the photo effects' pixel work, loaded by folimora
// the first time an effect runs (see photoedit/effects/effect_engine.h).
// Everything else it uses comes from the program that loads it.
#include "photoedit/effects/effect_engine.h"
#include "photoedit/effects/engine/effect_job.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT vtl::photoedit::EffectEngine folimora_effect_engine() {
  return &vtl::photoedit::detail::RunEffect;
}
