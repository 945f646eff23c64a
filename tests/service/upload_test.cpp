// Upload tickets and the upload protocol against the real host, on SQLite and
// on PostgreSQL: chunks, resume after SIGKILL, the checks before an upload is
// kept, and one user never reaching another's upload.
#include "upload_client.h"

#include "online/login_request.h"
#include "online/scramble.h"
#include "service/secret_token.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace vtl::test {
namespace {

// Equals the upload-chunk-bytes setting startHost passes, so tests can cut files at the host's
// chunk boundaries.
constexpr int kChunk = 16 * 1024;

class UploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipped whenever the storage reports a reason it cannot be used here.
    if (!storage.skipReason().isEmpty()) GTEST_SKIP() << storage.skipReason().toStdString();
    ASSERT_TRUE(startHost()) << host.output().toStdString();
  }

  bool startHost() {
    // Small limits keep the tests quick: 16 KiB chunks, uploads up to 1000000 bytes and at most 3
    // unfinished uploads per user.
    const bool up = host.start({QStringLiteral("--set"), QStringLiteral("upload-chunk-bytes=%1").arg(kChunk),
                                QStringLiteral("--set"), QStringLiteral("max-upload-bytes=1000000"),
                                QStringLiteral("--set"), QStringLiteral("max-unfinished-uploads=3")});
    // A new client is taken on every start, since tests restart the host after stopping or killing
    // it.
    http = host.client();
    return up;
  }

  // A user logged in; their ticket.
  QString user(const QString& stem, QString* name = nullptr) {
    const QString n = UniqueName(stem);
    if (name) *name = n;
    return RegisterAndLogIn(*http, n, QStringLiteral("password1"));
  }

  // Every file of the host's uploads folder with its bytes.
  QMap<QString, QByteArray> storedFiles() {
    QMap<QString, QByteArray> out;
    // Walks every subfolder, so part files and kept files are found wherever under uploads the
    // host places them.
    QDirIterator it(storage.dataFolder() + QStringLiteral("/uploads"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) out.insert(f.fileName(), f.readAll());
    }
    return out;
  }

  HostStorage storage;
  HostProcess host{storage};
  std::unique_ptr<httplib::Client> http;
};

TEST_F(UploadTest, OnlyAnAcceptedLoginGetsATicketAndOnlyItsDigestIsStored) {
  const QString name = UniqueName(QStringLiteral("tina"));
  const QString ticket = RegisterAndLogIn(*http, name, QStringLiteral("password1"));
  // A ticket is 64 lowercase hex digits.
  ASSERT_TRUE(service::IsLowerHex(ticket, 64)) << ticket.toStdString();
  // The same name with the wrong password is refused with "false" and no ticket header.
  auto refused = PostLogin(*http, online::LoginRequestBody(QString::fromLatin1(online::kDefaultScrambleKey), name,
                                                          QStringLiteral("password2")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->body, "false");
  EXPECT_FALSE(refused->has_header("X-Upload-Ticket"));
  // A second login gets a ticket of its own.
  EXPECT_NE(RegisterAndLogIn(*http, name, QStringLiteral("password1")), ticket);

  QSqlQuery q(storage.open());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT ticket_hash FROM upload_tickets")));
  bool found = false;
  // No row may hold the ticket as given; one must hold its SHA-256 hex digest.
  while (q.next()) {
    EXPECT_NE(q.value(0).toString(), ticket);
    found = found || q.value(0).toString() == service::Sha256Hex(ticket);
  }
  EXPECT_TRUE(found);
}

TEST_F(UploadTest, AnUploadInChunksIsKeptWholeAndAnsweredWithItsDigest) {
  QString name;
  UploadClient client(*http, user(QStringLiteral("ulla"), &name));
  const QByteArray file = UploadFile({name, QStringLiteral("album"), 1, 11, 9000});
  // More than five chunks, so the upload spans many puts and the status check at three chunks
  // falls mid-way.
  ASSERT_GT(file.size(), 5 * kChunk);
  const QString md5 = Md5Hex(file);

  // The digest is declared in upper case; the finish answer later reports the lowercase form, so
  // case does not matter to the host.
  auto started = client.start(QStringLiteral("海边的夏天"), file.size(), md5.toUpper());
  ASSERT_TRUE(started);
  ASSERT_EQ(started->status, 200) << started->body;
  auto fields = Fields(started->body);
  const QString id = fields.value(QStringLiteral("id"));
  EXPECT_TRUE(service::IsLowerHex(id, 32));
  EXPECT_EQ(fields.value(QStringLiteral("offset")), QStringLiteral("0"));
  EXPECT_EQ(fields.value(QStringLiteral("chunk")).toInt(), kChunk);
  EXPECT_EQ(fields.value(QStringLiteral("state")), QStringLiteral("receiving"));

  // Refusals that store nothing: a chunk too large, one past the declared
  // size, one at the wrong offset.
  auto tooLarge = client.put(id, 0, file.left(kChunk + 1));
  ASSERT_TRUE(tooLarge);
  // kChunk + 1 bytes is one over the chunk size, refused with 413.
  EXPECT_EQ(tooLarge->status, 413);
  auto wrong = client.put(id, 10, file.mid(10, 100));
  ASSERT_TRUE(wrong);
  // A put at offset 10 while the host holds 0 bytes is a conflict, and the answer tells the offset
  // the host expects.
  EXPECT_EQ(wrong->status, 409);
  EXPECT_EQ(Fields(wrong->body).value(QStringLiteral("offset")), QStringLiteral("0"));

  qint64 offset = 0;
  // Each step continues from the host's offset, which after a full chunk is a multiple of kChunk
  // and at the end equals the file size.
  while (offset < file.size()) {
    const QByteArray chunk = file.mid(offset, kChunk);
    auto r = client.put(id, offset, chunk);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    offset = Fields(r->body).value(QStringLiteral("offset")).toLongLong();
    ASSERT_EQ(offset % kChunk == 0 || offset == file.size(), true);
    // At three chunks the status answer holds exactly offset, size and state, nothing more.
    if (offset == 3 * kChunk) {
      auto status = client.status(id);
      ASSERT_TRUE(status);
      EXPECT_EQ(Fields(status->body), (QMap<QString, QString>{{QStringLiteral("offset"), QString::number(3 * kChunk)},
                                                              {QStringLiteral("size"), QString::number(file.size())},
                                                              {QStringLiteral("state"), QStringLiteral("receiving")}}));
    }
  }
  // Once every byte is in, even one more byte at the end offset is refused with 400.
  auto past = client.put(id, offset, QByteArray("x"));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->status, 400);

  // Finished by a POST with no length at all: it has no body, and is answered.
  QTcpSocket socket;
  // A raw socket sends the request exactly as written, with no Content-Length header and no body.
  socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(host.port()));
  ASSERT_TRUE(socket.waitForConnected(5000));
  socket.write("POST /upload/" + id.toLatin1() + "/finish HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Upload-Ticket: " +
               client.ticket().toLatin1() + "\r\nConnection: close\r\n\r\n");
  QByteArray answer;
  while (socket.waitForReadyRead(10000)) answer += socket.readAll();
  ASSERT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
  // The body starts after the blank line; md5 is the lowercase digest of the file.
  EXPECT_EQ(Fields(answer.mid(answer.indexOf("\r\n\r\n") + 4).toStdString()),
            (QMap<QString, QString>{{QStringLiteral("md5"), md5}, {QStringLiteral("state"), QStringLiteral("complete")}}));
  // The kept file is the upload, byte for byte, and the only file there is.
  const auto files = storedFiles();
  ASSERT_EQ(files.size(), 1);
  // The kept file is named by the upload id with the .albm suffix, and no part file is left beside
  // it.
  EXPECT_TRUE(files.firstKey().endsWith(id + QStringLiteral(".albm")));
  EXPECT_EQ(files.first(), file);
  // Starting it again tells it is there.
  auto again = client.start(QStringLiteral("again"), file.size(), md5);
  ASSERT_TRUE(again);
  EXPECT_EQ(Fields(again->body).value(QStringLiteral("id")), id);
  EXPECT_EQ(Fields(again->body).value(QStringLiteral("state")), QStringLiteral("complete"));
  EXPECT_EQ(Fields(again->body).value(QStringLiteral("offset")).toLongLong(), file.size());
}

TEST_F(UploadTest, BadStartsAndLimitsAreRefused) {
  QString name;
  UploadClient client(*http, user(QStringLiteral("vera"), &name));
  // A well-formed 32-hex digest; the cases below break one field at a time.
  const QString md5(32, QLatin1Char('a'));
  struct Case {
    std::string body;
    int status;
  };
  // Missing or non-hex md5, an empty name and a size that is negative, zero or not a number give
  // 400; a size one byte over max-upload-bytes gives 413.
  const Case cases[] = {
      {"name=a&size=10", 400},
      {"name=a&size=10&md5=xyz", 400},
      {"name=&size=10&md5=" + md5.toStdString(), 400},
      {"name=a&size=-1&md5=" + md5.toStdString(), 400},
      {"name=a&size=0&md5=" + md5.toStdString(), 400},
      {"name=a&size=ten&md5=" + md5.toStdString(), 400},
      {"name=a&size=1000001&md5=" + md5.toStdString(), 413},
  };
  httplib::Headers headers{{"X-Upload-Ticket", client.ticket().toStdString()}};
  for (const Case& c : cases) {
    auto r = http->Post("/upload/start", headers, c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->status, c.status) << c.body << " " << r->body;
  }
  // Unfinished uploads per user are bounded (3 in this test).
  for (int i = 0; i < 3; ++i) {
    // Sizes 100, 101 and 102 make three distinct unfinished uploads, filling the limit of 3.
    auto r = client.start(QStringLiteral("a"), 100 + i, md5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
  }
  auto fourth = client.start(QStringLiteral("a"), 200, md5);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->status, 429);
  // The same upload again is a resume, not a new one.
  auto resumed = client.start(QStringLiteral("a"), 101, md5);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->status, 200);
  // One left alone for a day makes room; the others stay.
  {
    QSqlQuery q(storage.open());
    // Moving updated_at 25 hours back makes the size-102 upload more than a day old.
    q.prepare(QStringLiteral("UPDATE uploads SET updated_at = ? WHERE size = 102"));
    q.addBindValue(QDateTime::currentSecsSinceEpoch() - 25 * 3600);
    ASSERT_TRUE(q.exec());
  }
  // The stale upload is dropped to make room, so the size-200 start succeeds with 3 still
  // unfinished.
  auto afterADay = client.start(QStringLiteral("a"), 200, md5);
  ASSERT_TRUE(afterADay);
  EXPECT_EQ(afterADay->status, 200);
  QSqlQuery sizes(storage.open());
  ASSERT_TRUE(sizes.exec(QStringLiteral("SELECT size FROM uploads ORDER BY size")));
  QList<qint64> left;
  while (sizes.next()) left << sizes.value(0).toLongLong();
  // Only the stale upload went, its row and its file both, as the count of 3 stored files shows.
  EXPECT_EQ(left, (QList<qint64>{100, 101, 200}));
  EXPECT_EQ(storedFiles().size(), 3);
}

TEST_F(UploadTest, WithoutAValidTicketNothingIsReachedAndOthersUploadsDoNotExist) {
  QString annName;
  UploadClient ann(*http, user(QStringLiteral("ann"), &annName));
  const QByteArray file = UploadFile({annName});
  auto started = ann.start(QStringLiteral("a"), file.size(), Md5Hex(file));
  ASSERT_TRUE(started);
  const QString id = Fields(started->body).value(QStringLiteral("id"));
  // Ann now holds 1000 bytes, the offset checked at the end.
  ASSERT_EQ(ann.put(id, 0, file.left(1000))->status, 200);

  // An expired ticket of Ann's, stored as the host stores them.
  const QString expired = service::NewSecretHex(32);
  {
    QSqlQuery q(storage.open());
    // Hash, case-folded name and an expiry one second past mimic a ticket the host issued that has
    // just run out.
    q.prepare(QStringLiteral("INSERT INTO upload_tickets (ticket_hash, name_key, expires_at) VALUES (?, ?, ?)"));
    q.addBindValue(service::Sha256Hex(expired));
    q.addBindValue(annName.toCaseFolded());
    q.addBindValue(QDateTime::currentSecsSinceEpoch() - 1);
    ASSERT_TRUE(q.exec());
  }
  // Four kinds of bad ticket, none, expired, well-formed but unknown, and not hex, must each get
  // 401 on every route.
  for (const QString& ticket : {QString(), expired, QString(64, QLatin1Char('0')), QStringLiteral("not-hex")}) {
    UploadClient stranger(*http, ticket);
    EXPECT_EQ(stranger.start(QStringLiteral("a"), 10, QString(32, QLatin1Char('b')))->status, 401);
    EXPECT_EQ(stranger.status(id)->status, 401);
    EXPECT_EQ(stranger.finish(id)->status, 401);
    // A put that got through would move Ann's offset past 1000, which the last check rules out.
    auto put = stranger.put(id, 1000, file.mid(1000, 10));
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 401);
  }
  // Bob's ticket is valid, but Ann's upload is not his to see.
  UploadClient bob(*http, user(QStringLiteral("bob")));
  // Bob gets 404, as for an id that does not exist, so he cannot tell Ann's upload is there.
  EXPECT_EQ(bob.status(id)->status, 404);
  EXPECT_EQ(bob.finish(id)->status, 404);
  auto put = bob.put(id, 1000, file.mid(1000, 10));
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 404);
  auto status = ann.status(id);
  ASSERT_TRUE(status);
  // The refused puts from strangers and from Bob wrote nothing.
  EXPECT_EQ(Fields(status->body).value(QStringLiteral("offset")), QStringLiteral("1000"));
}

TEST_F(UploadTest, AFileThatFailsItsChecksIsDiscardedNotKept) {
  QString name;
  UploadClient client(*http, user(QStringLiteral("wu"), &name));
  const QByteArray sound = UploadFile({name});
  struct Case {
    const char* what;
    QByteArray file;
    QString declaredMd5;
    const char* error;
  };
  // One extra byte after a sound file; its digest is right, so only the package check can catch
  // it.
  const QByteArray trailing = sound + "!";
  // Each case names the bad file, the digest to declare (empty means the file's real one) and the
  // error finish must report.
  const Case cases[] = {
      {"digest differs", sound, Md5Hex(sound + "x"), "md5 mismatch"},
      {"trailing bytes", trailing, Md5Hex(trailing), "damaged package"},
      {"another user's album", UploadFile({UniqueName(QStringLiteral("other"))}), QString(), "damaged package"},
      {"spread count differs from the information", [&] {
         // Built for 11 spreads, then only the information is swapped for one claiming 12; "11"
         // and "12" have the same length, so the length prefix still fits and only the count
         // disagrees.
         UploadBook book{name};
         QByteArray f = UploadFile(book);
         book.spreads = 12;
         return f.replace(UploadInfo(UploadBook{name}), UploadInfo(book));
       }(), QString(), "damaged package"},
      {"not an album", QByteArray(5000, 'z'), QString(), "damaged package"},
  };
  for (const Case& c : cases) {
    const QString md5 = c.declaredMd5.isEmpty() ? Md5Hex(c.file) : c.declaredMd5;
    auto started = client.start(QStringLiteral("x"), c.file.size(), md5);
    ASSERT_TRUE(started) << c.what;
    ASSERT_EQ(started->status, 200) << c.what << started->body;
    const QString id = Fields(started->body).value(QStringLiteral("id"));
    for (qint64 offset = 0; offset < c.file.size(); offset += kChunk) {
      // Every chunk is accepted; the checks run only at finish.
      ASSERT_EQ(client.put(id, offset, c.file.mid(offset, kChunk))->status, 200) << c.what;
    }
    auto finished = client.finish(id);
    ASSERT_TRUE(finished) << c.what;
    // A refused file is answered 422 with the reason in its error field.
    EXPECT_EQ(finished->status, 422) << c.what;
    EXPECT_EQ(Fields(finished->body).value(QStringLiteral("error")), QLatin1String(c.error)) << c.what;
    // Discarded: back to the start, nothing kept.
    EXPECT_EQ(Fields(client.status(id)->body).value(QStringLiteral("offset")), QStringLiteral("0")) << c.what;
    for (const QString& path : storedFiles().keys()) {
      EXPECT_FALSE(path.endsWith(QStringLiteral(".albm"))) << c.what;
    }
    // Unfinished uploads count against the limit; this one is done with.
    QSqlQuery q(storage.open());
    // Deleting the row frees its slot; five cases against a limit of 3 would otherwise meet 429 on
    // the fourth start.
    q.prepare(QStringLiteral("DELETE FROM uploads WHERE id = ?"));
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
  }
}

// Sends the headers of a chunk and part of its body, then leaves the
// connection open: the host has the bytes in its part file but never the whole.
void sendPartOfAChunk(int port, const QString& ticket, const QString& id, qint64 offset, const QByteArray& body,
                      int sent, QTcpSocket& socket) {
  // The caller owns the socket, so the connection stays open after this returns; an ASSERT failure
  // here leaves only this helper.
  socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
  ASSERT_TRUE(socket.waitForConnected(5000));
  const QByteArray head = "PUT /upload/" + id.toLatin1() + "?offset=" + QByteArray::number(offset) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Upload-Ticket: " + ticket.toLatin1() +
                          "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n";
  // Content-Length announces the whole chunk but only sent bytes go out, so the host keeps waiting
  // for the rest.
  socket.write(head + body.left(sent));
  ASSERT_TRUE(socket.waitForBytesWritten(5000));
}

TEST_F(UploadTest, AHostKilledInTheMiddleOfAChunkResumesAtTheStoredOffset) {
  QString name;
  const QString ticket = user(QStringLiteral("xia"), &name);
  UploadClient client(*http, ticket);
  const QByteArray file = UploadFile({name, QStringLiteral("album"), 1, 11, 9000});
  auto started = client.start(QStringLiteral("x"), file.size(), Md5Hex(file));
  ASSERT_TRUE(started);
  const QString id = Fields(started->body).value(QStringLiteral("id"));
  ASSERT_EQ(client.put(id, 0, file.left(kChunk))->status, 200);
  ASSERT_EQ(client.put(id, kChunk, file.mid(kChunk, kChunk))->status, 200);

  // Half of the third chunk reaches the part file; then the host dies.
  QTcpSocket socket;
  // Half a chunk, 8 KiB, beyond the two accepted chunks.
  sendPartOfAChunk(host.port(), ticket, id, 2 * kChunk, file.mid(2 * kChunk, kChunk), kChunk / 2, socket);
  const QString part = [&] {
    for (const QString& path : storedFiles().keys()) {
      if (path.endsWith(id + QStringLiteral(".part"))) return path;
    }
    return QString();
  }();
  ASSERT_FALSE(part.isEmpty());
  // Polls up to 100 times, 20 ms apart (about 2 seconds), until the part file holds more than the
  // two accepted chunks, showing the host writes bytes as they arrive.
  for (int i = 0; i < 100 && QFileInfo(part).size() <= 2 * kChunk; ++i) QThread::msleep(20);
  EXPECT_GT(QFileInfo(part).size(), 2 * kChunk);
  // Killed mid-chunk, with no chance to tidy up, before the socket is dropped.
  host.kill();
  socket.abort();

  ASSERT_TRUE(startHost()) << host.output().toStdString();
  // Cut back at start; the ticket is still good (it lives in the database).
  EXPECT_EQ(QFileInfo(part).size(), 2 * kChunk);
  UploadClient resumed(*http, ticket);
  // Same size and digest find the same upload, now resuming at 32768 bytes.
  auto again = resumed.start(QStringLiteral("x"), file.size(), Md5Hex(file));
  ASSERT_TRUE(again);
  ASSERT_EQ(again->status, 200);
  EXPECT_EQ(Fields(again->body).value(QStringLiteral("id")), id);
  EXPECT_EQ(Fields(again->body).value(QStringLiteral("offset")).toLongLong(), 2 * kChunk);
  // uploadWhole starts again and takes its first offset from the host, so only the remaining bytes
  // are sent.
  auto finished = resumed.uploadWhole(file);
  ASSERT_TRUE(finished);
  ASSERT_EQ(finished->status, 200) << finished->body;
  EXPECT_EQ(Fields(finished->body).value(QStringLiteral("md5")), Md5Hex(file));
  const auto files = storedFiles();
  bool kept = false;
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    // kept is true only if the .albm file equals the upload byte for byte.
    if (it.key().endsWith(id + QStringLiteral(".albm"))) kept = it.value() == file;
  }
  EXPECT_TRUE(kept);
}

TEST_F(UploadTest, AFileRenamedButNotMarkedCompleteIsCheckedAgain) {
  // The host stopped between keeping the file and saying so: the upload is
  // still unfinished, and finishing it again checks the file and keeps it.
  QString name;
  UploadClient client(*http, user(QStringLiteral("yan"), &name));
  const QByteArray file = UploadFile({name});
  auto started = client.start(QStringLiteral("x"), file.size(), Md5Hex(file));
  ASSERT_TRUE(started);
  const QString id = Fields(started->body).value(QStringLiteral("id"));
  // The two puts deliver the whole file, so every byte is in the part file but finish is never
  // called.
  ASSERT_EQ(client.put(id, 0, file.left(kChunk))->status, 200);
  ASSERT_EQ(client.put(id, kChunk, file.mid(kChunk))->status, 200);
  // The host is down while the test renames the file behind its back.
  host.stop();
  // The only stored file is the part file.
  const QString part = storedFiles().firstKey();
  ASSERT_TRUE(part.endsWith(QStringLiteral(".part")));
  QString kept = part;
  kept.replace(QStringLiteral(".part"), QStringLiteral(".albm"));
  // The rename mimics the host stopping after keeping the file but before recording the upload as
  // complete.
  ASSERT_TRUE(QFile::rename(part, kept));

  ASSERT_TRUE(startHost()) << host.output().toStdString();
  // On start the host finds a kept file for an unfinished upload and moves it back to its part
  // name.
  EXPECT_TRUE(QFileInfo::exists(part));
  EXPECT_FALSE(QFileInfo::exists(kept));
  UploadClient again(*http, client.ticket());
  EXPECT_EQ(Fields(again.status(id)->body).value(QStringLiteral("state")), QStringLiteral("receiving"));
  // Finishing runs every check again on the part file and only then keeps it under the .albm name.
  auto finished = again.finish(id);
  ASSERT_TRUE(finished);
  ASSERT_EQ(finished->status, 200) << finished->body;
  const auto files = storedFiles();
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files.firstKey(), kept);
  EXPECT_EQ(files.first(), file);
}

}  // namespace
}  // namespace vtl::test
