#pragma once
// The strip of the eight word-art samples that opens under the style box:
// a click (or arrows and Enter) chooses a style and closes it; Esc, a click
// elsewhere or the loss of the focus closes it without a choice.
#include <QFrame>
#include <QFutureWatcher>
#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QToolButton;

namespace vtl::wordart::ui {

class StyleStrip : public QFrame {
  Q_OBJECT

 public:
  explicit StyleStrip(QWidget* parent = nullptr);

  // What the samples show: the text (SampleCaption) in `family`. They are
  // rendered again in the background when either changes.
  void setSample(const QString& text, const QString& family);
  QString sampleCaption() const { return m_caption; }

  // Opens under `anchor` with `current` marked and focused.
  void popUp(QWidget* anchor, int current);
  // PictureSample 0..7.
  QToolButton* sample(int style) const { return m_samples.value(style); }
  // The samples of the current caption have been rendered and shown.
  bool samplesShown() const { return m_samplesShown; }

 signals:
  void styleChosen(int style);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showSamples();
  // Starts rendering the samples for the current caption, family and ratio
  // unless they are shown or under way.
  void renderSamples(qreal ratio);
  // Four samples a row on a screen too narrow for eight.
  void arrange();
  void place();

  QList<QToolButton*> m_samples;
  QList<QLabel*> m_labels;
  QGridLayout* m_grid = nullptr;
  QFutureWatcher<QList<QImage>> m_rendering;
  bool m_samplesShown = false;
  QString m_caption;
  QString m_family = QStringLiteral("Times New Roman");
  QString m_renderedKey;  // what is shown or under way
  int m_columns = 0;
  QWidget* m_anchor = nullptr;  // the style box, a child of the same window
};

}  // namespace vtl::wordart::ui
