#pragma once
// The book mock-ups "0.abt", "1.abt" and "2.abt" of the install tree's
// "Data\Thumb" folder: one drawn book scene per size class (0 landscape,
// 1 square, 2 portrait). The program's cover code (editor/album_cover.h)
// loads the one of an album's class, scales the back and the front cover of
// the cover spread into the layers "FRONT" and "BACK", and flattens the stack.
//
// The scene is two closed copies of the book: one seen from behind, standing
// back and to the upper left ("BACK"), and one seen from the front before it
// ("FRONT"), each with its page block, spine, shading and a soft shadow.
// Layers, bottom to top:
//   0 background    the whole canvas, no picture: the reader's background
//                   colour shows (white, or black when it asks for black)
//   1 "BACKBOOK"    the rear book's shadow, page block and spine
//   2 "BACK"        where the back cover goes (a plain linen picture until then)
//   3 "BACKSHADE"   hinge, light and shade over the back cover
//   4 "FRONTBOOK"   the front book's shadow (also over the rear book), page block
//   5 "FRONT"       where the front cover goes
//   6 "FRONTSHADE"  hinge, light and shade over the front cover
// "FRONT" and "BACK" have the aspect of one page of the class, so a cover
// half is scaled without distortion.
#include "canvas/layered_image.h"

#include <QString>

#include <optional>

namespace vtl::authoring {

// Width / height of one page, and so of one cover, of a size class: pages
// are 301 x 221, 296 x 296 and 221 x 301 mm. 0 for any other class.
double CoverAspect(int sizeClass);

// "0.abt", "1.abt", "2.abt"; "" for any other class.
QString BookMockupFileName(int sizeClass);

// The mock-up of a size class; nullopt for a class other than 0, 1 or 2.
// Drawing only (no fonts), so no QGuiApplication is needed.
std::optional<canvas::LayeredImage> BuildBookMockup(int sizeClass);

// Writes BuildBookMockup(sizeClass) to `path` as a bare layered-image stream,
// the form the cover code reads, atomically; the folder is created when
// missing. False, with the reason in `error`, for an unknown class or when the
// file cannot be written.
bool WriteBookMockup(int sizeClass, const QString& path, QString* error = nullptr);

// Writes all three mock-ups into `folder` (created when missing) under
// BookMockupFileName. Stops at the first failure, with the reason in `error`.
bool WriteBookMockups(const QString& folder, QString* error = nullptr);

}  // namespace vtl::authoring
