#pragma once
// The eight word-art styles as the style box shows them: their names, and
// their samples (the user's own text, in the item's family at size 12)
// rendered on the pixel pool.
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

namespace vtl::wordart::ui {

inline constexpr int kStyleCount = 8;
// Characters of the user's text a sample shows.
inline constexpr int kSampleCharacters = 6;

// The name of style 0..7 ("无样式", "波浪形", ...); empty for another number.
QString StyleName(int style);

// What the samples show for the text `text`: its first line that is not
// blank, trimmed and cut to kSampleCharacters characters; "文字" when there
// is none.
QString SampleCaption(const QString& text);

// One sample of `caption` in `family`, drawn black on transparent at
// `pixelRatio` device pixels per pixel; a null image when the style cannot
// be laid out.
QImage RenderStyleSample(int style, const QString& caption, const QString& family,
                         qreal pixelRatio);

// The eight samples, rendered off the user-interface thread; the same
// future for a call with the same caption, family and ratio as one of the
// last calls.
QFuture<QList<QImage>> StyleSamples(const QString& caption, const QString& family,
                                    qreal pixelRatio);

}  // namespace vtl::wordart::ui
