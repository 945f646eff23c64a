/*
 * Fits a point mapping to four corner pairs and applies it to every point of a path.
 * WAWarpMapping::Solve builds a linear system from the pairs, perspective as one 8 x 8 system or
 * bilinear as two 4 x 4 systems sharing one matrix, and solves it with SolveLinearSystem; map then
 * evaluates the stored coefficients. WarpPath_PTR puts both quads into the same corner order,
 * solves, maps all points into a new list and replaces the path only when every point has a finite
 * image.
 */
#include "wordart/wa_path_warp.h"

#include "wordart/wa_path.h"

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

std::optional<std::vector<double>> SolveLinearSystem(std::vector<double> a, std::vector<double> b,
                                                     int n) {
  // The matrix must hold n * n entries and the right side n; both are taken by value because
  // elimination overwrites them.
  if (n <= 0 || a.size() != size_t(n) * n || b.size() != size_t(n)) return std::nullopt;
  double largest = 0;
  for (double value : a) {
    if (!std::isfinite(value)) return std::nullopt;
    largest = std::max(largest, std::abs(value));
  }
  // A pivot this small against the largest entry means the rows are
  // dependent; solving on would only amplify rounding.
  const double tolerance = std::max(largest, 1.0) * 1e-12;
  // Forward elimination to an upper triangular matrix, one column at a time.
  for (int col = 0; col < n; ++col) {
    // The row with the largest magnitude in this column is swapped up, which keeps every
    // elimination factor at most 1 in magnitude.
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::abs(a[row * n + col]) > std::abs(a[pivot * n + col])) pivot = row;
    }
    // The tolerance is relative: with a largest entry of 1e6 it is 1e-6, and with all entries
    // below 1 it is 1e-12.
    if (std::abs(a[pivot * n + col]) <= tolerance) return std::nullopt;
    if (pivot != col) {
      for (int k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
      std::swap(b[col], b[pivot]);
    }
    for (int row = col + 1; row < n; ++row) {
      const double factor = a[row * n + col] / a[col * n + col];
      if (factor == 0) continue;
      for (int k = col; k < n; ++k) a[row * n + k] -= factor * a[col * n + k];
      b[row] -= factor * b[col];
    }
  }
  std::vector<double> x(n);
  // Back substitution from the last row up; an infinite or NaN right side or an overflow shows up
  // here and gives none.
  for (int row = n - 1; row >= 0; --row) {
    double sum = b[row];
    for (int k = row + 1; k < n; ++k) sum -= a[row * n + k] * x[k];
    x[row] = sum / a[row * n + row];
    if (!std::isfinite(x[row])) return std::nullopt;
  }
  return x;
}

WAQuad QuadInOrder(const QPointF* points, int pointOrder) {
  // Order 1 is already TL, TR, BL, BR; any other order lists TL, TR, BR, BL, so the last two are
  // swapped.
  if (pointOrder == 1) return {points[0], points[1], points[2], points[3]};
  return {points[0], points[1], points[3], points[2]};
}

std::optional<WAWarpMapping> WAWarpMapping::Solve(const WAQuad& source, const WAQuad& destination,
                                                  int warpStyle) {
  WAWarpMapping mapping;
  mapping.m_perspective = warpStyle == 1;
  if (mapping.m_perspective) {
    // Unknowns a0 to a7 in that order; each pair gives two rows, one for u and one for v, linear
    // after multiplying through by the denominator.
    std::vector<double> a(64, 0.0), b(8, 0.0);
    for (int i = 0; i < 4; ++i) {
      const double x = source[i].x(), y = source[i].y();
      const double u = destination[i].x(), v = destination[i].y();
      // a0 + a1 x + a2 y - a6 x u - a7 y u = u
      double* rowU = &a[(2 * i) * 8];
      rowU[0] = 1, rowU[1] = x, rowU[2] = y, rowU[6] = -x * u, rowU[7] = -y * u;
      b[2 * i] = u;
      // a3 + a4 x + a5 y - a6 x v - a7 y v = v
      double* rowV = &a[(2 * i + 1) * 8];
      rowV[3] = 1, rowV[4] = x, rowV[5] = y, rowV[6] = -x * v, rowV[7] = -y * v;
      b[2 * i + 1] = v;
    }
    const auto solution = SolveLinearSystem(std::move(a), std::move(b), 8);
    if (!solution) return std::nullopt;
    // m_c holds a0 to a7, matching the indices map reads.
    std::copy(solution->begin(), solution->end(), mapping.m_c.begin());
    return mapping;
  }
  std::vector<double> a(16);
  std::vector<double> bx(4), by(4);
  for (int i = 0; i < 4; ++i) {
    const double x = source[i].x(), y = source[i].y();
    // Unknown order is constant, xy, x, y, which is the order map evaluates for both coordinates.
    a[i * 4 + 0] = 1, a[i * 4 + 1] = x * y, a[i * 4 + 2] = x, a[i * 4 + 3] = y;
    bx[i] = destination[i].x();
    by[i] = destination[i].y();
  }
  // The matrix is copied for the x system and moved into the y one; only the right sides differ.
  const auto cx = SolveLinearSystem(a, std::move(bx), 4);
  const auto cy = SolveLinearSystem(std::move(a), std::move(by), 4);
  if (!cx || !cy) return std::nullopt;
  std::copy(cx->begin(), cx->end(), mapping.m_c.begin());
  std::copy(cy->begin(), cy->end(), mapping.m_c.begin() + 4);
  return mapping;
}

std::optional<QPointF> WAWarpMapping::map(const QPointF& point) const {
  const double x = point.x(), y = point.y();
  const auto& c = m_c;
  QPointF mapped;
  if (m_perspective) {
    const double w = c[6] * x + c[7] * y + 1;
    // A zero denominator means the point lies on the vanishing line and has no image.
    if (w == 0) return std::nullopt;
    mapped = QPointF((c[0] + c[1] * x + c[2] * y) / w, (c[3] + c[4] * x + c[5] * y) / w);
  } else {
    mapped = QPointF(c[0] + c[1] * x * y + c[2] * x + c[3] * y,
                     c[4] + c[5] * x * y + c[6] * x + c[7] * y);
  }
  // Catches overflow and NaN from either mapping.
  if (!std::isfinite(mapped.x()) || !std::isfinite(mapped.y())) return std::nullopt;
  return mapped;
}

bool clsWApath::WarpPath_PTR(const QPointF* source, const QPointF* destination, int warpStyle,
                             int pointOrder) {
  // A missing quad or an empty path fails before any solving.
  if (!source || !destination || m_data.empty()) return false;
  const auto mapping = WAWarpMapping::Solve(QuadInOrder(source, pointOrder),
                                            QuadInOrder(destination, pointOrder), warpStyle);
  if (!mapping) return false;
  // Points go into a separate list, so a failure part way leaves m_data unchanged.
  std::vector<QPointF> mapped;
  mapped.reserve(m_data.points.size());
  for (const QPointF& point : m_data.points) {
    const auto image = mapping->map(point);
    if (!image) return false;  // a point on the vanishing line: keep the path whole
    mapped.push_back(*image);
  }
  m_data.points = std::move(mapped);
  // Every successful warp sets the fill mode to winding.
  m_data.fillMode = WAFillMode::Winding;
  changed();
  return true;
}

}  // namespace vtl::wordart
