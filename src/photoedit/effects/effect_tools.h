#pragma once
// The twelve effect tools of the photo editing window: their sliders, captions
// and settings, and ApplyEffect, which runs one tool on a picture. No widgets:
// the window shows what these describe and calls ApplyEffect off the
// user-interface thread.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include <array>
#include <functional>
#include <vector>

namespace vtl::photoedit {

// In the order of the window's sample strip ("ToolButton" 0 to 11).
enum class EffectTool {
  BlackWhite = 0,
  OldPhoto,
  FilmGrain,
  StudioStyle,
  SlideFilm,
  OilPainting,
  ColourOverlay,
  Sketch,
  Impressionist,
  Beautify,
  BasicAdjustment,
  SoftFocus
};
inline constexpr int kEffectToolCount = 12;
inline constexpr int kEffectSliderCount = 15;

// The window's sliders ("Slider" 0 to 14) by what they set.
enum EffectSlider : int {
  kSliderBrightness = 0,
  kSliderContrast = 1,
  kSliderSaturation = 2,
  kSliderWhiteBalance = 3,
  kSliderBeautify = 4,
  kSliderOilPainting = 5,
  kSliderBlackWhite = 6,
  kSliderOldPhoto = 7,
  kSliderFilmGrain = 8,
  kSliderStudioStyle = 9,
  kSliderSlideFilm = 10,
  kSliderColourOverlay = 11,
  kSliderSketch = 12,
  kSliderImpressionist = 13,
  kSliderSoftFocus = 14
};

struct SliderRange {
  int minimum, maximum, initial;
};

// Range of slider 0..14; an index outside gives {0, 0, 0}.
SliderRange EffectSliderRange(int slider);
// The caption shown beside slider 0..14 ("亮度", "程度", ...).
QString EffectSliderCaption(int slider);
// True for the sliders whose value is a size in pixels of the picture shown
// (oil painting, film grain, impressionist, soft focus): applied to a picture
// shown at a zoom, they take round(value / zoom).
bool EffectSliderIsSize(int slider);
// The value label ("LabelVal"): the value as a whole-number percentage of the
// slider's maximum, then "%" ("-50%", "100%").
QString EffectSliderValueText(int slider, int value);

// The skin-tone optimisation strength of the basic adjustment, 0 to 100.
SliderRange EffectSkinRange();

// "黑白效果", "旧照片", ... in tool order; empty for a value outside.
QString EffectToolCaption(EffectTool tool);

// The studio style's tones ("Combo1"): "复古", "暖黄", "冷蓝", "冷绿".
inline constexpr int kStudioToneCount = 4;
QStringList EffectToneCaptions();

// What the panel of a tool shows.
struct EffectControls {
  std::vector<int> sliders;   // slider indexes, in the order shown
  bool tone = false;          // the studio style's tone list, caption "色调"
  bool colour = false;        // the colour overlay's colour, caption "颜色"
  bool adjustments = false;   // skin strength and the mirror, flip and automatic colour boxes
};
EffectControls EffectToolControls(EffectTool tool);

struct EffectSettings {
  std::array<int, kEffectSliderCount> slider{};
  int tone = 0;              // studio style: 0 retro, 1 warm yellow, 2 cool blue, 3 cool green
  QRgb colour = 0;           // colour overlay
  int skin = 0;              // basic adjustment: skin-tone optimisation strength, 0 to 100
  bool mirror = false, flip = false, autoColour = false;  // basic adjustment
};
// Every slider at its initial value, tone 0, a warm orange overlay colour,
// skin 0, no mirror, flip or automatic colour.
EffectSettings DefaultEffectSettings();

// The largest size a size slider may stand for at a small zoom: beyond it the
// look no longer changes, only the cost grows.
inline constexpr int kMaxEffectSize = 400;

// The size in pixels a size slider stands for on a picture shown at
// `sizeZoom` (1 in preview; the view's zoom, say 0.5, when applied to the full
// picture): round(value / sizeZoom), at least 1. A zoom that is not a
// positive number counts as 1.
int EffectSizeAtZoom(int value, double sizeZoom);

// Called between bands with the part done so far (0 to 100); returns false to
// stop now. Called only on the thread that called ApplyEffect.
using EffectProgress = std::function<bool(int percent)>;
enum class EffectOutcome { Done, Stopped };

// Runs `tool` with `settings` on `picture`, split in bands over the pixel
// pool. The picture comes back in Format_RGB32 (Format_ARGB32 when it has an
// alpha channel, which every tool keeps) and keeps its size. Slider values
// outside their range are taken to the nearest end. When `progress` asks to
// stop, the remaining bands are skipped and the picture is left exactly as it
// was before the call (Stopped). A null picture is Done at once.
// `sizeZoom`: see EffectSizeAtZoom; the fixed radii inside the tools follow it
// too, so that an effect applied on the full picture looks as its preview did.
// When the pixel work cannot be loaded (see effect_engine.h) the picture is
// left as it was (Stopped).
EffectOutcome ApplyEffect(QImage& picture, EffectTool tool, const EffectSettings& settings,
                          double sizeZoom = 1.0, const EffectProgress& progress = {});

}  // namespace vtl::photoedit
