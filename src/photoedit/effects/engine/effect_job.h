#pragma once
// What every tool gets: the untouched source picture, the target it writes
// band by band, its settings and the bands to run on. The target becomes the
// picture only when every band is done, so a stopped run changes nothing.
#include "photoedit/effects/engine/effect_bands.h"
#include "photoedit/effects/effect_tools.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>

namespace vtl::photoedit::detail {

struct EffectJob {
  cv::Mat source;  // the picture, 4 channels (blue, green, red, alpha); read only
  cv::Mat target;  // same size, written band by band
  const EffectSettings& settings;  // sliders within their ranges
  double zoom;                     // > 0
  EffectBands& bands;

  int width() const { return source.cols; }
  int height() const { return source.rows; }

  int slider(int index) const { return settings.slider[index]; }
  // A slider's value as a fraction of its maximum (strengths: 0 to 1).
  double fraction(int index) const;
  // A size slider's value in pixels of this picture.
  int size(int index) const;
  // A radius the tool uses at a view scale of 1, in pixels of this picture.
  double pixels(double atViewScale) const;
};

// The picture as a 4-channel matrix without a copy: blue, green, red, alpha.
// Take it once on the calling thread (QImage::bits() may detach).
cv::Mat MatOf(QImage& picture);

// Rows first..end of `source` with up to `halo` rows above and below.
struct HaloRows {
  cv::Mat rows;  // the rows read (a view into the source)
  int top;       // where the band's own rows start inside `rows`
};
HaloRows WithHalo(const cv::Mat& source, int first, int end, int halo);

inline std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
inline std::uint8_t Clamp8(float v) {
  return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}
// Luminance as the picture's eye sees it (Rec. 601 weights), 0 to 255.
inline int Luma(int r, int g, int b) { return (77 * r + 150 * g + 29 * b + 128) >> 8; }

// Runs a pixel-by-pixel function over every band: f(const uint8_t* source,
// uint8_t* target, int width, int row) once per row, 4 bytes a pixel (blue,
// green, red, alpha).
template <typename RowFunction>
bool ForEachRow(EffectJob& job, RowFunction f, int from = 0, int to = 100) {
  return job.bands.run(
      [&](int first, int end) {
        for (int y = first; y < end; ++y) {
          f(job.source.ptr<std::uint8_t>(y), job.target.ptr<std::uint8_t>(y), job.width(), y);
        }
      },
      0, from, to);
}

// The tools, one file each (effect_<tool>.cpp). Each writes every pixel of
// the target; false when stopped.
bool BlackWhite(EffectJob& job);
bool OldPhoto(EffectJob& job);
bool FilmGrain(EffectJob& job);
bool StudioStyle(EffectJob& job);
bool SlideFilm(EffectJob& job);
bool OilPainting(EffectJob& job);
bool ColourOverlay(EffectJob& job);
bool Sketch(EffectJob& job);
bool Impressionist(EffectJob& job);
bool Beautify(EffectJob& job);
bool BasicAdjustment(EffectJob& job);
bool SoftFocus(EffectJob& job);

// ApplyEffect's pixel work, with settings already within their ranges and a
// zoom that is a positive number: the effect engine (see effect_engine.h).
EffectOutcome RunEffect(QImage& picture, EffectTool tool, const EffectSettings& settings,
                        double sizeZoom, const EffectProgress& progress);

}  // namespace vtl::photoedit::detail
