/*
 * Gives the eight styles their names and sample text and renders one style as word art at size 12
 * into a transparent image. All eight are rendered on the pixel pool behind a small cache of
 * futures keyed by ratio, family and caption. That cache is a static hash shared by every call.
 */
#include "wordart/ui/style_samples.h"

#include "canvas/pixel_pool.h"
#include "wordart/gdi_brush.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"

#include <QHash>
#include <QPainter>
#include <QtConcurrent>

namespace vtl::wordart::ui {

QString StyleName(int style) {
  static const char* const names[kStyleCount] = {"无样式", "波浪形", "波浪形", "山峰形",
                                                 "上弧形", "下弧形", "波峰形", "椭圆型"};
  if (style < 0 || style >= kStyleCount) return {};
  return QString::fromUtf8(names[style]);
}

QString SampleCaption(const QString& text) {
  // Lines split at LF; trimming also drops a CR left from CR LF, and blank lines are skipped.
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) continue;
    // Whole characters: a pair of surrogates is never cut.
    const QList<uint> characters = trimmed.toUcs4();
    if (characters.size() <= kSampleCharacters) return trimmed;
    const auto* first = reinterpret_cast<const char32_t*>(characters.constData());
    // The line is cut to six code points, then trimmed again: "  Hello world " gives "Hello " and
    // then "Hello".
    return QString::fromUcs4(first, kSampleCharacters).trimmed();
  }
  return QStringLiteral("文字");
}

QImage RenderStyleSample(int style, const QString& caption, const QString& family,
                         qreal pixelRatio) {
  cWordArt art;
  art.SetFont(WAFont{family, 12, false, false});
  art.SetLineSpacing(6);
  art.SetCharacterSpacing(1);
  art.SetCaption(caption);
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0, 100);
  const auto box = BuildStyleBox(art, style);
  // No box, or a non-zero Rebuild, gives a null image, as does a non-zero Render below.
  if (!box || art.Rebuild() != 0) return {};
  // Device pixels are the box times the ratio; the ratio set on the image lets the painter draw in
  // box units.
  QImage image(*box * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (art.Render(&painter) != 0) return {};
  return image;
}

QFuture<QList<QImage>> StyleSamples(const QString& caption, const QString& family,
                                    qreal pixelRatio) {
  // The windows of a run share what was rendered; a few texts are kept, so
  // typing does not grow the memory.
  static QHash<QString, QFuture<QList<QImage>>> rendered;
  // The ratio is rounded to hundredths, so 1.249 and 1.25 share the key 125.
  const QString key = QString::number(qRound(pixelRatio * 100)) + QLatin1Char('\n') + family +
                      QLatin1Char('\n') + caption;
  auto found = rendered.constFind(key);
  if (found != rendered.constEnd()) return *found;
  // At 16 entries the whole cache is dropped, not a single entry.
  if (rendered.size() >= 16) rendered.clear();
  auto render = [caption, family, pixelRatio] {
    QList<QImage> samples;
    for (int style = 0; style < kStyleCount; ++style) {
      samples.append(RenderStyleSample(style, caption, family, pixelRatio));
    }
    return samples;
  };
  QFuture<QList<QImage>> future = QtConcurrent::run(&canvas::pixelPool(), render);
  // The future is stored before it finishes, so a repeat call during rendering gets the same
  // future.
  rendered.insert(key, future);
  return future;
}

}  // namespace vtl::wordart::ui
