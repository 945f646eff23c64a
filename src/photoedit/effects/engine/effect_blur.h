#pragma once
// A Gaussian blur of one band that reads the rows it needs around the band.
// Wide blurs are made on a reduced copy and enlarged again: the result differs
// from the exact blur by far less than a level, at a fraction of the cost.
#include <opencv2/core.hpp>

namespace vtl::photoedit::detail {

// The blur of rows first..end of `source` (any type OpenCV blurs), `sigma`
// in pixels; returns a matrix of end - first rows.
cv::Mat BlurBand(const cv::Mat& source, int first, int end, double sigma);
// Rows a blur of `sigma` reads above and below a band.
int BlurHalo(double sigma);
// Of those, the rows read at full cost (a wide blur reads its halo only to
// reduce it): what EffectBands::run takes as its halo.
int BlurCostlyHalo(double sigma);

}  // namespace vtl::photoedit::detail
