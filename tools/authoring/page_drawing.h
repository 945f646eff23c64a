#pragma once
// The pictures a template is made of: backgrounds (flat, gradient, paper,
// picture file), the border and shadow around a photo frame, sample texts,
// drawn shapes and decoration pictures. Sizes are in pixels of the picture
// asked for; `pxPerMm` converts the source's millimetres.
#include "authoring/template_source.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace vtl::authoring {

// An opaque picture of `size` covering the page. Null when a picture file
// cannot be read.
QImage DrawBackground(const Background& background, QSize size);

// A calm paper texture: grain and soft fibres around `base`; the same seed
// always gives the same sheet.
QImage DrawPaper(QColor base, int grain, int seed, QSize size);

// Border and shadow of a photo frame, drawn around the frame box. `extent`
// receives the picture's rectangle in the same pixels as the box; a null
// picture when the frame has neither.
QImage DrawPhotoSurround(const PhotoBlock& photo, double pxPerMm, QRect& extent);

// The placeholder of an empty frame: its colour with a faint sign of a photo.
QImage DrawPlaceholder(QColor colour, QSize size);

// The sample text, word-wrapped into `size` and centred in its height, with
// alpha. Needs a QGuiApplication (fonts).
QImage DrawSampleText(const TextBlock& text, double pxPerMm, QSize size);

// The rectangle a shape covers: its own, grown by half the stroke so that the
// stroke is whole.
RectMm ShapeExtent(const ShapeBlock& shape);
// The shape drawn into a picture of ShapeExtent, at `pxPerMm`.
QImage DrawShape(const ShapeBlock& shape, double pxPerMm);

// A picture file placed in its rectangle as `fit` says; `extent` receives
// the rectangle the picture covers. Null when the file cannot be read.
QImage DrawDecorationPicture(const PictureBlock& picture, double pxPerMm, QRect& extent);

// A rectangle in millimetres as whole pixels, edge by edge, so that things
// that meet in the source meet in the picture.
QRect ToPixels(const RectMm& rect, double pxPerMm);

// Blurs the picture's pixels in place with three box passes of `radius`.
void BoxBlur(QImage& picture, int radius);

}  // namespace vtl::authoring
