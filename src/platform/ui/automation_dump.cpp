/*
 * A timer started in the constructor calls writeNow every 150 ms. writeNow describes each visible
 * top-level window, then has collect walk its visible child widgets recursively and append a
 * description of each listable one. describe gathers a widget's class, text, enabled state and
 * rectangles, and adds rows, tabs, menu actions or the widget's own "automationItems" when it has
 * them. The snapshot becomes compact JSON, and it is written only when it differs from the last
 * one written.
 */
#include "platform/ui/automation_dump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <utility>

namespace vtl::platform::ui {
namespace {

constexpr int kIntervalMs = 150;
// Bounds a pathological window: the rows and widgets a driver could want.
constexpr int kMaxRowsPerView = 400;
// The cap is per window, because writeNow gives each window its own array for collect to fill.
constexpr int kMaxWidgets = 4000;

// Screen pixels: what X input events are given.
QJsonArray screenRect(const QWidget* widget, const QRect& local) {
  // mapToGlobal gives logical coordinates, and the ratio turns them into device pixels: with ratio
  // 2, a widget at logical (10,20) of size 30x40 gives [20,40,60,80].
  const qreal ratio = widget->devicePixelRatioF();
  const QPoint topLeft = widget->mapToGlobal(local.topLeft());
  return {qRound(topLeft.x() * ratio), qRound(topLeft.y() * ratio), qRound(local.width() * ratio),
          qRound(local.height() * ratio)};
}

// The part of a widget its ancestors leave on screen (a scroll area's view,
// say); empty when it is scrolled out of sight.
QRect clippedByAncestors(const QWidget* widget) {
  // Starts from the widget's own rectangle and cuts it by each ancestor's area, mapped into the
  // widget's coordinates, up to the window. For example, if the widget sits 60 pixels above its
  // parent's top edge, the parent's origin maps to (0,60), so the visible part starts at y 60.
  QRect shown = widget->rect();
  for (const QWidget* at = widget; !at->isWindow() && at->parentWidget() && !shown.isEmpty();
       at = at->parentWidget()) {
    const QWidget* up = at->parentWidget();
    shown &= QRect(widget->mapFrom(up, QPoint(0, 0)), up->size());
  }
  return shown;
}

QString widgetText(const QWidget* widget) {
  // QToolButton is also a QAbstractButton, so this test must come first, or the default action's
  // text would never be used.
  if (const auto* tool = qobject_cast<const QToolButton*>(widget); tool && tool->defaultAction())
    return tool->defaultAction()->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  // A password never leaves its box: the dump shows what the screen shows.
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
    return edit->echoMode() == QLineEdit::Normal ? edit->text()
                                                 : QString(edit->text().size(), QChar(0x25CF));
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return text->toPlainText();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->toPlainText();
  // Windows without text of their own fall back to their title.
  if (widget->isWindow()) return widget->windowTitle();
  return {};
}

// Widgets that fail this test are still searched for children; only their own entry is left out.
bool worthListing(const QWidget* widget) {
  return !widget->objectName().isEmpty() || qobject_cast<const QAbstractButton*>(widget) ||
         qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget);
}

QJsonArray viewRows(const QAbstractItemView* view) {
  QJsonArray rows;
  const QAbstractItemModel* model = view->model();
  if (!model) return rows;
  const QRect shown = view->viewport()->rect();
  // Only the top level under the view's root index, in column 0, up to kMaxRowsPerView rows.
  const int count = std::min(model->rowCount(view->rootIndex()), kMaxRowsPerView);
  for (int row = 0; row < count; ++row) {
    const QModelIndex index = model->index(row, 0, view->rootIndex());
    // Rows scrolled out of the viewport are still listed but get no "rect" key.
    const QRect rect = view->visualRect(index).intersected(shown);
    QJsonObject item{{"row", row}, {"text", index.data(Qt::DisplayRole).toString()},
                     {"tip", index.data(Qt::ToolTipRole).toString()},
                     {"selected", view->selectionModel() && view->selectionModel()->isSelected(index)}};
    if (!rect.isEmpty()) item.insert("rect", screenRect(view->viewport(), rect));
    rows.append(item);
  }
  return rows;
}

QJsonArray tabs(const QTabBar* bar) {
  QJsonArray list;
  // Every tab is listed with its rectangle, including tabs scrolled out of the bar's view.
  for (int i = 0; i < bar->count(); ++i)
    list.append(QJsonObject{{"text", bar->tabText(i)}, {"current", i == bar->currentIndex()},
                            {"rect", screenRect(bar, bar->tabRect(i))}});
  return list;
}

QJsonArray menuActions(const QMenu* menu) {
  QJsonArray list;
  for (QAction* action : menu->actions()) {
    // Hidden actions and separators cannot be clicked, so they are left out.
    if (!action->isVisible() || action->isSeparator()) continue;
    list.append(QJsonObject{{"text", action->text()}, {"enabled", action->isEnabled()},
                            {"rect", screenRect(menu, menu->actionGeometry(action))}});
  }
  return list;
}

// What a widget lists of its own insides (frames on a page, say), each with
// a rectangle in the widget's coordinates.
QJsonArray ownItems(const QWidget* widget) {
  QJsonArray list;
  // The property is read as a list of maps, each holding a "rect" in the widget's coordinates; its
  // other keys are copied as they stand. Without the property, the list is empty.
  const QVariant listed = widget->property("automationItems");
  if (!listed.isValid()) return list;
  for (const QVariant& entry : listed.toList()) {
    QJsonObject item = QJsonObject::fromVariantMap(entry.toMap());
    // Replaces the "rect" copied from the map with its screen rectangle.
    item.insert("rect", screenRect(widget, entry.toMap().value("rect").toRect()));
    list.append(item);
  }
  return list;
}

QJsonObject describe(const QWidget* widget) {
  QJsonObject entry{{"name", widget->objectName()},
                    {"class", QString::fromLatin1(widget->metaObject()->className())},
                    {"text", widgetText(widget)},
                    {"enabled", widget->isEnabled()},
                    {"rect", screenRect(widget, widget->rect())}};
  // "rect" is the whole widget and "visible" the part left uncut; "visible" is an empty array when
  // nothing shows.
  const QRect visible = clippedByAncestors(widget);
  entry.insert("visible", visible.isEmpty() ? QJsonArray() : screenRect(widget, visible));
  if (!widget->accessibleName().isEmpty()) entry.insert("accessible", widget->accessibleName());
  // The named boxes it sits in, nearest first: names repeat across boxes.
  QJsonArray within;
  // Windows get no "within"; for other widgets, the climb includes the window's own name and then
  // stops.
  for (const QWidget* up = widget->parentWidget(); up && !widget->isWindow(); up = up->parentWidget()) {
    if (!up->objectName().isEmpty()) within.append(up->objectName());
    if (up->isWindow()) break;
  }
  if (!within.isEmpty()) entry.insert("within", within);
  if (widget->hasFocus()) entry.insert("focus", true);
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable())
    entry.insert("checked", button->isChecked());
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) entry.insert("rows", viewRows(view));
  if (const auto* bar = qobject_cast<const QTabBar*>(widget)) entry.insert("tabs", tabs(bar));
  if (const auto* menu = qobject_cast<const QMenu*>(widget)) entry.insert("actions", menuActions(menu));
  const QJsonArray items = ownItems(widget);
  if (!items.isEmpty()) entry.insert("items", items);
  return entry;
}

void collect(const QWidget* widget, QJsonArray& out) {
  // Checked on entry, so no deeper level is searched once the array holds kMaxWidgets entries.
  if (out.size() >= kMaxWidgets) return;
  for (const QObject* child : widget->children()) {
    const auto* sub = qobject_cast<const QWidget*>(child);
    // Child windows are skipped here because writeNow lists them as top-level windows; a hidden
    // widget hides its whole subtree.
    if (!sub || sub->isWindow() || !sub->isVisible()) continue;
    if (worthListing(sub)) out.append(describe(sub));
    // The recursion runs even for unlisted widgets, so named widgets inside unnamed containers are
    // found.
    collect(sub, out);
  }
}

}  // namespace

// The first write comes one interval after construction, not at once.
AutomationDump::AutomationDump(QString file, QObject* parent) : QObject(parent), m_file(std::move(file)) {
  m_timer.setInterval(kIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, &AutomationDump::writeNow);
  m_timer.start();
}

AutomationDump* AutomationDump::StartFromEnvironment(QObject* parent) {
  const QString file = qEnvironmentVariable(kFileVariable);
  // A set but empty variable also yields null. The parent owns the object it makes.
  return file.isEmpty() ? nullptr : new AutomationDump(file, parent);
}

void AutomationDump::writeNow() {
  QJsonArray windows;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    QJsonObject entry = describe(window);
    entry.insert("title", window->windowTitle());
    entry.insert("active", window->isActiveWindow());
    entry.insert("modal", window->isModal());
    QJsonArray widgets;
    collect(window, widgets);
    entry.insert("widgets", widgets);
    windows.append(entry);
  }
  // Empty names in the root object mean that no modal window, popup or focus widget exists.
  const QWidget* modal = QApplication::activeModalWidget();
  const QWidget* popup = QApplication::activePopupWidget();
  const QWidget* focus = QApplication::focusWidget();
  // A window without a name (a message box, say) goes by its class.
  const auto nameOf = [](const QWidget* w) {
    if (!w) return QString();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
  };
  const QJsonObject root{{"windows", windows},
                         {"modal", nameOf(modal)},
                         {"popup", nameOf(popup)},
                         {"focus", nameOf(focus)},
                         {"pid", QCoreApplication::applicationPid()}};
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
  // m_last changes only after a commit succeeds, so a failed write is tried again on the next
  // tick.
  if (bytes == m_last) return;
  QSaveFile out(m_file);
  // QSaveFile renames its file in only on commit, so a reader sees the old snapshot or the new
  // one, never a partial write.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) return;
  m_last = bytes;
}

}  // namespace vtl::platform::ui
