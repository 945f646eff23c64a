#pragma once
// The effect tools' pixel work (engine/, on OpenCV) is kept out of the
// desktop program's start: with OpenCV's own libraries it would add several
// milliseconds to every start, and many sessions never edit a photo. The
// program loads it from a module beside it (EffectEngineModuleName()) the
// first time an effect runs; every other program and test links it
// (vtl_effects), which hands it over with UseEffectEngine before main.
#include "photoedit/effects/effect_tools.h"

#include <QString>

namespace vtl::photoedit {

// ApplyEffect's pixel work on settings already within their ranges.
using EffectEngine = EffectOutcome (*)(QImage& picture, EffectTool tool, const EffectSettings& settings,
                                       double sizeZoom, const EffectProgress& progress);

// The file name of the module, looked for in the program's folder.
QString EffectEngineModuleName();

// The engine: the one handed over, else the module's, loaded on the first
// call (from any thread). Null when the module cannot be loaded, which is
// said once on standard error.
EffectEngine effectEngine();

// Hands over an engine linked into the program; null goes back to the module.
void UseEffectEngine(EffectEngine engine);

}  // namespace vtl::photoedit
