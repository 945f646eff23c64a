#pragma once
// Shared by the authoring tool's tests: a GUI application for fonts, and
// template and product sources.
#include "support/gui_application.h"

#include <QByteArray>
#include <QString>

namespace vtl::test {

// A landscape template source of `photos` photo frames in a row, with paper,
// a rule and a caption; small pictures (50 dpi) to keep tests quick.
QByteArray ToolTemplateSource(int photos, const char* size = "landscape", const char* name = "测试");

// A sound landscape product source naming the templates L-back, L-front,
// L-one and L-two.
inline constexpr char kToolProductSource[] =
    "id           1001\n"
    "name         经典横册\n"
    "size         landscape\n"
    "spreads      11\n"
    "min-spreads  6\n"
    "max-spreads  26\n"
    "photos       40\n"
    "description  A calm landscape book.\n"
    "cover        L-back L-front\n"
    "flyleaf      L-one\n"
    "spread       L-two L-two\n"
    "spread       L-one L-front\n";

}  // namespace vtl::test
