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

QImage RenderStyleSample(int style, qreal pixelRatio) {
  cWordArt art;
  art.SetFont(WAFont{QStringLiteral("Times New Roman"), 12, false, false});
  art.SetLineSpacing(6);
  art.SetCharacterSpacing(1);
  art.SetCaption(QStringLiteral("vantorel"));
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0, 100);
  const auto box = BuildStyleBox(art, style);
  if (!box || art.Rebuild() != 0) return {};
  QImage image(*box * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (art.Render(&painter) != 0) return {};
  return image;
}

QFuture<QList<QImage>> StyleSamples(qreal pixelRatio) {
  // Rendered once per ratio; the windows of the run share them.
  static QHash<int, QFuture<QList<QImage>>> rendered;
  const int key = qRound(pixelRatio * 100);
  auto found = rendered.constFind(key);
  if (found != rendered.constEnd()) return *found;
  QFuture<QList<QImage>> future = QtConcurrent::run(&canvas::pixelPool(), [pixelRatio] {
    QList<QImage> samples;
    for (int style = 0; style < kStyleCount; ++style) samples.append(RenderStyleSample(style, pixelRatio));
    return samples;
  });
  rendered.insert(key, future);
  return future;
}

}  // namespace vtl::wordart::ui
