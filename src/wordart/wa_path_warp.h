#pragma once
// The point mappings of WarpPath_PTR, solved from four point pairs.
#include <QPointF>

#include <array>
#include <optional>
#include <vector>

namespace vtl::wordart {

// Solves the n x n system a * x = b by Gaussian elimination with partial
// pivoting (a is row-major). None when the system is singular.
std::optional<std::vector<double>> SolveLinearSystem(std::vector<double> a, std::vector<double> b,
                                                     int n);

// Corners in the order top-left, top-right, bottom-left, bottom-right.
using WAQuad = std::array<QPointF, 4>;

// The quad of 4 points given in a point order: 1 is TL, TR, BL, BR; any
// other value TL, TR, BR, BL.
WAQuad QuadInOrder(const QPointF* points, int pointOrder);

class WAWarpMapping {
 public:
  // warpStyle 1: perspective x' = (a0 + a1 x + a2 y) / (a6 x + a7 y + 1),
  // y' = (a3 + a4 x + a5 y) / (a6 x + a7 y + 1); otherwise bilinear
  // x' = c0 + c1 x y + c2 x + c3 y, y' = d0 + d1 x y + d2 x + d3 y.
  // None when the system for the pairs is singular.
  static std::optional<WAWarpMapping> Solve(const WAQuad& source, const WAQuad& destination,
                                            int warpStyle);
  // None where the perspective mapping has no finite image.
  std::optional<QPointF> map(const QPointF& point) const;

 private:
  bool m_perspective = false;
  std::array<double, 8> m_c{};
};

}  // namespace vtl::wordart
