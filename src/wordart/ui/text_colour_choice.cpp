/*
 * Opens Qt's colour dialog at current and returns the chosen colour, or nothing when the dialog is
 * cancelled.
 */
#include "wordart/ui/text_colour_choice.h"

#include <QColorDialog>

namespace vtl::wordart::ui {

std::optional<QRgb> ChooseTextColour(QWidget* parent, const QString&, QRgb current) {
  const QColor chosen = QColorDialog::getColor(QColor(current), parent);
  if (!chosen.isValid()) return std::nullopt;
  return chosen.rgb();
}

}  // namespace vtl::wordart::ui
