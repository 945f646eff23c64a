/*
 * Drives RunUpload end to end against UploadReceiverStandIn on a loopback port. The fixture starts
 * the receiver, writes a seeded random file of 307217 bytes (300 KiB plus 17) and builds a request
 * with the receiver's root, the matching ticket and short retry pauses. With 64 KiB chunks that
 * file is four full chunks and one of 45073 bytes. Tests then set up the receiver (refusals, a
 * mid-file stop, a lying finish) or a cancel flag, and judge the outcome against what the receiver
 * stored and counted. Two plain tests cover answer parsing and the size and duration texts.
 */
#include "online/upload_transfer.h"

#include "support/test_folder.h"
#include "upload_receiver_stand_in.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <thread>

namespace vtl::online {
namespace {

using test::UploadReceiverStandIn;

// Matches the ticket the fixture's receiver is built with; tests swap in other tickets to be
// refused.
const QByteArray kTicket(64, 'a');

// The same seed gives the same bytes, so every file is reproducible; only the low byte of each
// generated value is kept.
QByteArray randomBytes(qint64 size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator random(seed);
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(random.generate() & 0xff);
  return bytes;
}

QString md5Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class UploadTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(receiver.start());
    content = randomBytes(300 * 1024 + 17, 7);
    path = folder.write(QStringLiteral("Upload/album one"), content);
  }

  UploadRequest request() const {
    UploadRequest r;
    r.host = receiver.root();
    r.ticket = QString::fromLatin1(kTicket);
    r.path = path;
    // Pauses of 20 to 200 ms keep retry tests quick. Giving up after 10 s leaves room for the
    // restart test's outage of roughly half a second.
    r.retry.firstPauseMs = 20;
    r.retry.longestPauseMs = 200;
    r.retry.giveUpAfterMs = 10000;
    return r;
  }

  // The one upload the receiver holds.
  UploadReceiverStandIn::Upload stored() const {
    // Expects exactly one upload. An empty map yields a default Upload, so the checks that follow
    // fail instead of crashing.
    const auto uploads = receiver.uploads();
    EXPECT_EQ(uploads.size(), 1u);
    return uploads.empty() ? UploadReceiverStandIn::Upload{} : uploads.begin()->second;
  }

  test::TestFolder folder;
  UploadReceiverStandIn receiver{kTicket, 64 * 1024};
  QByteArray content;
  QString path;
};

TEST_F(UploadTransferTest, SendsTheFileInChunksAndTheHostHoldsTheSameBytes) {
  std::vector<UploadProgress> seen;
  // nullptr means no cancel flag; the callback collects every progress report.
  const UploadOutcome outcome = RunUpload(request(), nullptr, [&](const UploadProgress& p) { seen.push_back(p); });
  ASSERT_EQ(outcome.result, UploadOutcome::Result::Done) << outcome.error.toStdString();
  EXPECT_EQ(outcome.md5, md5Hex(content));
  EXPECT_EQ(outcome.size, content.size());
  // A fresh receiver holds nothing, so the start answers offset 0 and nothing counts as resumed.
  EXPECT_FALSE(outcome.resumed);
  EXPECT_EQ(outcome.retries, 0);
  const auto upload = stored();
  EXPECT_TRUE(upload.complete);
  EXPECT_EQ(upload.data, content);
  // This equals the file size only if no chunk was stored twice.
  EXPECT_EQ(receiver.bytesReceived(), content.size());

  // Hashing comes first, the sent bytes never go back, the last report is the whole file.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().phase, UploadProgress::Phase::Hashing);
  qint64 sent = 0;
  for (const UploadProgress& p : seen) {
    EXPECT_EQ(p.total, content.size());
    if (p.phase != UploadProgress::Phase::Sending) continue;
    EXPECT_GE(p.done, sent);
    sent = p.done;
  }
  EXPECT_EQ(sent, content.size());
  EXPECT_EQ(seen.back().done, content.size());
}

TEST_F(UploadTransferTest, AnEmptyFileAndAFileOfExactlyOneChunkGoWhole) {
  // Covers an empty file, exactly one chunk, and one byte over a chunk. Each seed depends on the
  // size, so every file, and so every id, is distinct, and the receiver ends up holding three
  // uploads.
  for (const qint64 size : {qint64(0), qint64(64 * 1024), qint64(64 * 1024 + 1)}) {
    const QByteArray bytes = randomBytes(size, quint32(size + 1));
    UploadRequest r = request();
    r.path = folder.write(QStringLiteral("Upload/size%1").arg(size), bytes);
    const UploadOutcome outcome = RunUpload(r, nullptr);
    ASSERT_EQ(outcome.result, UploadOutcome::Result::Done) << size << outcome.error.toStdString();
    EXPECT_EQ(outcome.md5, md5Hex(bytes)) << size;
  }
  // All three, the empty one included, must be complete and hold every announced byte.
  for (const auto& [id, upload] : receiver.uploads()) {
    EXPECT_TRUE(upload.complete);
    EXPECT_EQ(upload.data.size(), upload.size);
  }
}

TEST_F(UploadTransferTest, ACancelledUploadResumesWhereTheHostStoppedOnTheNextRun) {
  std::atomic<bool> cancel{false};
  // Cancelled once the host holds some of the file.
  const UploadOutcome first = RunUpload(request(), &cancel, [&](const UploadProgress& p) {
    if (p.phase == UploadProgress::Phase::Sending && p.done > 100 * 1024) cancel = true;
  });
  EXPECT_EQ(first.result, UploadOutcome::Result::Cancelled);
  EXPECT_TRUE(first.error.isEmpty());
  // The held bytes must be a proper part of the file: some were stored, but not all.
  const qint64 held = stored().data.size();
  EXPECT_GT(held, 0);
  EXPECT_LT(held, content.size());
  EXPECT_FALSE(stored().complete);
  EXPECT_EQ(folder.read(QStringLiteral("Upload/album one")), content);  // the file stays

  const UploadOutcome second = RunUpload(request(), nullptr);
  ASSERT_EQ(second.result, UploadOutcome::Result::Done) << second.error.toStdString();
  EXPECT_TRUE(second.resumed);
  // The same md5 and size give the same id, so the second start finds the held bytes and answers
  // their count as the offset.
  EXPECT_EQ(second.uploadId, first.uploadId);
  EXPECT_EQ(stored().data, content);
  // Nothing the host held was sent again.
  EXPECT_EQ(receiver.bytesReceived(), content.size());
}

TEST_F(UploadTransferTest, CancelDuringTheDigestSendsNothing) {
  // Set before the run, so the client stops while hashing and no start request reaches the
  // receiver.
  std::atomic<bool> cancel{true};
  const UploadOutcome outcome = RunUpload(request(), &cancel);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Cancelled);
  EXPECT_EQ(receiver.startRequests(), 0);
}

TEST_F(UploadTransferTest, RefusedRequestsAreTriedAgainAfterAPause) {
  // The three refusals are answered before routing. Each one counts as a retry, and then the
  // upload goes through.
  receiver.failNext(3);
  const UploadOutcome outcome = RunUpload(request(), nullptr);
  ASSERT_EQ(outcome.result, UploadOutcome::Result::Done) << outcome.error.toStdString();
  EXPECT_EQ(outcome.retries, 3);
  EXPECT_EQ(stored().data, content);
}

TEST_F(UploadTransferTest, AHostThatGoesDownMidFileIsWaitedForAndTheUploadResumes) {
  // A PUT that takes the held bytes past 131072 stops the server right after storing them. With
  // full 64 KiB chunks that is the third PUT, at 196608 bytes.
  receiver.stopWhenPast(128 * 1024);
  std::thread restart([&] {
    // Down for a while, then back on the same port with what it had stored.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (receiver.bytesReceived() <= 128 * 1024) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After the stop, the receiver stays down for another 400 ms, so the client meets refused
    // connections and has to retry.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // start() rebinds the remembered port. The stored uploads belong to the object, not to the
    // server, so the client resumes from the held offset.
    receiver.start();
  });
  const UploadOutcome outcome = RunUpload(request(), nullptr);
  restart.join();
  ASSERT_EQ(outcome.result, UploadOutcome::Result::Done) << outcome.error.toStdString();
  EXPECT_GE(outcome.retries, 1);
  EXPECT_EQ(stored().data, content);
  // No byte was stored twice across the outage.
  EXPECT_EQ(receiver.bytesReceived(), content.size());
}

TEST_F(UploadTransferTest, RetryingEndsWhenNothingGetsThroughForTheGiveUpTime) {
  // Nothing listens, so every attempt fails to connect.
  receiver.stop();
  UploadRequest r = request();
  r.retry.giveUpAfterMs = 300;
  const UploadOutcome outcome = RunUpload(r, nullptr);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_GE(outcome.retries, 1);
  // Zero, because no request ever got an HTTP answer.
  EXPECT_EQ(outcome.httpStatus, 0);
}

TEST_F(UploadTransferTest, CancelEndsTheWaitBetweenRetries) {
  receiver.stop();
  UploadRequest r = request();
  // The first pause is a minute long, so the run ends well under ten seconds only if the cancel
  // cuts the wait short.
  r.retry.firstPauseMs = r.retry.longestPauseMs = 60000;
  std::atomic<bool> cancel{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const UploadOutcome outcome = RunUpload(r, &cancel);
  canceller.join();
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(UploadTransferTest, RefusalsTheHostWouldRepeatEndTheUploadAtOnce) {
  // A wrong ticket: refused, said so, not tried again.
  UploadRequest r = request();
  // A 64-character ticket that differs from kTicket, so ticketOk answers 401.
  r.ticket = QString(64, QLatin1Char('b'));
  UploadOutcome outcome = RunUpload(r, nullptr);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Failed);
  EXPECT_EQ(outcome.httpStatus, 401);
  EXPECT_EQ(outcome.retries, 0);
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("登录")));

  // Not a ticket at all: nothing is sent.
  const int refusedBefore = receiver.refusedTickets();
  // With an empty ticket the client fails before sending any request, so neither counter moves.
  // starts_ is still 0 because the 401 above is answered before starts_ is counted.
  r.ticket.clear();
  outcome = RunUpload(r, nullptr);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Failed);
  EXPECT_EQ(receiver.refusedTickets(), refusedBefore);
  EXPECT_EQ(receiver.startRequests(), 0);

  // The host's copy differs from ours.
  receiver.lieAboutMd5(true);
  outcome = RunUpload(request(), nullptr);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
}

TEST_F(UploadTransferTest, AMissingFileFailsWithAMessage) {
  UploadRequest r = request();
  // A path inside the test folder where no file was written.
  r.path = folder.path(QStringLiteral("Upload/none"));
  const UploadOutcome outcome = RunUpload(r, nullptr);
  EXPECT_EQ(outcome.result, UploadOutcome::Result::Failed);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(receiver.startRequests(), 0);
}

TEST(UploadAnswerTest, ValuesAreReadByKeyWhateverTheLineEnds) {
  // Mixes CRLF and LF endings, a line without '=', and spaces around '='. The absent key gives a
  // null QString.
  const QByteArray body = "id=abc\r\noffset=42\nnoise\nstate = complete\n";
  EXPECT_EQ(AnswerValue(body, "id"), QStringLiteral("abc"));
  EXPECT_EQ(AnswerValue(body, "offset"), QStringLiteral("42"));
  EXPECT_EQ(AnswerValue(body, "state"), QStringLiteral("complete"));
  EXPECT_EQ(AnswerValue(body, "chunk"), QString());
}

TEST(UploadAnswerTest, SizesAndDurationsReadAsTheWindowShowsThem) {
  // Steps of 1024: 830*1024 shows as 830 KB and 12.5*1024*1024 as 12.5 MB.
  EXPECT_EQ(ByteSizeText(17), QStringLiteral("17 B"));
  EXPECT_EQ(ByteSizeText(830 * 1024), QStringLiteral("830 KB"));
  EXPECT_EQ(ByteSizeText(qint64(12.5 * 1024 * 1024)), QStringLiteral("12.5 MB"));
  EXPECT_EQ(DurationText(9), QStringLiteral("0:09"));
  // Seconds show as m:ss below an hour and as h:mm:ss from an hour on; 3909 is 1 h 5 min 9 s.
  EXPECT_EQ(DurationText(247), QStringLiteral("4:07"));
  EXPECT_EQ(DurationText(3909), QStringLiteral("1:05:09"));
}

}  // namespace
}  // namespace vtl::online
