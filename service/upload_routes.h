#pragma once
// The upload protocol over HTTP: start, chunks, status, finish. Every request
// carries an upload ticket; a user only ever reaches their own uploads.
// Answers are "key=value" lines (text/plain, UTF-8).
#include "service/ticket_store.h"
#include "service/upload_store.h"

#include <QString>

#include <optional>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vtl::service {

// The ticket holder's name key; otherwise answers 401 and gives nothing.
std::optional<QString> RequireTicket(TicketStore& tickets, const httplib::Request& request,
                                     httplib::Response& response);

void AddUploadRoutes(httplib::Server& server, TicketStore& tickets, UploadStore& uploads);

// The fields of an "application/x-www-form-urlencoded" body ("+" is a blank).
// Nothing when a field is not valid UTF-8 after decoding.
std::optional<QList<std::pair<QString, QString>>> ParseFormBody(const QByteArray& body);

}  // namespace vtl::service
