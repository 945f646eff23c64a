/*
 * Tests how the service host's addresses are built and checked. DownloadRequestUrl accepts a
 * scheme-less request only when it names the root's host and port, and takes the scheme from the
 * root. IsOnServiceHost accepts only http or https addresses on the root's host and port.
 * ServiceUrl joins a root and a path, adding http when the root has no scheme, and an optional
 * port.
 */
#include "online/service_host.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

TEST(ServiceHost, DownloadRequestsMustNameTheConfiguredHost) {
  struct Case {
    const char* root;
    const char* rest;
    const char* url;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080/makeonelikethis.aspx?id=7",
       "http://127.0.0.1:8080/makeonelikethis.aspx?id=7"},
      {"http://Shop.Example:8080", "shop.example:8080/p?id=1", "http://shop.example:8080/p?id=1"},
      {"https://shop.example", "shop.example/p?id=1", "https://shop.example/p?id=1"},
      {"https://shop.example", "shop.example:443/p", "https://shop.example:443/p"},
      {"http://shop.example", "shop.example:80/p", "http://shop.example:80/p"},
      {"http://127.0.0.1:8080", "127.0.0.1/p", nullptr},            // another port
      {"http://127.0.0.1:8080", "127.0.0.2:8080/p", nullptr},       // another host
      {"http://127.0.0.1:8080", "me@127.0.0.1:8080/p", nullptr},    // a user name
      {"http://127.0.0.1:8080", "127.0.0.1:8080@evil.example/p", nullptr},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/p", nullptr},  // a scheme of its own
      {"http://127.0.0.1:8080", "/etc/passwd", nullptr},
      {"http://127.0.0.1:8080", "", nullptr},
  };
  for (const Case& c : cases) {
    // The request comes first and the root second.
    const auto url = DownloadRequestUrl(QString::fromUtf8(c.rest), QString::fromUtf8(c.root));
    if (!c.url) {
      EXPECT_FALSE(url.has_value()) << c.root << " " << c.rest;
    } else {
      ASSERT_TRUE(url.has_value()) << c.root << " " << c.rest;
      EXPECT_EQ(url->toString(), QString::fromUtf8(c.url)) << c.root << " " << c.rest;
    }
  }
}

TEST(ServiceHost, AddressesOnTheHostAreWebAddressesOnly) {
  const QString root = QStringLiteral("http://127.0.0.1:8080");
  EXPECT_TRUE(IsOnServiceHost(QUrl(QStringLiteral("http://127.0.0.1:8080/template/A.tpt")), root));
  // Against an http root, https on the same host and port is accepted too.
  EXPECT_TRUE(IsOnServiceHost(QUrl(QStringLiteral("https://127.0.0.1:8080/template/A.tpt")), root));
  EXPECT_FALSE(IsOnServiceHost(QUrl(QStringLiteral("ftp://127.0.0.1:8080/A.tpt")), root));
  EXPECT_FALSE(IsOnServiceHost(QUrl(QStringLiteral("file:///etc/passwd")), root));
  EXPECT_FALSE(IsOnServiceHost(QUrl(QStringLiteral("http://127.0.0.1/A.tpt")), root));
  // An empty address is refused.
  EXPECT_FALSE(IsOnServiceHost(QUrl(), root));
}

TEST(ServiceHost, UrlsOfPathsOnTheHost) {
  // A trailing slash on the root does not double the path's slash.
  EXPECT_EQ(ServiceUrl(QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("/registe.aspx")).toString(),
            QStringLiteral("http://127.0.0.1:8080/registe.aspx"));
  EXPECT_EQ(ServiceUrl(QStringLiteral("shop.example"), QStringLiteral("/validate.aspx")).toString(),
            QStringLiteral("http://shop.example/validate.aspx"));
  // The port argument is put into the address even when the root has none.
  EXPECT_EQ(ServiceUrl(QStringLiteral("https://shop.example"), QStringLiteral("/a?id=0"), 9443).toString(),
            QStringLiteral("https://shop.example:9443/a?id=0"));
}

}  // namespace
}  // namespace vtl::online
