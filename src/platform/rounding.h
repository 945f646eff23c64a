#pragma once
// Rounding to the nearest whole number with halves to the even neighbour, the
// rule every "rounded" position, size and count of the editor follows.
#include <cfenv>
#include <cmath>

namespace vtl::platform {

inline int roundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));  // the default mode rounds halves to even
}

}  // namespace vtl::platform
