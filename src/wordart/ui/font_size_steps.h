#pragma once
// The text-size slider moves through the sizes a type list offers, not one
// point a pixel: small sizes close together, large ones far apart. The
// number box beside it takes any size in between.
#include <QList>

namespace vtl::wordart::ui {

inline const QList<int>& FontSizeSteps() {
  static const QList<int> steps = {8,  9,  10, 11, 12, 14, 16, 18, 20, 22,  24,  26,  28,  32, 36,
                                   40, 44, 48, 54, 60, 66, 72, 80, 88, 96, 108, 120, 144, 168, 200};
  return steps;
}

// The slider position of `size`: the largest step not above it (the first
// for a size below every step).
inline int FontSizeStepOf(int size) {
  const QList<int>& steps = FontSizeSteps();
  int position = 0;
  for (int i = 0; i < steps.size() && steps[i] <= size; ++i) position = i;
  return position;
}

}  // namespace vtl::wordart::ui
