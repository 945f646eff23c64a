#pragma once
// Puts an uploaded album into the user's cart on the service host: the cart
// package (docs/formats.md) POSTed to "/Upload_ASHX/AddProToCart.ashx?sf=1"
// with the login's upload ticket. The host answers an accepted package with a
// redirect to the cart page, which is reported, not followed. For `vtl`; the
// program's windows post the package through their embedded browser.
// Blocks: call it off the user-interface thread.
#include <QByteArray>
#include <QString>

namespace vtl::online {

inline constexpr char kAddToCartPath[] = "/Upload_ASHX/AddProToCart.ashx?sf=1";

struct CartAnswer {
  bool reached = false;  // the host answered
  long status = 0;
  QString location;      // the redirect's target, made absolute on the host
  QString text;          // the answer's body as text (the reason of a refusal)
  bool accepted() const { return reached && status >= 300 && status < 400 && !location.isEmpty(); }
};

CartAnswer PostCartPackage(const QString& host, const QString& ticket, const QByteArray& package);

}  // namespace vtl::online
