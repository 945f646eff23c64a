/*
 * Three painted widgets for the colour picker. HueFieldView and LightnessBarView turn left-button
 * presses, left drags and keys into picked signals in their own pixel coordinates, with the margin
 * removed. They never move their own pointer on a pick; they only paint the pointer the dialog
 * sets back on them. SwatchView just fills itself with the colour it is given. Both picking views
 * draw the style's focus frame just outside their picture while they have focus.
 */
#include "photoedit/ui/colour_pick_views.h"

#include "photoedit/colour_pick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace vtl::photoedit::ui {

namespace {

// The frame sits 3 pixels outside the picture, inside the 4-pixel margin both views keep.
void paintFocusFrame(QWidget* widget, QPainter& painter, const QRect& around) {
  if (!widget->hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(widget);
  option.rect = around.adjusted(-3, -3, 3, 3);
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
}

}  // namespace

HueFieldView::HueFieldView(QWidget* parent)
    : QWidget(parent), m_field(HueSaturationField()), m_pointer(40, kHueFieldHeight - 1) {
  setObjectName(QStringLiteral("picField"));
  // The widget is the field plus kMargin on every side.
  setFixedSize(kHueFieldWidth + 2 * kMargin, kHueFieldHeight + 2 * kMargin);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
}

void HueFieldView::setPointer(QPoint fieldPixel) {
  m_pointer = fieldPixel;
  update();
}

void HueFieldView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area(kMargin, kMargin, kHueFieldWidth, kHueFieldHeight);
  // Cells are solid: scaled up they stay cells.
  painter.drawImage(area, m_field);
  paintFocusFrame(this, painter, area);
  // A ring in black and white shows on every colour of the field.
  painter.setRenderHint(QPainter::Antialiasing);
  // Adding 0.5 centres the ring on the pixel rather than on its top-left corner.
  const QPointF centre = QPointF(widgetPoint(m_pointer)) + QPointF(0.5, 0.5);
  // Clipping to the field keeps the ring out of the margin when the pointer sits at an edge.
  painter.setClipRect(area);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 3));
  painter.drawEllipse(centre, 5, 5);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.drawEllipse(centre, 5, 5);
}

void HueFieldView::pickAt(QPoint widgetPos) {
  // Mouse positions are not clamped, so a drag past the edge reports pixels outside the field, for
  // example a negative x.
  emit picked(widgetPos - QPoint(kMargin, kMargin));
}

void HueFieldView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  pickAt(event->position().toPoint());
}

void HueFieldView::mouseMoveEvent(QMouseEvent* event) {
  // During a move, buttons() is the set of held buttons, so only a left drag picks.
  if (event->buttons() & Qt::LeftButton) pickAt(event->position().toPoint());
}

void HueFieldView::keyPressEvent(QKeyEvent* event) {
  // One column sideways, one cell (two rows) up or down.
  QPoint step;
  switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -2}; break;
    case Qt::Key_Down: step = {0, 2}; break;
    default: return QWidget::keyPressEvent(event);
  }
  // Shift makes a step ten columns or twenty rows.
  if (event->modifiers() & Qt::ShiftModifier) step *= 10;
  // Unlike mouse picks, key picks are clamped to the field: at x 3, Shift+Left gives -7, which is
  // clamped to 0.
  const QPoint next(std::clamp(m_pointer.x() + step.x(), 0, kHueFieldWidth - 1),
                    std::clamp(m_pointer.y() + step.y(), 0, kHueFieldHeight - 1));
  emit picked(next);
}

LightnessBarView::LightnessBarView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picBar"));
  // The width leaves room to the right of the bar for the pointer triangle.
  setFixedSize(kMargin + kBarWidth + kPointerWidth + kMargin, kBarHeight + 2 * kMargin);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void LightnessBarView::setBar(QImage bar) {
  m_bar = std::move(bar);
  update();
}

void LightnessBarView::setPointer(double fromTop) {
  // Clamped to 0..1 so the pointer never leaves the bar.
  m_pointer = std::clamp(fromTop, 0.0, 1.0);
  update();
}

int LightnessBarView::pointerY() const {
  // For example, 0.5 gives 128, and 1.0 gives 256, which is clamped to 255, the last band.
  return std::clamp(int(std::lround(m_pointer * kBarHeight)), 0, kBarHeight - 1);
}

void LightnessBarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area(kMargin, kMargin, kBarWidth, kBarHeight);
  // A null image, before the first setBar, leaves only the border drawn.
  if (!m_bar.isNull()) painter.drawImage(area, m_bar);
  painter.setPen(palette().color(QPalette::Mid));
  // Shrinking by one keeps the 1-pixel outline inside the bar area.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  paintFocusFrame(this, painter, area);
  // The pointer: a small triangle beside the bar, its tip at the picked band.
  painter.setRenderHint(QPainter::Antialiasing);
  // The tip sits 2 pixels right of the bar's last column; the triangle opens to the right,
  // kPointerWidth - 1 wide and 10 tall.
  const double tipX = area.right() + 2;
  const double tipY = kMargin + pointerY() + 0.5;
  QPainterPath arrow;
  arrow.moveTo(tipX, tipY);
  arrow.lineTo(tipX + kPointerWidth - 1, tipY - 5);
  arrow.lineTo(tipX + kPointerWidth - 1, tipY + 5);
  arrow.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::WindowText));
  painter.drawPath(arrow);
}

// Not clamped, so drags above or below the bar report values outside 0..255.
void LightnessBarView::pickAt(int widgetY) { emit picked(widgetY - kMargin); }

void LightnessBarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  pickAt(event->position().toPoint().y());
}

void LightnessBarView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) pickAt(event->position().toPoint().y());
}

void LightnessBarView::keyPressEvent(QKeyEvent* event) {
  // Keys step from the band the dialog last set, so a key after a mouse pick moves on from there.
  const int y = pointerY();
  int next = y;
  switch (event->key()) {
    case Qt::Key_Up: next = y - 1; break;
    case Qt::Key_Down: next = y + 1; break;
    // PageUp and PageDown move 16 bands, Home and End jump to the ends, and the result is clamped
    // before it is emitted.
    case Qt::Key_PageUp: next = y - 16; break;
    case Qt::Key_PageDown: next = y + 16; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = kBarHeight - 1; break;
    default: return QWidget::keyPressEvent(event);
  }
  emit picked(std::clamp(next, 0, kBarHeight - 1));
}

SwatchView::SwatchView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("front"));
  setMinimumSize(96, 64);
}

void SwatchView::setColour(QRgb colour) {
  // The same colour again causes no repaint.
  if (colour == m_colour) return;
  m_colour = colour;
  update();
}

void SwatchView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // QColor made from a QRgb ignores alpha, so the swatch is always painted opaque.
  painter.fillRect(rect(), QColor(m_colour));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace vtl::photoedit::ui
