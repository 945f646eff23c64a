#include "photoedit/effects/engine/effect_job.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vtl::photoedit::detail {
namespace {

// A new picture's memory is handed out a page at a time as it is first
// written; for a photo of many megapixels, taking it in 2 MiB pages instead of
// 4 KiB ones saves most of that cost.
void AskForLargePages(QImage& picture) {
#ifdef __linux__
  constexpr std::uintptr_t kLargePage = 2 << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(picture.bits());
  const auto end = begin + static_cast<std::uintptr_t>(picture.sizeInBytes());
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = end & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  Q_UNUSED(picture);
#endif
}

}  // namespace

double EffectJob::fraction(int index) const {
  const int maximum = EffectSliderRange(index).maximum;
  return maximum == 0 ? 0.0 : double(slider(index)) / maximum;
}

int EffectJob::size(int index) const { return EffectSizeAtZoom(slider(index), zoom); }

double EffectJob::pixels(double atViewScale) const {
  return std::min<double>(kMaxEffectSize, atViewScale / zoom);
}

cv::Mat MatOf(QImage& picture) {
  return cv::Mat(picture.height(), picture.width(), CV_8UC4, picture.bits(),
                 static_cast<size_t>(picture.bytesPerLine()));
}

HaloRows WithHalo(const cv::Mat& source, int first, int end, int halo) {
  const int top = std::max(0, first - halo);
  const int bottom = std::min(source.rows, end + halo);
  return {source.rowRange(top, bottom), first - top};
}

EffectOutcome RunEffect(QImage& picture, EffectTool tool, const EffectSettings& settings,
                        double sizeZoom, const EffectProgress& progress) {
  if (picture.isNull()) return EffectOutcome::Done;
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage source = picture.format() == format ? picture : picture.convertToFormat(format);
  QImage target(source.size(), format);
  if (target.isNull()) return EffectOutcome::Stopped;  // no memory for the result: left as it was
  AskForLargePages(target);

  EffectBands bands(source.width(), source.height(), progress);
  // The source is only read: constBits() keeps it shared with the caller's picture.
  const cv::Mat sourceMat(source.height(), source.width(), CV_8UC4,
                          const_cast<uchar*>(source.constBits()),
                          static_cast<size_t>(source.bytesPerLine()));
  EffectJob job{sourceMat, MatOf(target), settings, sizeZoom, bands};
  bool done = false;
  switch (tool) {
    case EffectTool::BlackWhite: done = BlackWhite(job); break;
    case EffectTool::OldPhoto: done = OldPhoto(job); break;
    case EffectTool::FilmGrain: done = FilmGrain(job); break;
    case EffectTool::StudioStyle: done = StudioStyle(job); break;
    case EffectTool::SlideFilm: done = SlideFilm(job); break;
    case EffectTool::OilPainting: done = OilPainting(job); break;
    case EffectTool::ColourOverlay: done = ColourOverlay(job); break;
    case EffectTool::Sketch: done = Sketch(job); break;
    case EffectTool::Impressionist: done = Impressionist(job); break;
    case EffectTool::Beautify: done = Beautify(job); break;
    case EffectTool::BasicAdjustment: done = BasicAdjustment(job); break;
    case EffectTool::SoftFocus: done = SoftFocus(job); break;
    default: return EffectOutcome::Done;  // not a tool: nothing to do
  }
  if (!done) return EffectOutcome::Stopped;
  picture = target;
  return EffectOutcome::Done;
}

}  // namespace vtl::photoedit::detail
