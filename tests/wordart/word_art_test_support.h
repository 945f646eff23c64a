#pragma once
// Shared by the renderer tests: an offscreen QGuiApplication (fonts need
// one) and small picture helpers.
#include "support/gui_application.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace vtl::wordart::testing {

inline QImage transparentCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace vtl::wordart::testing
