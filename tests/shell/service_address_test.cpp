#include "shell/service_address.h"

#include <gtest/gtest.h>

namespace vtl::shell {
namespace {

TEST(ServiceAddress, OnlyTheRootOfAWebHostIsKept) {
  struct Case {
    const char* typed;
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://photos.example:8080", "http://photos.example:8080"},
      {"  http://photos.example:8080/  ", "http://photos.example:8080"},
      {"photos.example", "http://photos.example"},
      {"127.0.0.1:9000", "http://127.0.0.1:9000"},
      {"HTTPS://Photos.Example", "https://photos.example"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"", nullptr},
      {"   ", nullptr},
      {"ftp://photos.example", nullptr},
      {"file:///etc/passwd", nullptr},
      {"http://me:secret@photos.example", nullptr},
      {"http://photos.example/shop", nullptr},
      {"http://photos.example/?a=1", nullptr},
      {"http://photos.example/#top", nullptr},
      {"http://photos example", nullptr},
      {"http://", nullptr},
      {"http://photos.example:99999", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> kept = NormalisedServiceHost(QString::fromUtf8(c.typed));
    if (!c.kept) {
      EXPECT_FALSE(kept.has_value()) << c.typed << " -> " << kept.value_or(QString()).toStdString();
    } else {
      ASSERT_TRUE(kept.has_value()) << c.typed;
      EXPECT_EQ(*kept, QString::fromUtf8(c.kept)) << c.typed;
    }
  }
}

}  // namespace
}  // namespace vtl::shell
