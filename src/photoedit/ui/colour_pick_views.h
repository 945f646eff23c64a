#pragma once
// The swatch and the two picking surfaces of the colour picker: the hue-saturation field
// and the lightness bar. Each paints its picture and pointer and says where
// the user picked, by mouse (click or drag) or by the arrow keys; the dialog
// decides what a pick means.
#include <QImage>
#include <QWidget>

namespace vtl::photoedit::ui {

class HueFieldView : public QWidget {
  Q_OBJECT

 public:
  // Room around the field for the pointer and the focus frame.
  static constexpr int kMargin = 4;

  explicit HueFieldView(QWidget* parent = nullptr);
  void setPointer(QPoint fieldPixel);
  QPoint pointer() const { return m_pointer; }
  // Where field pixel p lies in the widget.
  QPoint widgetPoint(QPoint fieldPixel) const { return fieldPixel + QPoint(kMargin, kMargin); }

 signals:
  void picked(QPoint fieldPixel);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void pickAt(QPoint widgetPos);

  QImage m_field;
  QPoint m_pointer;
};

class LightnessBarView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMargin = 4;
  static constexpr int kBarWidth = 22;
  static constexpr int kBarHeight = 256;  // one pixel a band
  static constexpr int kPointerWidth = 9;

  explicit LightnessBarView(QWidget* parent = nullptr);
  void setBar(QImage bar);
  // The pointer's height as a fraction of the bar from the top.
  void setPointer(double fromTop);
  int pointerY() const;
  QPoint widgetPoint(int barY) const { return QPoint(kMargin + kBarWidth / 2, kMargin + barY); }
  const QImage& bar() const { return m_bar; }

 signals:
  void picked(int barY);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void pickAt(int widgetY);

  QImage m_bar;
  double m_pointer = 0.5;
};

// The swatch `front`: the current colour in a thin frame.
class SwatchView : public QWidget {
  Q_OBJECT

 public:
  explicit SwatchView(QWidget* parent = nullptr);
  void setColour(QRgb colour);
  QRgb colour() const { return m_colour; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb m_colour = 0xff000000;
};

}  // namespace vtl::photoedit::ui
