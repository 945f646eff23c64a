/*
 * Tests ProductDownload, which fetches a product description from the service host, downloads only
 * the templates that are missing locally or fail their check, and writes an album file. The
 * fixture starts the GUI application before TestHttpServer, because the server answers on the
 * application's event loop. Helpers build real template files with coloured previews and XML
 * descriptions that point at them. runDownload runs the download on a worker thread while the test
 * thread pumps events so that the server can answer, with a 20-second deadline. The tests check
 * which templates were requested, the statuses and progress, refusals that write nothing, and
 * cancellation.
 */
#include "online/product_download.h"

#include "album/album_file.h"
#include "online/template_check.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"
#include "support/gui_application.h"
#include "support/test_http_server.h"
#include "template/template_writer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

using test::TestHttpServer;

// AppFolderTest supplies `app`, the application folder whose Data/template and Data/Album
// subfolders the download reads and writes.
class ProductDownloadTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();  // before the server: it runs on the application's event loop
    AppFolderTest::SetUp();
    // The server is created only after the base SetUp and after the application exists; a server
    // that is not listening stops the test at once.
    m_server = std::make_unique<TestHttpServer>();
    ASSERT_TRUE(server().isListening());
  }

  // A real template file, its preview a small picture of `colour`.
  QByteArray makeTemplate(const QString& name, Qt::GlobalColor colour) {
    // A 40×30 preview filled with one colour is encoded as JPEG so that a later thumbnail can be
    // recognised by its colour.
    QImage preview(40, 30, QImage::Format_RGB32);
    preview.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    preview.save(&buffer, "JPEG");
    templates::TemplateHeader header;
    header.name = name.toLatin1();
    header.frameCount = 1;
    const QString path = scratch.path(name + QStringLiteral(".tpt"));
    // EXPECT rather than ASSERT, because this helper returns a value; the file is written to
    // scratch and read back so callers get the exact bytes to serve or install.
    EXPECT_TRUE(templates::WriteTemplateFile(path, header, jpeg, QByteArray(64, 'L')));
    return scratch.read(name + QStringLiteral(".tpt"));
  }

  // For example, id "A" gives root + "/template/A.tpt", the path the fixture serves templates at.
  QString templateUrl(const QString& id) const { return server().root() + QStringLiteral("/template/") + id + QStringLiteral(".tpt"); }
  QString request(const QString& target) const { return server().root().mid(7) + target; }  // without "http://"

  // A description of `spreads` spreads of (left, right) templates.
  static QByteArray description(const QString& albumId, const QList<QPair<QString, QString>>& spreads,
                                const std::function<QString(const QString&)>& url) {
    // The page count is the number of spreads. Every ID and URL is HTML-escaped so that odd IDs
    // such as "../P1" reach the parser as written.
    QString xml = QStringLiteral("<AlbumInfo><AlbumID>%1</AlbumID><AlbumName>方册</AlbumName><AlbumSize>1</AlbumSize>"
                                 "<ALbumPageCount>%2</ALbumPageCount><TempLates>")
                      .arg(albumId.toHtmlEscaped())
                      .arg(spreads.size());
    // Spread n gets the tag TempLateINDEX(n+1), holding its left and right IDs and their URLs; an
    // empty right ID still gets tags, with the URL built from "".
    for (int n = 0; n < spreads.size(); ++n) {
      const QString tag = QStringLiteral("TempLateINDEX") + QString::number(n + 1);
      xml += QStringLiteral("<%1><TemplateID0>%2</TemplateID0><TemplateID1>%3</TemplateID1>"
                            "<TemplateDownloadUrl0>%4</TemplateDownloadUrl0><TemplateDownloadUrl1>%5</TemplateDownloadUrl1></%1>")
                 .arg(tag, spreads[n].first.toHtmlEscaped(), spreads[n].second.toHtmlEscaped(),
                      url(spreads[n].first).toHtmlEscaped(), url(spreads[n].second).toHtmlEscaped());
    }
    return (xml + QStringLiteral("</TempLates></AlbumInfo>")).toUtf8();
  }
  QByteArray description(const QString& albumId, const QList<QPair<QString, QString>>& spreads) {
    // Points every template at the test server's /template/ path.
    return description(albumId, spreads, [this](const QString& id) { return templateUrl(id); });
  }

  // Runs the download on a worker while this thread serves the requests.
  DownloadOutcome runDownload(ProductDownload& download, const std::function<void()>& whileRunning = {}) {
    // The lambda holds `download` by reference, which is sound only because this function does not
    // return before the future is finished or the deadline has passed.
    QFuture<DownloadOutcome> future = QtConcurrent::run([&download] { return download.run(); });
    const QDeadlineTimer deadline(20000);
    while (!future.isFinished() && !deadline.hasExpired()) {
      // Each turn serves events for up to 20 ms and then calls whileRunning, which lets a test act
      // mid-transfer, as the cancel test does.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (whileRunning) whileRunning();
    }
    EXPECT_TRUE(future.isFinished()) << "the download did not end";
    // If the deadline expired, result() still blocks until the worker ends; the EXPECT above
    // records the overrun first.
    return future.result();
  }

  QString templatePath(const QString& id) const { return app.path(QStringLiteral("Data/template/") + id + QStringLiteral(".tpt")); }
  QString productPath(const QString& id) const { return app.path(QStringLiteral("Data/Album/") + id + QStringLiteral(".abm")); }
  QStringList albumFolder() const { return QDir(app.path(QStringLiteral("Data/Album"))).entryList(QDir::Files); }

  TestHttpServer& server() { return *m_server; }
  const TestHttpServer& server() const { return *m_server; }
  std::unique_ptr<TestHttpServer> m_server;
  // Holds the freshly built templates before they are served or installed in `app`.
  test::TestFolder scratch;
};

// A is installed and sound, B is installed with one bit flipped, C is absent and D is sound, so
// only B and C should be fetched.
TEST_F(ProductDownloadTest, FetchesMissingAndDamagedTemplatesOnlyAndWritesTheProduct) {
  const QByteArray a = makeTemplate(QStringLiteral("A"), Qt::red);
  const QByteArray b = makeTemplate(QStringLiteral("B"), Qt::green);
  const QByteArray c = makeTemplate(QStringLiteral("C"), Qt::blue);
  const QByteArray d = makeTemplate(QStringLiteral("D"), Qt::yellow);
  app.write(QStringLiteral("Data/template/A.tpt"), a);
  QByteArray damaged = b;
  // Flipping the lowest bit of the third-last byte leaves the size unchanged but spoils the check.
  damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 1);
  app.write(QStringLiteral("Data/template/B.tpt"), damaged);  // wrong CRC
  app.write(QStringLiteral("Data/template/D.tpt"), d);
  // C is missing.
  for (const auto& [id, bytes] : {std::pair{"A", a}, {"B", b}, {"C", c}, {"D", d}})
    server().setPage("/template/" + QByteArray(id) + ".tpt", bytes);
  // Two spreads, (A, B) and (C, D), make four templates, and overall progress rises by 25 for each
  // one: 25, 50, 75, 100.
  const QByteArray doc = description(QStringLiteral("P7"), {{"A", "B"}, {"C", "D"}});
  server().setPage("/makeonelikethis.aspx?id=7", doc);

  ProductDownload download(request(QStringLiteral("/makeonelikethis.aspx?id=7")), FromProductWindow, server().root());
  QStringList statuses;
  QList<int> overall;
  QObject::connect(&download, &ProductDownload::statusChanged, [&](const QString& s) { statuses << s; });
  QObject::connect(&download, &ProductDownload::overallProgress, [&](int p) { overall << p; });
  const DownloadOutcome outcome = runDownload(download);
  ASSERT_EQ(outcome.result, DownloadOutcome::Done) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.albumId, QStringLiteral("P7"));
  EXPECT_EQ(outcome.sizeClass, 1);
  EXPECT_EQ(outcome.templatesFetched, 2);
  // The request counts show that sound local files are never fetched again.
  EXPECT_EQ(server().count("/template/A.tpt"), 0);
  EXPECT_EQ(server().count("/template/B.tpt"), 1);
  EXPECT_EQ(server().count("/template/C.tpt"), 1);
  EXPECT_EQ(server().count("/template/D.tpt"), 0);
  for (const char* id : {"A", "B", "C", "D"}) EXPECT_TRUE(CheckTemplateFile(QString::fromLatin1(id))) << id;
  // The damaged B is overwritten with the served bytes, not patched.
  EXPECT_EQ(app.read(QStringLiteral("Data/template/B.tpt")), b);

  QByteArray bytes;
  QString text;
  // The album file stores the description under the part "XML" and a picture under "THUMB".
  ASSERT_TRUE(album::ReadAlbumPart(productPath(QStringLiteral("P7")), QStringLiteral("XML"), bytes, text));
  EXPECT_EQ(text, QString::fromUtf8(doc));
  ASSERT_TRUE(album::ReadAlbumPart(productPath(QStringLiteral("P7")), QStringLiteral("THUMB"), bytes, text));
  const QImage thumbnail = QImage::fromData(bytes);
  ASSERT_FALSE(thumbnail.isNull());
  // The first spread's right template lends its preview.
  EXPECT_GT(qGreen(thumbnail.pixel(20, 15)), 200);
  EXPECT_LT(qRed(thumbnail.pixel(20, 15)), 60);

  // Six statuses in this fixed order, two of them naming a spread.
  EXPECT_EQ(statuses, (QStringList{QStringLiteral("下载相册 2/4"), QStringLiteral("下载相册 2/4"),
                                   QStringLiteral("正在下载第1页模版"), QStringLiteral("下载相册 4/4"),
                                   QStringLiteral("正在下载第2页模版"), QStringLiteral("下载相册 4/4")}));
  EXPECT_EQ(overall, (QList<int>{25, 50, 75, 100}));
}

// One spread whose right ID is empty, so only A is fetched.
TEST_F(ProductDownloadTest, OutsideTheProductWindowPagesAreNotCounted) {
  server().setPage("/template/A.tpt", makeTemplate(QStringLiteral("A"), Qt::red));
  server().setPage("/d", description(QStringLiteral("P8"), {{"A", ""}}));
  ProductDownload download(request(QStringLiteral("/d")), FromElsewhere, server().root());
  QStringList statuses;
  QObject::connect(&download, &ProductDownload::statusChanged, [&](const QString& s) { statuses << s; });
  ASSERT_EQ(runDownload(download).result, DownloadOutcome::Done);
  // FromElsewhere leaves only the per-spread status; the counted ones seen in the first test are
  // absent.
  EXPECT_EQ(statuses, QStringList{QStringLiteral("正在下载第1页模版")});
  EXPECT_TRUE(QFileInfo::exists(productPath(QStringLiteral("P8"))));
}

TEST_F(ProductDownloadTest, RefusedRequestsWriteNothing) {
  const QByteArray good = makeTemplate(QStringLiteral("G"), Qt::red);
  QByteArray broken = good;
  // Flipping bit 2 of byte 60 gives a file that is served in full but fails its check.
  broken[60] = static_cast<char>(broken[60] ^ 4);
  server().setPage("/template/G.tpt", good);
  server().setPage("/template/Broken.tpt", broken);
  // The test server's port, taken from its root, so cases can name the same port on another host.
  const QString port = QString::number(QUrl(server().root()).port());
  const auto onHost = [this](const QString& id) { return templateUrl(id); };
  struct Case {
    const char* what;
    QString request;          // after "vtl://"
    QByteArray target;        // the page served there
    QByteArray page;
    DownloadLimits limits = {};
  };
  // Each case either changes the address asked for, the description served at /d, or the limits.
  // Every case must end as Failed with a reason and must leave nothing behind.
  const QList<Case> cases = {
      {"another host", QStringLiteral("127.0.0.2:") + port + QStringLiteral("/d"), "/d",
       description(QStringLiteral("P1"), {{"G", "G"}})},
      {"another port", QStringLiteral("127.0.0.1:1/d"), "/d", description(QStringLiteral("P1"), {{"G", "G"}})},
      {"a user name in the address", QStringLiteral("x@127.0.0.1:") + port + QStringLiteral("/d"), "/d",
       description(QStringLiteral("P1"), {{"G", "G"}})},
      {"a scheme of its own", QStringLiteral("file:///etc/passwd"), "/d", description(QStringLiteral("P1"), {{"G", "G"}})},
      {"template on another host", request(QStringLiteral("/d")), "/d",
       description(QStringLiteral("P1"), {{"G", "G"}},
                   [&](const QString& id) { return QStringLiteral("http://127.0.0.2:") + port + QStringLiteral("/template/") + id + QStringLiteral(".tpt"); })},
      {"template as a local file", request(QStringLiteral("/d")), "/d",
       description(QStringLiteral("P1"), {{"G", "G"}}, [](const QString&) { return QStringLiteral("file:///etc/passwd"); })},
      {"album ID with a folder", request(QStringLiteral("/d")), "/d", description(QStringLiteral("../P1"), {{"G", "G"}}, onHost)},
      {"album ID with a separator", request(QStringLiteral("/d")), "/d", description(QStringLiteral("a/P1"), {{"G", "G"}}, onHost)},
      {"empty album ID", request(QStringLiteral("/d")), "/d", description(QString(), {{"G", "G"}}, onHost)},
      {"template ID with a folder", request(QStringLiteral("/d")), "/d",
       description(QStringLiteral("P1"), {{"..\\G", "G"}}, onHost)},
      {"not XML", request(QStringLiteral("/d")), "/d", "this is no description"},
      {"empty answer", request(QStringLiteral("/d")), "/d", ""},
      {"no such page", request(QStringLiteral("/missing")), "/d", description(QStringLiteral("P1"), {{"G", "G"}})},
      {"description over its limit", request(QStringLiteral("/d")), "/d", description(QStringLiteral("P1"), {{"G", "G"}}),
       DownloadLimits{100, 64 << 20, 500}},
      {"template over its limit", request(QStringLiteral("/d")), "/d", description(QStringLiteral("P1"), {{"G", "G"}}),
       DownloadLimits{1 << 20, 200, 500}},
      {"template that fails its check", request(QStringLiteral("/d")), "/d",
       description(QStringLiteral("P1"), {{"Broken", "G"}})},
  };
  // setPage replaces /d on every pass, so each case sees only its own description. Files left by a
  // case would show up in the checks of the following ones.
  for (const Case& c : cases) {
    server().setPage(c.target, c.page);
    ProductDownload download(c.request, FromProductWindow, server().root(), c.limits);
    const DownloadOutcome outcome = runDownload(download);
    EXPECT_EQ(outcome.result, DownloadOutcome::Failed) << c.what;
    EXPECT_FALSE(outcome.reason.isEmpty()) << c.what;
    EXPECT_TRUE(albumFolder().isEmpty()) << c.what;
    EXPECT_FALSE(QFileInfo::exists(templatePath(QStringLiteral("Broken")))) << c.what;
    // Nothing may appear even beside the album folder, e.g. from an ID such as "../P1".
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data/P1.abm")))) << c.what;
  }
  // Refused before a single template was asked for, but for the last three.
  EXPECT_EQ(server().count("/template/Broken.tpt"), 1);
}

// A is served normally, while S is registered with setSlow and released only at the end, so the
// cancel arrives while S's transfer is under way.
TEST_F(ProductDownloadTest, CancelAbortsTheTransferAndWritesNoProduct) {
  server().setPage("/template/A.tpt", makeTemplate(QStringLiteral("A"), Qt::red));
  server().setSlow("/template/S.tpt", makeTemplate(QStringLiteral("S"), Qt::red));
  server().setPage("/d", description(QStringLiteral("P9"), {{"A", "S"}}));
  ProductDownload download(request(QStringLiteral("/d")), FromProductWindow, server().root());
  bool cancelled = false;
  const DownloadOutcome outcome = runDownload(download, [&] {
    // The cancel is sent once, as soon as the server has seen the request for S.
    if (!cancelled && server().count("/template/S.tpt") == 1) {
      download.cancel();
      cancelled = true;
    }
  });
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(outcome.result, DownloadOutcome::Cancelled);
  // A template completed before the cancel stays installed; the cancelled one and the product are
  // not written.
  EXPECT_TRUE(CheckTemplateFile(QStringLiteral("A")));  // fetched before: sound, kept
  EXPECT_FALSE(QFileInfo::exists(templatePath(QStringLiteral("S"))));
  EXPECT_TRUE(albumFolder().isEmpty());
  server().release("/template/S.tpt");
}

}  // namespace
}  // namespace vtl::online
