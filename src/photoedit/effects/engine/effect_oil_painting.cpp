// Oil painting: each pixel takes the mean colour of the calmest of the four
// squares of the brush size that meet at it (the square whose brightness
// varies least). Flat areas become even strokes of paint while edges stay
// sharp, as with a loaded brush. The square means come from box filters, so
// the cost does not grow with the brush size.
#include "photoedit/effects/engine/effect_job.h"

#include <opencv2/imgproc.hpp>


namespace vtl::photoedit::detail {

bool OilPainting(EffectJob& job) {
  const int r = job.size(kSliderOilPainting);
  return job.bands.run(
      [&](int first, int end) {
        const HaloRows band = WithHalo(job.source, first, end, r);
        // mean[y][x] is the mean over the square whose top-left corner is (x, y):
        // of blue, green, red (and alpha), of the luminance and of its square.
        const cv::Size square(r + 1, r + 1);
        const cv::Point corner(0, 0);
        cv::Mat luma, colourMean, lumaMean, squareMean;
        cv::cvtColor(band.rows, luma, cv::COLOR_BGRA2GRAY);
        cv::boxFilter(band.rows, colourMean, CV_32F, square, corner, true, cv::BORDER_REPLICATE);
        cv::boxFilter(luma, lumaMean, CV_32F, square, corner, true, cv::BORDER_REPLICATE);
        cv::sqrBoxFilter(luma, squareMean, CV_32F, square, corner, true, cv::BORDER_REPLICATE);
        const int width = job.width();
        const int rows = band.rows.rows;
        for (int y = first; y < end; ++y) {
          const int by = y - first + band.top;  // row inside the band matrices
          const int top = std::max(0, by - r);
          const int bottom = std::min(rows - 1, by);
          const float* lumaRow[2] = {lumaMean.ptr<float>(top), lumaMean.ptr<float>(bottom)};
          const float* squareRow[2] = {squareMean.ptr<float>(top), squareMean.ptr<float>(bottom)};
          const float* colourRow[2] = {colourMean.ptr<float>(top), colourMean.ptr<float>(bottom)};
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
            const float* mean = colourRow[bestRow] + 4 * columns[bestColumn];
            for (int c = 0; c < 3; ++c) t[c] = Clamp8(mean[c]);
            t[3] = s[3];
          }
        }
      },
      r);
}

}  // namespace vtl::photoedit::detail
