/*
 * Gives the path-engine tests one point comparison, Near. It passes when both coordinates of the
 * actual point lie within the tolerance of the expected ones, and otherwise fails with both points
 * and the tolerance in its message.
 */
#pragma once
// Shared helpers of the path-engine tests.
#include "wordart/wa_path.h"

#include "support/gui_application.h"

#include <QGuiApplication>
#include <QPointF>

#include <gtest/gtest.h>

namespace vtl::wordart::path_test {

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
