#include "photoedit/effects/effect_tools.h"

#include "photoedit/effects/effect_job.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vtl::photoedit {
namespace {

// minimum, maximum, initial of "Slider" 0 to 14.
constexpr SliderRange kSliderRanges[kEffectSliderCount] = {
    {-100, 100, 0},  // 0 brightness
    {-100, 100, 0},  // 1 contrast
    {-100, 100, 0},  // 2 saturation
    {-100, 100, 0},  // 3 white balance: below 0 cooler, above warmer
    {0, 100, 60},    // 4 beautify strength
    {1, 20, 4},      // 5 oil painting brush size, pixels
    {0, 100, 100},   // 6 black and white strength
    {0, 100, 80},    // 7 old photo strength
    {1, 10, 2},      // 8 film grain size, pixels
    {0, 100, 40},    // 9 studio style strength
    {0, 100, 70},    // 10 slide film strength
    {0, 100, 35},    // 11 colour overlay strength
    {0, 100, 100},   // 12 sketch strength
    {2, 30, 6},      // 13 impressionist brush size, pixels
    {1, 40, 8},      // 14 soft focus blur size, pixels
};

// The largest size a size slider may stand for at a small zoom: beyond it the
// look no longer changes, only the cost grows.
constexpr int kMaxEffectSize = 400;

bool validSlider(int slider) { return slider >= 0 && slider < kEffectSliderCount; }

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

SliderRange EffectSliderRange(int slider) {
  return validSlider(slider) ? kSliderRanges[slider] : SliderRange{0, 0, 0};
}

QString EffectSliderCaption(int slider) {
  switch (slider) {
    case kSliderBrightness: return QStringLiteral("亮度");
    case kSliderContrast: return QStringLiteral("对比度");
    case kSliderSaturation: return QStringLiteral("饱和度");
    case kSliderWhiteBalance: return QStringLiteral("白平衡");
    case kSliderImpressionist:
    case kSliderSoftFocus: return QStringLiteral("大小");
    default: return validSlider(slider) ? QStringLiteral("程度") : QString();
  }
}

bool EffectSliderIsSize(int slider) {
  return slider == kSliderOilPainting || slider == kSliderFilmGrain ||
         slider == kSliderImpressionist || slider == kSliderSoftFocus;
}

QString EffectSliderValueText(int slider, int value) {
  const int maximum = EffectSliderRange(slider).maximum;
  const int percent = maximum == 0 ? 0 : platform::roundHalfEven(100.0 * value / maximum);
  return QString::number(percent) + QLatin1Char('%');
}

SliderRange EffectSkinRange() { return {0, 100, 0}; }

QString EffectToolCaption(EffectTool tool) {
  static const char* const captions[kEffectToolCount] = {
      "黑白效果", "旧照片", "胶片颗粒", "影楼风格", "反转片", "油画",
      "色彩叠加", "素描",   "印象画",   "美容",     "基本调整", "柔光镜"};
  const int index = static_cast<int>(tool);
  if (index < 0 || index >= kEffectToolCount) return {};
  return QString::fromUtf8(captions[index]);
}

QStringList EffectToneCaptions() {
  return {QStringLiteral("复古"), QStringLiteral("暖黄"), QStringLiteral("冷蓝"),
          QStringLiteral("冷绿")};
}

EffectControls EffectToolControls(EffectTool tool) {
  EffectControls c;
  switch (tool) {
    case EffectTool::BlackWhite: c.sliders = {kSliderBlackWhite}; break;
    case EffectTool::OldPhoto: c.sliders = {kSliderOldPhoto}; break;
    case EffectTool::FilmGrain: c.sliders = {kSliderFilmGrain}; break;
    case EffectTool::StudioStyle:
      c.sliders = {kSliderStudioStyle};
      c.tone = true;
      break;
    case EffectTool::SlideFilm: c.sliders = {kSliderSlideFilm}; break;
    case EffectTool::OilPainting: c.sliders = {kSliderOilPainting}; break;
    case EffectTool::ColourOverlay:
      c.sliders = {kSliderColourOverlay};
      c.colour = true;
      break;
    case EffectTool::Sketch: c.sliders = {kSliderSketch}; break;
    case EffectTool::Impressionist: c.sliders = {kSliderImpressionist}; break;
    case EffectTool::Beautify: c.sliders = {kSliderBeautify}; break;
    case EffectTool::BasicAdjustment:
      c.sliders = {kSliderBrightness, kSliderContrast, kSliderSaturation, kSliderWhiteBalance};
      c.adjustments = true;
      break;
    case EffectTool::SoftFocus: c.sliders = {kSliderSoftFocus}; break;
  }
  return c;
}

EffectSettings DefaultEffectSettings() {
  EffectSettings s;
  for (int i = 0; i < kEffectSliderCount; ++i) s.slider[i] = kSliderRanges[i].initial;
  s.colour = qRgb(255, 150, 50);
  return s;
}

int EffectSizeAtZoom(int value, double sizeZoom) {
  if (!(sizeZoom > 0) || !std::isfinite(sizeZoom)) sizeZoom = 1;
  const double size = value / sizeZoom;
  if (!(size < kMaxEffectSize)) return kMaxEffectSize;
  return std::max(1, platform::roundHalfEven(size));
}

namespace detail {

double EffectJob::fraction(int index) const {
  const int maximum = kSliderRanges[index].maximum;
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

void KeepAlpha(const cv::Mat& source, cv::Mat& target) {
  for (int y = 0; y < source.rows; ++y) {
    const std::uint8_t* s = source.ptr<std::uint8_t>(y);
    std::uint8_t* t = target.ptr<std::uint8_t>(y);
    for (int x = 0; x < source.cols; ++x) t[4 * x + 3] = s[4 * x + 3];
  }
}

}  // namespace detail

EffectOutcome ApplyEffect(QImage& picture, EffectTool tool, const EffectSettings& settings,
                          double sizeZoom, const EffectProgress& progress) {
  if (picture.isNull()) return EffectOutcome::Done;
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage source = picture.format() == format ? picture : picture.convertToFormat(format);
  QImage target(source.size(), format);
  if (target.isNull()) return EffectOutcome::Stopped;  // no memory for the result: left as it was
  AskForLargePages(target);

  EffectSettings clamped = settings;
  for (int i = 0; i < kEffectSliderCount; ++i) {
    clamped.slider[i] = std::clamp(settings.slider[i], kSliderRanges[i].minimum, kSliderRanges[i].maximum);
  }
  clamped.tone = std::clamp(settings.tone, 0, kStudioToneCount - 1);
  clamped.skin = std::clamp(settings.skin, EffectSkinRange().minimum, EffectSkinRange().maximum);
  if (!(sizeZoom > 0) || !std::isfinite(sizeZoom)) sizeZoom = 1;

  detail::EffectBands bands(source.width(), source.height(), progress);
  // The source is only read: constBits() keeps it shared with the caller's picture.
  const cv::Mat sourceMat(source.height(), source.width(), CV_8UC4,
                          const_cast<uchar*>(source.constBits()),
                          static_cast<size_t>(source.bytesPerLine()));
  detail::EffectJob job{sourceMat, detail::MatOf(target), clamped, sizeZoom, bands};
  bool done = false;
  switch (tool) {
    case EffectTool::BlackWhite: done = detail::BlackWhite(job); break;
    case EffectTool::OldPhoto: done = detail::OldPhoto(job); break;
    case EffectTool::FilmGrain: done = detail::FilmGrain(job); break;
    case EffectTool::StudioStyle: done = detail::StudioStyle(job); break;
    case EffectTool::SlideFilm: done = detail::SlideFilm(job); break;
    case EffectTool::OilPainting: done = detail::OilPainting(job); break;
    case EffectTool::ColourOverlay: done = detail::ColourOverlay(job); break;
    case EffectTool::Sketch: done = detail::Sketch(job); break;
    case EffectTool::Impressionist: done = detail::Impressionist(job); break;
    case EffectTool::Beautify: done = detail::Beautify(job); break;
    case EffectTool::BasicAdjustment: done = detail::BasicAdjustment(job); break;
    case EffectTool::SoftFocus: done = detail::SoftFocus(job); break;
    default: return EffectOutcome::Done;  // not a tool: nothing to do
  }
  if (!done) return EffectOutcome::Stopped;
  picture = target;
  return EffectOutcome::Done;
}

}  // namespace vtl::photoedit
