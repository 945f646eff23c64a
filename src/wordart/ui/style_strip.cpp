#include "wordart/ui/style_strip.h"

#include "shell/ui/drop_shadow.h"
#include "wordart/ui/style_samples.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace vtl::wordart::ui {
namespace {

// Room for the largest sample (the text of size 12 in its box).
constexpr QSize kSampleSize(100, 48);

}  // namespace

StyleStrip::StyleStrip(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName(QStringLiteral("StyleStrip"));
  setFrameShape(QFrame::StyledPanel);
  setAttribute(Qt::WA_DeleteOnClose, false);
  m_grid = new QGridLayout(this);
  m_grid->setContentsMargins(8, 8, 8, 8);
  m_grid->setHorizontalSpacing(6);
  m_grid->setVerticalSpacing(2);
  m_caption = SampleCaption(QString());
  for (int style = 0; style < kStyleCount; ++style) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("PictureSample%1").arg(style));
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    // A fixed size, so the strip keeps its size when the samples come.
    button->setIconSize(kSampleSize);
    button->setFixedSize(kSampleSize + QSize(10, 8));
    button->setToolTip(StyleName(style));
    auto* label = new QLabel(StyleName(style), this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(style));
    label->setAlignment(Qt::AlignHCenter);
    connect(button, &QToolButton::clicked, this, [this, style] {
      close();
      emit styleChosen(style);
    });
    m_samples.append(button);
    m_labels.append(label);
  }
  arrange();
  connect(&m_rendering, &QFutureWatcher<QList<QImage>>::finished, this, &StyleStrip::showSamples);
  shell::ui::DropShadow::Attach(this);
}

void StyleStrip::setSample(const QString& text, const QString& family) {
  const QString caption = SampleCaption(text);
  const QString chosenFamily = family.trimmed().isEmpty() ? m_family : family;
  if (caption == m_caption && chosenFamily == m_family) return;
  m_caption = caption;
  m_family = chosenFamily;
  // Ahead of the next opening, or at once in the open strip.
  renderSamples(m_anchor ? m_anchor->devicePixelRatioF() : devicePixelRatioF());
}

void StyleStrip::renderSamples(qreal ratio) {
  const QString key =
      QString::number(ratio) + QLatin1Char('\n') + m_family + QLatin1Char('\n') + m_caption;
  if (key == m_renderedKey) return;
  m_renderedKey = key;
  m_samplesShown = false;
  // A newer text replaces the watched rendering; the older one's result
  // is not shown.
  m_rendering.setFuture(StyleSamples(m_caption, m_family, ratio));
}

void StyleStrip::arrange() {
  const QScreen* on = m_anchor ? m_anchor->screen() : screen();
  const int widthForEight = kStyleCount * (m_samples.first()->width() + 6) + 16;
  const bool narrow = on && on->availableGeometry().width() < widthForEight;
  const int columns = narrow ? kStyleCount / 2 : kStyleCount;
  if (columns == m_columns) return;
  m_columns = columns;
  for (int style = 0; style < kStyleCount; ++style) {
    const int row = 2 * (style / columns);
    m_grid->addWidget(m_samples[style], row, style % columns);
    m_grid->addWidget(m_labels[style], row + 1, style % columns);
  }
}

void StyleStrip::popUp(QWidget* anchor, int current) {
  m_anchor = anchor;
  // The samples at the ratio of the screen the strip opens on.
  renderSamples(anchor->devicePixelRatioF());
  if (QToolButton* chosen = sample(current)) chosen->setChecked(true);
  arrange();
  place();
  show();
  // Shown, the strip may take a few pixels more than it asked for.
  place();
  activateWindow();
  if (QToolButton* chosen = sample(current)) chosen->setFocus(Qt::PopupFocusReason);
}

void StyleStrip::place() {
  if (!m_anchor) return;
  // The grid may just have been rearranged: its size first, then the place.
  layout()->activate();
  resize(sizeHint().expandedTo(minimumSizeHint()));
  // Under the box, kept on its screen (above the box when there is no room below).
  QPoint at = m_anchor->mapToGlobal(QPoint(0, m_anchor->height()));
  if (const QScreen* screen = m_anchor->screen()) {
    const QRect area = screen->availableGeometry();
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - width())));
    if (at.y() + height() > area.bottom() + 1) at.setY(m_anchor->mapToGlobal(QPoint(0, 0)).y() - height());
  }
  move(at);
}

void StyleStrip::showSamples() {
  const QList<QImage> samples = m_rendering.result();
  QSize largest;
  for (const QImage& image : samples) largest = largest.expandedTo(image.deviceIndependentSize().toSize());
  for (int style = 0; style < kStyleCount && style < samples.size(); ++style) {
    if (!samples[style].isNull()) m_samples[style]->setIcon(QPixmap::fromImage(samples[style]));
    if (largest.isValid()) {
      // Never smaller than at the start, so a short text keeps the strip.
      m_samples[style]->setIconSize(largest);
      m_samples[style]->setFixedSize(largest.expandedTo(kSampleSize) + QSize(10, 8));
    }
  }
  arrange();
  resize(sizeHint());
  if (isVisible()) place();
  m_samplesShown = true;
}

void StyleStrip::keyPressEvent(QKeyEvent* event) {
  const int focused = int(m_samples.indexOf(qobject_cast<QToolButton*>(focusWidget())));
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int step = event->key() == Qt::Key_Left ? -1 : 1;
      const int next = ((focused < 0 ? 0 : focused) + step + kStyleCount) % kStyleCount;
      m_samples[next]->setFocus(Qt::TabFocusReason);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focused >= 0) m_samples[focused]->click();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

}  // namespace vtl::wordart::ui
