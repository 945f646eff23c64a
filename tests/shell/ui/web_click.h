#pragma once
// A real mouse click on an element of the page a web view shows, found by its
// id (a script-made click would not count as the user's).
#include <QString>

class QWebEngineView;

namespace vtl::test {

// False (with a test failure) when the element cannot be found in time.
bool ClickElement(QWebEngineView* view, const QString& id);

}  // namespace vtl::test
