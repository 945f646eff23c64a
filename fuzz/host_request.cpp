// The service host's reading of what a request carries, on any bytes: the
// login body, identifiers from paths and queries, the registration form.
// Nothing may crash, and what is accepted must have the promised shape.
#include "service/request_parsing.h"

#include "online/scramble.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::service;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString key = QString::fromLatin1(vtl::online::kDefaultScrambleKey);

  if (const auto login = DecodeLoginBody(key, bytes)) {
    if (login->user.isEmpty() || login->user.contains(QStringLiteral("&p="))) std::abort();
  }
  const QString text = QString::fromUtf8(bytes);
  if (const auto id = ParseProductId(text)) {
    if (*id <= 0 || text.toInt() != *id) std::abort();
  }
  if (const auto size = ParseSizeClass(text)) {
    if (*size < 0 || *size > 2) std::abort();
  }
  if (const auto id = ParseTemplateId(text)) {
    if (id->contains(QLatin1Char('/')) || id->contains(QLatin1Char('\\')) || *id == QLatin1String("..")) std::abort();
  }
  const qsizetype third = text.size() / 3;
  const QString name = text.left(third);
  const QString password = text.mid(third, third);
  if (CheckRegistration(name, password, password).isEmpty()) {
    if (name.contains(QLatin1Char('&')) || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char(' '))) {
      std::abort();
    }
  }
  return 0;
}
