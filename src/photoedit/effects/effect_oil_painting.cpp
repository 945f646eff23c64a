// Oil painting: each pixel takes the mean colour of the calmest of the four
// squares of the brush size that meet at it (the square whose brightness
// varies least). Flat areas become even strokes of paint while edges stay
// sharp, as with a loaded brush. The square means come from box filters, so
// the cost does not grow with the brush size.
#include "photoedit/effects/effect_job.h"

#include <opencv2/imgproc.hpp>

#include <array>
#include <vector>

namespace vtl::photoedit::detail {

bool OilPainting(EffectJob& job) {
  const int r = job.size(kSliderOilPainting);
  return job.bands.run(
      [&](int first, int end) {
        const HaloRows band = WithHalo(job.source, first, end, r);
        // Blue, green, red, luminance and its square as floats.
        cv::Mat pixels;
        band.rows.convertTo(pixels, CV_32FC4);
        std::vector<cv::Mat> planes;
        cv::split(pixels, planes);
        cv::Mat luma = planes[2] * 0.299f + planes[1] * 0.587f + planes[0] * 0.114f;
        cv::Mat lumaSquare = luma.mul(luma);
        // mean[y][x] is the mean over the square whose top-left corner is (x, y).
        const cv::Size square(r + 1, r + 1);
        const cv::Point corner(0, 0);
        std::array<cv::Mat, 5> mean;
        const cv::Mat* inputs[5] = {&planes[0], &planes[1], &planes[2], &luma, &lumaSquare};
        for (int i = 0; i < 5; ++i) {
          cv::boxFilter(*inputs[i], mean[i], CV_32F, square, corner, true, cv::BORDER_REPLICATE);
        }
        const int width = job.width();
        const int rows = band.rows.rows;
        for (int y = first; y < end; ++y) {
          const int by = y - first + band.top;  // row inside the band matrices
          const int top = std::max(0, by - r);
          const int bottom = std::min(rows - 1, by);
          const float* lumaRow[2] = {mean[3].ptr<float>(top), mean[3].ptr<float>(bottom)};
          const float* squareRow[2] = {mean[4].ptr<float>(top), mean[4].ptr<float>(bottom)};
          const std::uint8_t* s = job.source.ptr<std::uint8_t>(y);
          std::uint8_t* t = job.target.ptr<std::uint8_t>(y);
          for (int x = 0; x < width; ++x, s += 4, t += 4) {
            const int columns[2] = {std::max(0, x - r), x};
            int bestRow = 0, bestColumn = 0;
            float bestVariance = 1e30f;
            for (int qy = 0; qy < 2; ++qy) {
              for (int qx = 0; qx < 2; ++qx) {
                const float m = lumaRow[qy][columns[qx]];
                const float variance = squareRow[qy][columns[qx]] - m * m;
                if (variance < bestVariance) {
                  bestVariance = variance;
                  bestRow = qy;
                  bestColumn = qx;
                }
              }
            }
            const int my = bestRow == 0 ? top : bottom;
            const int mx = columns[bestColumn];
            for (int c = 0; c < 3; ++c) t[c] = Clamp8(mean[c].ptr<float>(my)[mx]);
            t[3] = s[3];
          }
        }
      },
      r);
}

}  // namespace vtl::photoedit::detail
