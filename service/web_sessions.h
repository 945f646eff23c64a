#pragma once
// Sessions of the host's web pages (cart, orders): a random cookie value of
// which the database keeps only the SHA-256, the user, a form token that
// every form of the session must send back, and an expiry.
#include "service/host_database.h"

#include <QString>

#include <optional>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vtl::service {

inline constexpr char kSessionCookie[] = "folimora_session";
inline constexpr int kSessionHours = 12;

struct WebSession {
  QString nameKey;
  QString formToken;
};

class WebSessions {
 public:
  explicit WebSessions(HostDatabase& database) : database_(database) {}

  // Starts a session for the user and sets its cookie (HttpOnly,
  // SameSite=Lax, Path=/) on `response`. False when it cannot be stored.
  bool start(const QString& nameKey, httplib::Response& response);

  // The session the request's cookie names, when known and unexpired.
  std::optional<WebSession> find(const httplib::Request& request);

 private:
  HostDatabase& database_;
};

// The value of the cookie `name` in the request's Cookie headers.
QString CookieValue(const httplib::Request& request, const QString& name);

}  // namespace vtl::service
