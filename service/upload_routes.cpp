/*
 * Serves the chunked upload protocol over cpp-httplib. A client posts name, size and MD5 to start,
 * PUTs the body in pieces at the offset the host reports, may ask for status, and posts finish to
 * have the file checked. Each handler first turns the upload ticket into a name key with
 * RequireTicket, and it looks uploads up only under that key. The handlers check the request text,
 * then leave all upload state to UploadStore. They turn its result enums into status codes and
 * key=value lines.
 */
#include "service/upload_routes.h"

#include "service/secret_token.h"

#include <httplib.h>

#include <QStringDecoder>
#include <QUrl>

namespace vtl::service {
namespace {

constexpr char kText[] = "text/plain; charset=utf-8";

void answer(httplib::Response& response, int status, const QString& lines) {
  response.status = status;
  response.set_content(lines.toStdString(), kText);
}

// For answers given before the body was read: the connection cannot be reused.
void answerUnread(httplib::Response& response, int status, const QString& lines) {
  answer(response, status, lines);
  response.set_header("Connection", "close");
}

QString offsetLine(qint64 offset) { return QStringLiteral("offset=") + QString::number(offset); }

QString stateText(const UploadRecord& u) {
  return u.complete ? QStringLiteral("complete") : QStringLiteral("receiving");
}

// A byte count: 1 to 18 decimal digits, nothing else.
std::optional<qint64> parseCount(const QString& text) {
  // At most 18 digits keeps the value below the qint64 maximum, because 999,999,999,999,999,999 is
  // less than about 9.22e18, so the loop cannot overflow. Signs, blanks and an empty string are
  // refused.
  if (text.isEmpty() || text.size() > 18) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

bool plainFileName(const QString& name) {
  // Refuses an empty name, a name over 255 UTF-16 units, and any C0 control character, DEL or
  // other control character such as a newline.
  if (name.isEmpty() || name.size() > 255) return false;
  for (const QChar c : name) {
    if (c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

void start(TicketStore& tickets, UploadStore& uploads, const httplib::Request& request, httplib::Response& response) {
  const auto user = RequireTicket(tickets, request, response);
  if (!user) return;
  // A body that is not valid form encoding leaves every field empty, and the check below then
  // answers 400. When a key repeats, the last value wins.
  const auto fields = ParseFormBody(QByteArray::fromStdString(request.body));
  QString name, sizeText, md5;
  if (fields) {
    for (const auto& [key, value] : *fields) {
      if (key == QLatin1String("name")) name = value;
      if (key == QLatin1String("size")) sizeText = value;
      // Lower-cased so that an upper-case MD5 from the client passes the 32-lower-hex check and
      // can equal the lower-case hex hash computed at finish.
      if (key == QLatin1String("md5")) md5 = value.toLower();
    }
  }
  const std::optional<qint64> size = parseCount(sizeText);
  // A size of 0 is refused, as is a missing or non-numeric size.
  if (!plainFileName(name) || !size || *size < 1 || !IsLowerHex(md5, 32)) {
    return answer(response, 400, QStringLiteral("error=name, size and md5 are needed"));
  }
  // Starting the same file again, with the same user, MD5 and size, gives back the existing upload
  // and its stored offset, so the client resumes instead of starting over.
  const StartOutcome started = uploads.start(*user, name, *size, md5);
  switch (started.result) {
    case StartResult::Started: break;
    case StartResult::TooLarge:
      return answer(response, 413, QStringLiteral("error=upload too large\nlimit=") +
                                       QString::number(uploads.limits().maxUploadBytes));
    case StartResult::TooManyUnfinished:
      return answer(response, 429, QStringLiteral("error=too many unfinished uploads"));
    case StartResult::Failed: return answer(response, 500, QStringLiteral("error=storage"));
  }
  const UploadRecord& u = started.upload;
  // A fresh upload answers its id, offset=0, the chunk limit and state=receiving. A reused one
  // reports its stored offset and may already say complete.
  answer(response, 200,
         QStringLiteral("id=") + u.id + QLatin1Char('\n') + offsetLine(u.stored) + QStringLiteral("\nchunk=") +
             QString::number(uploads.limits().chunkBytes) + QStringLiteral("\nstate=") + stateText(u));
}

void putChunk(TicketStore& tickets, UploadStore& uploads, const httplib::Request& request,
              httplib::Response& response, const httplib::ContentReader& reader) {
  const auto user = RequireTicket(tickets, request, response);
  // RequireTicket has already written the 401. Only the connection close is added here, because
  // the body was never read.
  if (!user) return response.set_header("Connection", "close");
  // matches[1] is the 32-hex id captured by the route pattern.
  const auto upload = uploads.find(*user, QString::fromStdString(request.matches[1]));
  if (!upload) return answerUnread(response, 404, QStringLiteral("error=no such upload"));
  const auto offset = parseCount(QString::fromStdString(request.get_param_value("offset")));
  if (!offset) return answerUnread(response, 400, QStringLiteral("error=offset needed"));
  // A body without Content-Length, or with Transfer-Encoding, is refused. This way the length is
  // known before anything is read and can be checked against the chunk limit.
  if (!request.has_header("Content-Length") || request.has_header("Transfer-Encoding")) {
    return answerUnread(response, 411, QStringLiteral("error=Content-Length needed"));
  }
  const auto length = parseCount(QString::fromStdString(request.get_header_value("Content-Length")));
  if (!length) return answerUnread(response, 400, QStringLiteral("error=bad Content-Length"));
  if (*length > uploads.limits().chunkBytes) {
    return answerUnread(response, 413, QStringLiteral("error=chunk too large\nchunk=") +
                                           QString::number(uploads.limits().chunkBytes));
  }
  bool readAll = false;
  // The store runs this callback only while it holds the upload's lock and after it has checked
  // the offset, with the part file positioned at the stored end. Each piece from the reader is
  // written straight to the file.
  const ChunkOutcome outcome = uploads.writeChunk(*upload, *offset, *length, [&](QFile& file) {
    qint64 received = 0;
    bool written = true;
    const bool read = reader([&](const char* data, size_t size) {
      // A piece that would take the total past Content-Length, or a short write, stops the reader.
      // Either one makes the store cut the file back and answer Cut.
      if (received + static_cast<qint64>(size) > *length || file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        written = false;
        return false;
      }
      received += static_cast<qint64>(size);
      return true;
    });
    // readAll records whether the whole body was consumed. On a storage failure it decides whether
    // the connection may stay open.
    readAll = read && received == *length;
    return readAll && written;
  });
  switch (outcome.result) {
    // Example: offset=1000 with a 4096-byte body answers offset=5096, which is the offset the next
    // PUT must use.
    case ChunkResult::Stored: return answer(response, 200, offsetLine(outcome.offset));
    // The answer carries the stored offset so the client can resend from there. A PUT to an upload
    // that is already complete also lands here.
    case ChunkResult::WrongOffset: return answerUnread(response, 409, offsetLine(outcome.offset));
    case ChunkResult::PastSize:
      return answerUnread(response, 400, QStringLiteral("error=past the declared size\n") + offsetLine(outcome.offset));
    case ChunkResult::Busy:
      return answerUnread(response, 409, QStringLiteral("error=another request is writing\n") +
                                             offsetLine(outcome.offset));
    case ChunkResult::Cut:
      return answerUnread(response, 400, QStringLiteral("error=body cut short\n") + offsetLine(outcome.offset));
    case ChunkResult::Failed:
      if (!readAll) response.set_header("Connection", "close");
      return answer(response, 500, QStringLiteral("error=storage\n") + offsetLine(outcome.offset));
  }
}

void status(TicketStore& tickets, UploadStore& uploads, const httplib::Request& request, httplib::Response& response) {
  const auto user = RequireTicket(tickets, request, response);
  if (!user) return;
  const auto upload = uploads.find(*user, QString::fromStdString(request.matches[1]));
  // An id that belongs to another user gives the same 404 as an unknown id.
  if (!upload) return answer(response, 404, QStringLiteral("error=no such upload"));
  answer(response, 200, offsetLine(upload->stored) + QStringLiteral("\nsize=") + QString::number(upload->size) +
                            QStringLiteral("\nstate=") + stateText(*upload));
}

void finish(TicketStore& tickets, UploadStore& uploads, const httplib::Request& request, httplib::Response& response) {
  const auto user = RequireTicket(tickets, request, response);
  if (!user) return;
  const auto upload = uploads.find(*user, QString::fromStdString(request.matches[1]));
  if (!upload) return answer(response, 404, QStringLiteral("error=no such upload"));
  const FinishOutcome outcome = uploads.finish(*upload);
  switch (outcome.result) {
    case FinishResult::Complete:
      // Finishing an upload that is already complete gives this same 200 answer with its MD5.
      return answer(response, 200, QStringLiteral("md5=") + outcome.md5 + QStringLiteral("\nstate=complete"));
    case FinishResult::Incomplete:
      return answer(response, 409, QStringLiteral("error=not all bytes stored\n") + offsetLine(outcome.offset));
    case FinishResult::Md5Mismatch:
      // After an MD5 mismatch or a damaged package the store has emptied the part file, so the
      // client must send everything again from offset 0.
      return answer(response, 422, QStringLiteral("error=md5 mismatch\n") + offsetLine(0));
    case FinishResult::Damaged:
      return answer(response, 422, QStringLiteral("error=damaged package\n") + offsetLine(0));
    case FinishResult::Busy:
      return answer(response, 409, QStringLiteral("error=another request is writing\n") + offsetLine(outcome.offset));
    case FinishResult::Failed: return answer(response, 500, QStringLiteral("error=storage"));
  }
}

}  // namespace

std::optional<QString> RequireTicket(TicketStore& tickets, const httplib::Request& request,
                                     httplib::Response& response) {
  const QString ticket = QString::fromStdString(request.get_header_value(kTicketHeader));
  // An empty header never reaches the database.
  std::optional<QString> holder = ticket.isEmpty() ? std::nullopt : tickets.holder(ticket);
  if (!holder) answer(response, 401, QStringLiteral("error=no valid upload ticket"));
  return holder;
}

std::optional<QList<std::pair<QString, QString>>> ParseFormBody(const QByteArray& body) {
  QList<std::pair<QString, QString>> fields;
  // '+' becomes a blank before percent decoding, so an encoded %2B still gives a literal '+'.
  // Decoding is strict UTF-8, and one invalid sequence fails the whole body.
  const auto decode = [](QByteArray part, QString& out) {
    part.replace('+', ' ');
    const QByteArray bytes = QByteArray::fromPercentEncoding(part);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = utf8.decode(bytes);
    return !utf8.hasError();
  };
  for (const QByteArray& pair : body.split('&')) {
    // Example: "a=1&&b" gives (a, "1") and (b, ""). Empty pairs are skipped, and a key without '='
    // gets an empty value.
    if (pair.isEmpty()) continue;
    const qsizetype equals = pair.indexOf('=');
    QString key, value;
    if (!decode(equals < 0 ? pair : pair.left(equals), key)) return std::nullopt;
    if (equals >= 0 && !decode(pair.mid(equals + 1), value)) return std::nullopt;
    fields.append({key, value});
  }
  return fields;
}

void AddUploadRoutes(httplib::Server& server, TicketStore& tickets, UploadStore& uploads) {
  server.Post("/upload/start", [&](const httplib::Request& request, httplib::Response& response) {
    start(tickets, uploads, request, response);
  });
  // This handler takes a ContentReader, so httplib leaves the body to be read inside putChunk
  // instead of collecting it first.
  server.Put(R"(/upload/([0-9a-f]{32}))",
             [&](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
               putChunk(tickets, uploads, request, response, reader);
             });
  server.Get(R"(/upload/([0-9a-f]{32}))", [&](const httplib::Request& request, httplib::Response& response) {
    status(tickets, uploads, request, response);
  });
  server.Post(R"(/upload/([0-9a-f]{32})/finish)", [&](const httplib::Request& request, httplib::Response& response) {
    finish(tickets, uploads, request, response);
  });
}

}  // namespace vtl::service
