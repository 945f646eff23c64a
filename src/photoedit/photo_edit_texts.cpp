/*
 * Builds the progress line and the skin-strength label from their numbers.
 */
#include "photoedit/photo_edit_texts.h"

#include "photoedit/effects/effect_tools.h"

#include <cmath>

namespace vtl::photoedit {

QString ProcessingText(int percent) {
  return QString::number(percent) + QStringLiteral("%") +
         QStringLiteral(" 正在处理照片,请稍候... （按ESC键可以中止）");
}

QString SkinValueText(int value) {
  const int maximum = EffectSkinRange().maximum;
  // For example, a maximum of 80 and a value of 30 give 37.5, which rounds to 38; a maximum of
  // zero or below gives 0.
  const int percent = maximum > 0 ? int(std::lround(100.0 * value / maximum)) : 0;
  return QString::number(percent) + QStringLiteral("%");
}

}  // namespace vtl::photoedit
