/*
 * Turns a colour option into a QColor, trying three comma-separated channels first and a Qt colour
 * name otherwise.
 */
#include "cli/cli_colour.h"

#include <QStringList>

namespace vtl::cli {

std::optional<QColor> ParseColourOption(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() == 3) {
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      bool ok = false;
      rgb[i] = parts[i].trimmed().toInt(&ok);
      // Three parts are never tried as a name: "255, 0,0" gives red, while "256,0,0" fails.
      if (!ok || rgb[i] < 0 || rgb[i] > 255) return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
  }
  if (!QColor::isValidColorName(text)) return std::nullopt;
  return QColor::fromString(text);
}

}  // namespace vtl::cli
