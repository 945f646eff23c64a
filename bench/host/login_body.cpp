// Writes the login request body the desktop program would send for USER and
// PASSWORD (scrambled under KEY, default the built-in one) to standard output,
// for the load benchmark's POST requests.
#include "online/login_request.h"
#include "online/scramble.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: host_login_body USER PASSWORD [KEY]\n");
    return 2;
  }
  const QString key = argc == 4 ? QString::fromUtf8(argv[3]) : QString::fromLatin1(vtl::online::kDefaultScrambleKey);
  const QByteArray body =
      vtl::online::LoginRequestBody(key, QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
  std::fwrite(body.constData(), 1, static_cast<size_t>(body.size()), stdout);
  return 0;
}
