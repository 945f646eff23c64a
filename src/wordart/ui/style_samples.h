#pragma once
// The eight word-art styles as the style box shows them: their names, and
// their samples ("vantorel" in Times New Roman 12) rendered on the pixel
// pool, once per run.
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

namespace vtl::wordart::ui {

inline constexpr int kStyleCount = 8;

// The name of style 0..7 ("无样式", "波浪形", ...); empty for another number.
QString StyleName(int style);

// One sample, drawn black on transparent at `pixelRatio` device pixels per
// pixel; a null image when the style cannot be laid out.
QImage RenderStyleSample(int style, qreal pixelRatio);

// The eight samples at `pixelRatio`, rendered off the user-interface thread;
// the same future for every call with the same ratio.
QFuture<QList<QImage>> StyleSamples(qreal pixelRatio);

}  // namespace vtl::wordart::ui
