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
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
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
    grid->addWidget(button, 0, style);
    grid->addWidget(label, 1, style);
    connect(button, &QToolButton::clicked, this, [this, style] {
      close();
      emit styleChosen(style);
    });
    m_samples.append(button);
  }
  connect(&m_rendering, &QFutureWatcher<QList<QImage>>::finished, this, &StyleStrip::showSamples);
  shell::ui::DropShadow::Attach(this);
}

void StyleStrip::popUp(QWidget* anchor, int current) {
  // The samples at the ratio of the screen the strip opens on.
  const qreal ratio = anchor->devicePixelRatioF();
  if (!m_samplesShown && !m_rendering.isRunning()) m_rendering.setFuture(StyleSamples(ratio));
  if (QToolButton* chosen = sample(current)) chosen->setChecked(true);
  m_anchor = anchor;
  place();
  show();
  activateWindow();
  if (QToolButton* chosen = sample(current)) chosen->setFocus(Qt::PopupFocusReason);
}

void StyleStrip::place() {
  if (!m_anchor) return;
  resize(sizeHint());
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
      m_samples[style]->setIconSize(largest);
      m_samples[style]->setMinimumSize(largest + QSize(8, 8));
    }
  }
  resize(sizeHint());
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
