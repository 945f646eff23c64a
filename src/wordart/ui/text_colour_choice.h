#pragma once
// The colour buttons' question: the program's colour picker.
#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace vtl::wordart::ui {

std::optional<QRgb> ChooseTextColour(QWidget* parent, const QString& requestKey, QRgb current);

}  // namespace vtl::wordart::ui
