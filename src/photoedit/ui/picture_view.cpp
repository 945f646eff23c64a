/*
 * Draws a caption strip across the top and a light grey framed area below it, where the held
 * picture is scaled down to fit with its aspect kept and centred. setPicture keeps the image,
 * converts it once to a pixmap and asks for a repaint, so each paint only scales the cached
 * pixmap.
 */
#include "photoedit/ui/picture_view.h"

#include <QPainter>

namespace vtl::photoedit::ui {

PictureView::PictureView(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(240, 180);
}

QSize PictureView::sizeHint() const { return QSize(440, 350); }

void PictureView::setPicture(const QImage& picture) {
  m_picture = picture;
  m_pixmap = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // The caption strip is the font height plus 6 pixels of padding; the picture area takes the rest
  // of the height.
  const int captionHeight = metrics.height() + 6;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(0, 0, width(), captionHeight), Qt::AlignCenter, m_caption);
  const QRect area(0, captionHeight, width(), height() - captionHeight);
  painter.fillRect(area, QColor(232, 232, 232));
  painter.setPen(QColor(190, 190, 190));
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  if (m_pixmap.isNull()) return;
  // Fits inside the area less 4 pixels per side: a 1000x500 pixmap in a 440x320 area (432x312
  // usable) becomes 432x216.
  const QSize fitted = m_pixmap.size().scaled(area.size() - QSize(8, 8), Qt::KeepAspectRatio);
  // Never drawn larger than its device pixels: a small photo stays sharp.
  const qreal ratio = devicePixelRatioF();
  // Only the width is compared: at ratio 2, a 300-pixel-wide pixmap fitted to 432 would need 864
  // device pixels, so it is shown 150 logical pixels wide instead.
  const QSize shown = (fitted.width() * ratio > m_pixmap.width())
                          ? (QSizeF(m_pixmap.size()) / ratio).toSize()
                          : fitted;
  const QRect target(area.left() + (area.width() - shown.width()) / 2,
                     area.top() + (area.height() - shown.height()) / 2, shown.width(),
                     shown.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, m_pixmap);
}

}  // namespace vtl::photoedit::ui
