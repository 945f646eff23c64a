/*
 * Formats the 0..255 opacity as a percentage with two decimals.
 */
#include "wordart/ui/text_editor_values.h"

namespace vtl::wordart::ui {

QString OpacityLabelText(int opacity) {
  return QString::number(opacity * 100.0 / 255.0, 'f', 2) + QLatin1Char('%');
}

}  // namespace vtl::wordart::ui
