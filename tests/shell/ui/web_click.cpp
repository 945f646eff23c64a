/*
 * Asks the page's script for the centre of the element with the given id, waits up to ten seconds
 * for the answer, then moves the mouse there and clicks on the view's focus proxy.
 */
#include "web_click.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace vtl::test {

bool ClickElement(QWebEngineView* view, const QString& id) {
  QVariant centre;
  // A missing element comes back as null and is stored as an empty list, so the wait ends either
  // way, and only a found element yields two coordinates.
  view->page()->runJavaScript(
      QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return null;"
                     "var r=e.getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
          .arg(id),
      [&centre](const QVariant& result) { centre = result.isNull() ? QVariant(QVariantList()) : result; });
  if (!QTest::qWaitFor([&] { return centre.isValid(); }, 10000)) {
    ADD_FAILURE() << "the page did not answer";
    return false;
  }
  const QVariantList xy = centre.toList();
  QWidget* target = view->focusProxy();
  if (xy.size() != 2 || !target) {
    ADD_FAILURE() << "no element " << id.toStdString();
    return false;
  }
  const QPoint at(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
  QTest::mouseMove(target, at);
  QTest::mouseClick(target, Qt::LeftButton, {}, at);
  return true;
}

}  // namespace vtl::test
