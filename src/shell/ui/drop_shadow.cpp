#include "shell/ui/drop_shadow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vtl::shell::ui {

namespace {

// One strip: its picture painted with the shadow's constant alpha. Clicks
// go through to whatever lies beneath.
class ShadowStripWidget : public QWidget {
 public:
  ShadowStripWidget(QWidget* parent, Qt::WindowFlags flags, int transparency)
      : QWidget(parent, flags), m_opacity(std::clamp(transparency, 0, 255) / 255.0) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  void setPicture(QImage picture) {
    m_picture = std::move(picture);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(m_opacity);
    painter.drawImage(rect(), m_picture);
  }

 private:
  QImage m_picture;
  double m_opacity;
};

// Whether windows with an alpha channel are blended over what lies beneath.
// On X11 that takes a compositing manager; without one the strips would be
// black bars, so a top-level pop-up then goes without a shadow.
bool seeThroughWindows() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  static const char kName[] = "_NET_WM_CM_S0";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (!atom) return false;
  const bool composited = atom->atom != XCB_ATOM_NONE && [&] {
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    return owned;
  }();
  free(atom);
  return composited;
}

}  // namespace

DropShadow* DropShadow::Attach(QWidget* popup, int depth, int transparency, QRgb colour) {
  if (!popup) return nullptr;
  return new DropShadow(popup, depth, transparency, colour);
}

DropShadow::DropShadow(QWidget* popup, int depth, int transparency, QRgb colour)
    : QObject(popup), m_popup(popup), m_depth(depth), m_transparency(transparency), m_colour(colour) {
  setObjectName(QStringLiteral("dropShadow"));
  makeStrips();
  popup->installEventFilter(this);
  follow();
}

DropShadow::~DropShadow() {
  // Strips of a top-level pop-up are windows of their own: they go with us.
  for (const QPointer<QWidget>& strip : m_strips) delete strip.data();
}

void DropShadow::makeStrips() {
  m_topLevel = m_popup->isWindow();
  for (QPointer<QWidget>& strip : m_strips) {
    if (m_topLevel) {
      const Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                                    Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
      auto* window = new ShadowStripWidget(nullptr, flags, m_transparency);
      window->setAttribute(Qt::WA_TranslucentBackground);
      window->setAttribute(Qt::WA_ShowWithoutActivating);
      strip = window;
    } else {
      strip = new ShadowStripWidget(m_popup->parentWidget(), {}, m_transparency);
    }
    strip->hide();
  }
  m_strips[0]->setObjectName(QStringLiteral("dropShadowRight"));
  m_strips[1]->setObjectName(QStringLiteral("dropShadowBottom"));
}

bool DropShadow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_popup) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
      case QEvent::ScreenChangeInternal:
        follow();
        break;
      case QEvent::ParentChange:
        // Siblings must live in the pop-up's new parent.
        for (const QPointer<QWidget>& strip : m_strips) delete strip.data();
        makeStrips();
        follow();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void DropShadow::follow() {
  // Restacking the strips must not bring us back here.
  if (m_following) return;
  m_following = true;
  place();
  m_following = false;
}

void DropShadow::place() {
  if (!m_popup->isVisible() || (m_topLevel && !seeThroughWindows())) {
    for (const QPointer<QWidget>& strip : m_strips) {
      if (strip) strip->hide();
    }
    return;
  }
  // Where the strips go, in the pop-up's parent (or on the screen), and
  // their pictures at the screen's pixel density so 200 % stays soft.
  const QRect place = m_topLevel ? m_popup->frameGeometry() : m_popup->geometry();
  const wordart::ShadowStrips where = wordart::ComputeShadowStrips(place, m_depth, m_colour, false);
  const double ratio = m_popup->devicePixelRatioF();
  const QRect devicePlace(0, 0, int(std::lround(place.width() * ratio)),
                          int(std::lround(place.height() * ratio)));
  const wordart::ShadowStrips pictures = wordart::ComputeShadowStrips(
      devicePlace, std::max(1, int(std::lround(m_depth * ratio))), m_colour, false);
  const QRect rects[] = {where.rightRect, where.bottomRect};
  const wordart::ShadowStrip* strips[] = {&pictures.right, &pictures.bottom};
  for (int i = 0; i < 2; ++i) {
    auto* strip = static_cast<ShadowStripWidget*>(m_strips[i].data());
    if (!strip) continue;
    if (rects[i].isEmpty() || strips[i]->isEmpty()) {
      strip->hide();
      continue;
    }
    QImage picture = strips[i]->toImage();
    picture.setDevicePixelRatio(ratio);
    strip->setPicture(std::move(picture));
    strip->setGeometry(rects[i]);
    strip->show();
    if (!m_topLevel) strip->stackUnder(m_popup);
  }
}

}  // namespace vtl::shell::ui
