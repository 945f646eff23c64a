#pragma once
// Shared by the authoring tool's tests: a GUI application for fonts, and
// template sources written into a test folder.
#include "support/gui_application.h"

#include <QByteArray>
#include <QString>

namespace vtl::test {

// Texts need fonts, and fonts need a QGuiApplication (offscreen).

// A landscape template source of `photos` photo frames in a row, with paper,
// a rule and a caption; small pictures (50 dpi) to keep tests quick.
QByteArray ToolTemplateSource(int photos, const char* size = "landscape", const char* name = "测试");

}  // namespace vtl::test
