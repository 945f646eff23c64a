#pragma once
// The colour picker `frmcolorPick`: the hue-saturation field, the lightness
// bar, the swatch `front` and the number boxes `Text1` (red, green, blue).
// OK (`Command1`) keeps the swatch colour; Cancel (`Command2`) and Esc close
// without a result; Enter is OK. Everything a pick changes is worked out by
// photoedit::ColourPickState.
#include "photoedit/colour_pick.h"
#include "photoedit/frame_style.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace vtl::photoedit::ui {

class HueFieldView;
class LightnessBarView;
class SwatchView;

class ColourPickDialog : public QDialog {
  Q_OBJECT

 public:
  ColourPickDialog(const QString& requestKey, QRgb current, QWidget* parent = nullptr);

  // For the keys "COLORBORDER" and "COLORSHADOW": the caller's style record,
  // handed back on OK with the picked colour in its place.
  void setFrameStyle(const FrameStyle& style) { m_style = style; }
  FrameStyle frameStyle() const { return m_style; }

  QString requestKey() const { return m_requestKey; }
  QRgb openedColour() const { return m_opened; }
  // The swatch colour; after OK, the result.
  QRgb colour() const { return m_state.colour(); }
  const ColourPickState& state() const { return m_state; }

  HueFieldView* field() const { return m_field; }
  LightnessBarView* bar() const { return m_bar; }
  SwatchView* swatch() const { return m_swatch; }
  QLineEdit* box(int index) const { return m_boxes.at(index); }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pickField(QPoint fieldPixel);
  void pickBar(int barY);
  void boxEdited(int index);
  // Shows the state: swatch, boxes (unless only the bar changed), bar, pointers.
  void showColour(bool writeBoxes);
  void showBar();

  QString m_requestKey;
  QRgb m_opened;
  FrameStyle m_style;
  ColourPickState m_state;
  std::array<int, 3> m_lastValid{};
  HueFieldView* m_field = nullptr;
  LightnessBarView* m_bar = nullptr;
  SwatchView* m_swatch = nullptr;
  std::array<QLineEdit*, 3> m_boxes{};
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace vtl::photoedit::ui
