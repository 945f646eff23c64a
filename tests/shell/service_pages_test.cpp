#include "shell/service_pages.h"

#include "support/test_folder.h"

#include <gtest/gtest.h>

using namespace vtl;

namespace {

struct LinkCase {
  const char* link;
  const char* rest;  // nullptr: not a download request
};

class DownloadRequestTest : public ::testing::TestWithParam<LinkCase> {};

}  // namespace

TEST_P(DownloadRequestTest, TakesTheTextAfterTheScheme) {
  const LinkCase& c = GetParam();
  const std::optional<QString> rest = shell::DownloadRequestOf(QString::fromUtf8(c.link));
  if (!c.rest) {
    EXPECT_FALSE(rest.has_value()) << c.link;
  } else {
    ASSERT_TRUE(rest.has_value()) << c.link;
    EXPECT_EQ(*rest, QString::fromUtf8(c.rest));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, DownloadRequestTest,
    ::testing::Values(LinkCase{"vtl://album?id=1172", "album?id=1172"},
                      LinkCase{"VTL://Album/Get?ID=7", "Album/Get?ID=7"},  // prefix in any case, rest as is
                      LinkCase{"vtl://a%20b c", "a%20b c"},
                      LinkCase{"vtl://x", "x"},
                      LinkCase{"vtl://", nullptr},  // the prefix alone is no request
                      LinkCase{"vtl:/album", nullptr},
                      LinkCase{"http://vtl://album", nullptr},
                      LinkCase{"", nullptr}));

TEST(ServicePages, HomeAndFailureText) {
  test::TestFolder folder;
  qunsetenv(shell::kServiceHostVariable);
  shell::ProgramSettings settings(folder.path(QStringLiteral("folimora.ini")));
  settings.setServiceHost(QStringLiteral("http://photos.example:9000/"));
  EXPECT_EQ(shell::ServiceHomeUrl(settings).toString(), QStringLiteral("http://photos.example:9000/"));

  const QUrl page(QStringLiteral("http://photos.example:9000/sf_sample.htm?sf=1"));
  EXPECT_EQ(shell::PageFailedText(page, QStringLiteral(" 连接被拒绝 ")),
            QStringLiteral("无法打开网页：\nhttp://photos.example:9000/sf_sample.htm?sf=1\n（连接被拒绝）\n\n"
                           "请检查网络连接和服务地址，稍后再试。"));
  EXPECT_FALSE(shell::PageFailedText(page, QString()).contains(QStringLiteral("（")));
  EXPECT_TRUE(shell::IsDownloadScheme(QUrl(QStringLiteral("VTL://x"))));
  EXPECT_FALSE(shell::IsDownloadScheme(page));
}
