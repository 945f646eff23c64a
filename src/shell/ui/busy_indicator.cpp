/*
 * A progress bar whose running animation shows only while busy; when hidden it keeps its size in
 * the layout, and it starts hidden.
 */
#include "shell/ui/busy_indicator.h"

namespace vtl::shell::ui {

BusyIndicator::BusyIndicator(QWidget* parent) : QProgressBar(parent) {
  setObjectName(QStringLiteral("BusyIndicator"));
  setRange(0, 0);  // no known end: the bar runs
  setTextVisible(false);
  setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 8);
  setFixedHeight(fontMetrics().height() / 2 + 4);
  QSizePolicy policy = sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  QProgressBar::setVisible(false);
}

void BusyIndicator::setBusy(bool busy) {
  m_busy = busy;
  setVisible(busy);
}

}  // namespace vtl::shell::ui
