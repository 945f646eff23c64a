#pragma once
// The HTTP side of the host: routes, limits and answers, over cpp-httplib.
#include "service/cart_store.h"
#include "service/catalogue_store.h"
#include "service/host_database.h"
#include "service/host_settings.h"
#include "service/price_table.h"
#include "service/ticket_store.h"
#include "service/upload_store.h"
#include "service/user_store.h"
#include "service/web_sessions.h"

#include <QString>

#include <memory>

namespace httplib {
class Server;
struct Request;
}

namespace vtl::service {

class HostServer {
 public:
  HostServer(HostSettings settings, UserStore& users, const CatalogueStore& catalogue, HostDatabase& database);
  ~HostServer();

  // Puts the stored uploads in order after a crash, loads the price table,
  // then binds the listening socket; the port (the chosen one when the settings say 0), or -1 with `error`.
  int bind(QString& error);
  // Serves until stop(); false when the server could not run.
  bool run();
  // Safe from any thread.
  void stop();
  // True once run() serves requests, until it ends.
  bool isRunning() const;

  // The address the pages name: the public-url setting, or this host's.
  QString publicUrl() const { return publicUrl_; }

 private:
  void addRoutes();
  qint64 bodyLimit(const httplib::Request& request) const;

  HostSettings settings_;
  UserStore& users_;
  const CatalogueStore& catalogue_;
  std::unique_ptr<httplib::Server> server_;
  QString publicUrl_;
  QString catalogueText_;  // made once: the catalogue does not change while serving
  TicketStore tickets_;
  UploadStore uploads_;
  PriceTable prices_;
  CartStore cart_;
  WebSessions sessions_;
};

}  // namespace vtl::service
