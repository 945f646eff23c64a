#pragma once
// Upload tickets: an accepted login gets a random ticket that every upload
// and cart request must carry (header X-Upload-Ticket). The database keeps
// only its SHA-256, the user it belongs to and when it expires.
#include "service/host_database.h"

#include <QString>

#include <optional>

namespace vtl::service {

inline constexpr char kTicketHeader[] = "X-Upload-Ticket";

class TicketStore {
 public:
  TicketStore(HostDatabase& database, int lifetimeMinutes);

  // A new ticket (64 lower-case hex digits) for the user `nameKey`; nothing
  // when it cannot be stored. Expired tickets are removed on the way.
  std::optional<QString> issue(const QString& nameKey);

  // The name key of the ticket's user, when the ticket is known and unexpired.
  std::optional<QString> holder(const QString& ticket);

 private:
  HostDatabase& database_;
  qint64 lifetimeSeconds_;
};

}  // namespace vtl::service
