// The picture loader: answers come through the event loop, once per request
// that stands, never for a dropped or superseded one. Each test runs its
// decodes on a pool of its own, so it can hold the pool's thread to decide
// what has started when a request is dropped.
#include "canvas/picture_loader.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "support/gui_application.h"
#include "support/test_folder.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace vtl::canvas;
using vtl::test::TestFolder;

namespace {

QImage pattern(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff);
  }
  return picture;
}

QByteArray jpegOf(const QImage& picture) {
  JpegCodec codec;
  QByteArray bytes;
  EXPECT_TRUE(codec.append(bytes, picture, 90));
  return bytes;
}

struct Answer {
  QString path;
  QSize minSize;
  QImage picture;
};

class PictureLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtl::test::EnsureGuiApplication();
    ASSERT_TRUE(folder.ok());
    clearPhotoCache();
    pool.setMaxThreadCount(1);
    QObject::connect(&loader, &PictureLoader::loaded, [this](const QString& path, QSize size, const QImage& picture) {
      answers.push_back({path, size, picture});
    });
  }
  void TearDown() override {
    release();
    pool.waitForDone();
    clearPhotoCache();
  }

  // Holds the pool's only thread: nothing requested afterwards starts.
  void hold() {
    pool.start([this] { m_gate.acquire(); });
    m_held = true;
  }
  void release() {
    if (m_held) m_gate.release();
    m_held = false;
  }
  // Lets every decode end, then delivers what they queued.
  void settle() {
    release();
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();
  }

  TestFolder folder;
  QThreadPool pool;
  PictureLoader loader{&pool};
  std::vector<Answer> answers;

 private:
  QSemaphore m_gate;
  bool m_held = false;
};

TEST_F(PictureLoaderTest, ACachedPictureIsAnsweredThroughTheEventLoopWithoutADecode) {
  const QString path = folder.write("a.jpg", jpegOf(pattern(800, 600)));
  const QImage decoded = decodePhoto(path, QSize(200, 150));
  ASSERT_EQ(decoded.size(), QSize(200, 150));
  const PhotoCacheStats before = photoCacheStats();

  hold();  // a cached answer needs no pool thread
  loader.request(path, QSize(200, 150));
  EXPECT_TRUE(answers.empty()) << "answered from inside request()";
  QCoreApplication::sendPostedEvents();

  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].path, path);
  EXPECT_EQ(answers[0].minSize, QSize(200, 150));
  EXPECT_EQ(answers[0].picture.cacheKey(), decoded.cacheKey());
  EXPECT_EQ(photoCacheStats().decodes, before.decodes);
  EXPECT_EQ(photoCacheStats().hits, before.hits + 1);
  EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(PictureLoaderTest, DroppedRequestsAreNeverAnsweredNorDecoded) {
  const QString a = folder.write("a.jpg", jpegOf(pattern(640, 480)));
  const QString b = folder.write("b.jpg", jpegOf(pattern(640, 480)));
  const QString c = folder.write("c.jpg", jpegOf(pattern(640, 480)));
  decodePhoto(c, QSize());  // cached: its answer is queued at once
  const qint64 decodes = photoCacheStats().decodes;

  // How each request is dropped, before its decode starts or after its
  // answer is queued.
  hold();
  loader.request(a, QSize(100, 100));
  loader.request(a, QSize());
  loader.request(b, QSize());
  loader.request(c, QSize());
  EXPECT_EQ(loader.pendingCount(), 4);
  loader.cancel(a);  // both sizes
  loader.cancel(c);
  settle();

  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].path, b);
  EXPECT_EQ(photoCacheStats().decodes, decodes + 1);  // b only

  answers.clear();
  hold();
  loader.request(a, QSize());
  loader.cancelAll();
  settle();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(PictureLoaderTest, ANewerRequestForTheSameKeySupersedesTheOlder) {
  const QString path = folder.write("a.jpg", jpegOf(pattern(800, 600)));
  // Superseded before the decode started, and after the answer was queued.
  hold();
  loader.request(path, QSize(100, 75));
  loader.request(path, QSize(100, 75));
  settle();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].picture.size(), QSize(100, 75));

  answers.clear();
  loader.request(path, QSize(100, 75));  // cached now: queued at once
  loader.request(path, QSize(100, 75));
  settle();
  EXPECT_EQ(answers.size(), 1u);

  // Another size is another key: both are answered.
  answers.clear();
  loader.request(path, QSize(100, 75));
  loader.request(path, QSize(400, 300));
  settle();
  ASSERT_EQ(answers.size(), 2u);
  std::map<int, QSize> sizes;
  for (const Answer& answer : answers) sizes[answer.minSize.width()] = answer.picture.size();
  EXPECT_EQ(sizes[100], QSize(100, 75));
  EXPECT_EQ(sizes[400], QSize(400, 300));
}

TEST_F(PictureLoaderTest, ManyRequestsAreEachAnsweredOnceWithTheirPicture) {
  pool.setMaxThreadCount(4);
  std::map<std::pair<QString, int>, int> asked;
  for (int i = 0; i < 12; ++i) {
    const QString path = folder.write(QStringLiteral("p%1.jpg").arg(i), jpegOf(pattern(320 + 16 * i, 240)));
    for (const int width : {0, 40, 160}) {
      loader.request(path, QSize(width, width));
      asked[{path, width}] = 0;
    }
  }
  settle();
  ASSERT_EQ(answers.size(), asked.size());
  for (const Answer& answer : answers) {
    int& seen = asked[{answer.path, answer.minSize.width()}];
    EXPECT_EQ(++seen, 1) << qPrintable(answer.path);
    EXPECT_EQ(answer.picture.size(), decodePhoto(answer.path, answer.minSize).size());
    EXPECT_FALSE(answer.picture.isNull());
  }
  EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(PictureLoaderTest, APictureThatDoesNotDecodeIsAnsweredWithANullPicture) {
  const std::vector<std::pair<const char*, QByteArray>> files = {
      {"empty.jpg", QByteArray()},
      {"text.jpg", QByteArray("not a picture")},
      {"truncated.jpg", jpegOf(pattern(640, 480)).left(600)},
  };
  std::vector<QString> paths;
  for (const auto& [name, bytes] : files) paths.push_back(folder.write(QString::fromLatin1(name), bytes));
  paths.push_back(folder.path(QStringLiteral("missing.jpg")));
  for (const QString& path : paths) loader.request(path, QSize(64, 64));
  settle();
  ASSERT_EQ(answers.size(), paths.size());
  for (const Answer& answer : answers) EXPECT_TRUE(answer.picture.isNull()) << qPrintable(answer.path);
}

TEST_F(PictureLoaderTest, AnswersQueuedForADestroyedLoaderAreDiscarded) {
  const QString path = folder.write("a.jpg", jpegOf(pattern(640, 480)));
  int answered = 0;
  {
    PictureLoader shortLived(&pool);
    QObject::connect(&shortLived, &PictureLoader::loaded, [&] { ++answered; });
    hold();
    shortLived.request(path, QSize());
    release();
    pool.waitForDone();  // its answer is queued now
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(answered, 0);
}

}  // namespace
