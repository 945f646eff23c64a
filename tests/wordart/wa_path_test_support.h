#pragma once
// Shared helpers of the path-engine tests.
#include "wordart/wa_path.h"

#include <QGuiApplication>
#include <QPointF>

#include <gtest/gtest.h>

namespace vtl::wordart::path_test {

// Glyph outlines need the font database, which needs a QGuiApplication.
inline void EnsureGuiApplication() {
  if (qGuiApp) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_wordart";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the test program
}

inline ::testing::AssertionResult Near(const QPointF& actual, const QPointF& expected,
                                       double tolerance = 1e-4) {
  if (std::abs(actual.x() - expected.x()) <= tolerance &&
      std::abs(actual.y() - expected.y()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not ("
                                       << expected.x() << ", " << expected.y() << ") within "
                                       << tolerance;
}

}  // namespace vtl::wordart::path_test
