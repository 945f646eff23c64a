#pragma once
// The shopping side of the host: the cart package the program posts after an
// upload, the cart, the web login, orders and the price pages.
#include "service/cart_store.h"
#include "service/price_table.h"
#include "service/ticket_store.h"
#include "service/upload_store.h"
#include "service/user_store.h"
#include "service/web_sessions.h"

namespace httplib {
class Server;
}

namespace vtl::service {

struct ShopServices {
  UserStore& users;
  TicketStore& tickets;
  UploadStore& uploads;
  CartStore& cart;
  WebSessions& sessions;
  PriceTable& prices;
};

void AddShopRoutes(httplib::Server& server, ShopServices services);

}  // namespace vtl::service
