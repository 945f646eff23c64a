#pragma once
// Colours given on the command line.
#include <QColor>
#include <QString>

#include <optional>

namespace vtl::cli {

// "#RRGGBB", "#AARRGGBB", a colour name, or the red, green and blue values
// joined by commas ("255,0,0") as the albums store them.
std::optional<QColor> ParseColourOption(const QString& text);

}  // namespace vtl::cli
