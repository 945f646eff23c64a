/*
 * Turns the status codes of cWordArt::Render into the texts the user sees: 1 and 2 name the upper
 * and lower guide, 3 the font, 4 the text and 5 the painter.
 */
#include "wordart/wordart_messages.h"

namespace vtl::wordart {

QString StatusMessageTitle() { return QStringLiteral("Error"); }

QString StatusMessage(int code) {
  switch (code) {
    case 0: return {};
    case 1: return QStringLiteral("Top guide not set or has not valid path");
    case 2: return QStringLiteral("Bottom guide not set or has not valid path");
    case 3: return QStringLiteral("Not able to process the chosen font");
    case 4: return QStringLiteral("The display text is not set");
    case 5: return QStringLiteral("GDI+ failed to recognized DC");
    // 99 and negative codes land here.
    default: return QStringLiteral("Error occurred: Unknown Error Code");
  }
}

QString SingleFormPerShadowMessage() {
  return QStringLiteral("Only a single form per cShadow instance is allowed");
}

}  // namespace vtl::wordart
