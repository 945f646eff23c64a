#pragma once
// The host's reading of what a request carries: numbers from the query, a
// template name from the path, the login body, the registration form. Each
// gives nothing (or a reason) for anything out of shape, never a guess.
#include "online/login_request.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vtl::service {

// A product identifier: 1 to 9 decimal digits, above 0.
std::optional<int> ParseProductId(const QString& text);
// A size class: "0", "1" or "2".
std::optional<int> ParseSizeClass(const QString& text);
// A template identifier as it stands in a download address: 1 to 64 of
// letters, digits, "_", "-" and "."; not "." or "..".
std::optional<QString> ParseTemplateId(const QString& text);

// The login body: bytes in the code page, unscrambled under `key`, read as
// "u=...&p=...". Nothing for anything else.
std::optional<online::LoginCredentials> DecodeLoginBody(const QString& key, const QByteArray& body);

// The registration form: an empty text when the entry can be registered,
// otherwise the reason shown to the user.
QString CheckRegistration(const QString& name, const QString& password, const QString& repeated);

}  // namespace vtl::service
