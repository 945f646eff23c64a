// Links the photo effects' pixel work into the program and hands it over
// before main (see photoedit/effects/effect_engine.h). Linked whole, as
// vtl_effects, into every program but the desktop program.
#include "photoedit/effects/effect_engine.h"
#include "photoedit/effects/engine/effect_job.h"

namespace {

const bool kLinked = [] {
  vtl::photoedit::UseEffectEngine(&vtl::photoedit::detail::RunEffect);
  return true;
}();

}  // namespace
