#pragma once
// What `vtl inspect` shows of a layered image.
#include "canvas/layered_image.h"

#include <QJsonObject>

namespace vtl::canvas {

// {"width", "height", "background": "r,g,b",
//  "layers": [{"index", "name", "left", "top", "width", "height", "visible",
//              "transparency", "picture": {"format": "none"|"jpeg"|"png",
//                                          "width", "height"}}],
//  "objects": [{"index", "name", "properties": [{"key", "value"}]}]}
// "format" is the encoding the stream gives the picture; properties keep
// their order, so they are a list rather than an object.
QJsonObject describeLayeredImage(const LayeredImage& image);

}  // namespace vtl::canvas
