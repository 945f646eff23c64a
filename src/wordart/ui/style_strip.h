#pragma once
// The strip of the eight word-art samples that opens under the style box:
// a click (or arrows and Enter) chooses a style and closes it; Esc, a click
// elsewhere or the loss of the focus closes it without a choice.
#include <QFrame>
#include <QFutureWatcher>
#include <QList>

class QToolButton;

namespace vtl::wordart::ui {

class StyleStrip : public QFrame {
  Q_OBJECT

 public:
  explicit StyleStrip(QWidget* parent = nullptr);

  // Opens under `anchor` with `current` marked and focused.
  void popUp(QWidget* anchor, int current);
  // PictureSample 0..7.
  QToolButton* sample(int style) const { return m_samples.value(style); }
  // The samples have been rendered and shown.
  bool samplesShown() const { return m_samplesShown; }

 signals:
  void styleChosen(int style);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showSamples();
  void place();

  QList<QToolButton*> m_samples;
  QFutureWatcher<QList<QImage>> m_rendering;
  bool m_samplesShown = false;
  QWidget* m_anchor = nullptr;  // the style box, a child of the same window
};

}  // namespace vtl::wordart::ui
