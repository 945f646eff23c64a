#pragma once
// Shared by the renderer tests: an offscreen QGuiApplication (fonts need
// one) and small picture helpers.
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace vtl::wordart::testing {

inline void ensureGuiApplication() {
  if (qGuiApp) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_wordart";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the test program
}

inline QImage transparentCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace vtl::wordart::testing
