// An edited photo saved beside the frame's photo: the names it takes (never
// one that exists), the file written, the frame and its layer, the pool, and
// the facade's one undoable step.
#include "editor/edited_photo.h"

#include "canvas/layer_stream.h"
#include "canvas/photo_decoder.h"
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/photo_pool.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"
#include "support/write_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

const QString kDigestA = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kDigestB = QStringLiteral("fedcba9876543210fedcba9876543210");

TEST(EditedPhotoName, TakesTheFirstFreeNumberAndNeverAnExistingName) {
  struct Case {
    const char* photo;
    QStringList existing;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"beach.jpg", {"beach.jpg"}, "beach.1.jpg"},
      {"beach.JPG", {"beach.JPG", "beach.1.jpg"}, "beach.2.jpg"},
      // Letter case does not make another name.
      {"beach.jpg", {"beach.jpg", "BEACH.1.JPG", "Beach.2.jpg"}, "beach.3.jpg"},
      // A gap is filled.
      {"beach.jpg", {"beach.jpg", "beach.2.jpg"}, "beach.1.jpg"},
      // An edited copy edited again keeps its own name as the stem.
      {"beach.1.jpg", {"beach.jpg", "beach.1.jpg"}, "beach.1.1.jpg"},
      {"my.trip.jpeg", {"my.trip.jpeg", "my.trip.1.jpg"}, "my.trip.2.jpg"},
      // A name without extension.
      {"scan", {"scan"}, "scan.1.jpg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditedPhotoName(QString::fromUtf8(c.photo), kDigestB, c.existing), c.expected)
        << c.photo;
  }
}

TEST(EditedPhotoName, AStoredPhotoGetsTheDigestOfItsNewContent) {
  const QString photo = kDigestA + QStringLiteral("_海边.jpg");
  // The copies of one photo are numbered in turn, whatever digest they carry.
  const QStringList existing = {photo, kDigestA.toUpper() + QStringLiteral("_海边.1.jpg")};
  EXPECT_EQ(EditedPhotoName(photo, kDigestB, existing), kDigestB + QStringLiteral("_海边.2.jpg"));
  EXPECT_EQ(EditedPhotoName(photo, kDigestB, {photo}), kDigestB + QStringLiteral("_海边.1.jpg"));
}

TEST(PoolCaptionOf, AnEditedCopyIsNamedAfterItsPhotoWithItsNumber) {
  struct Case {
    QString file;
    QString caption;
  };
  const std::vector<Case> cases = {
      {kDigestA + "_海边.jpg", "海边"},
      {kDigestB + "_海边.1.jpg", "海边（编辑1）"},
      {"beach.12.JPG", "beach（编辑12）"},
      // A copy of a copy keeps the number of the copy it was made from.
      {kDigestB + "_beach.1.2.jpg", "beach.1（编辑2）"},
      // Not a number EditedPhotoName gives: the name as the design cuts it.
      {"IMG.0001.jpg", "IMG"},
      {"beach.x1.jpg", "beach"},
      {".1.jpg", ""},
      {"beach.1.png", "beach"},
      {"beach", "beach"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PoolCaptionOf("/album/image/" + c.file), c.caption) << c.file.toStdString();
  }
}

class EditedPhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    ASSERT_TRUE(album.ok());
    AlbumSession& s = album.session;
    photoName = kDigestA + QStringLiteral("_sea.jpg");
    PoolPhoto photo;
    photo.path = album.writePhoto(photoName, QSize(400, 300), QColor(200, 60, 40));
    photo.dateText = QStringLiteral("2024-05-01 10:00:00.000");
    AddPhotoToPool(s, photo);
    frame = test::AddTestFrame(s.canvas, QRect(20, 20, 200, 100), 0);
    FrameRecord record = ReadFrame(s.canvas, frame);
    record.setText(kFramePhotoRef, QStringLiteral("FILE=") + photoName);
    record.setNumber(kFrameHasPhoto, 1);
    record.setNumber(kFrameRotation, 90);  // the frame's own settings stay
    WriteFrame(s.canvas, frame, record);
    ASSERT_TRUE(RenderFramePhoto(s, frame, photo.path));
    RefreshPhotoPool(s);
    originalBytes = readAll(photo.path);
    ASSERT_FALSE(originalBytes.isEmpty());
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  test::AlbumFixture album{{.spreads = 4}};
  platform::ScriptedPrompter prompter;
  QString photoName;
  QByteArray originalBytes;
  int frame = 0;
};

TEST_F(EditedPhotoTest, TheEditedPhotoIsANewFileAndTheFrameShowsIt) {
  AlbumSession& s = album.session;
  // Another copy numbered 1 is there already: it is not touched.
  const QString taken = album.writePhoto(QStringLiteral("sea.1.jpg"), QSize(10, 10));
  const QByteArray takenBytes = readAll(taken);
  const QImage edited = test::SolidImage(QSize(300, 400), QColor(20, 40, 220));

  QString problem;
  ASSERT_TRUE(ReplaceFramePhoto(s, frame, edited, &problem)) << problem.toStdString();

  const FrameRecord record = ReadFrame(s.canvas, frame);
  const QString newName = PhotoOfFrame(record.photoReference(), QStringLiteral("FILE"));
  const QString newPath = album.photoPath(newName);
  EXPECT_TRUE(newName.endsWith(QStringLiteral("_sea.2.jpg"))) << newName.toStdString();
  EXPECT_FALSE(newName.startsWith(kDigestA));
  EXPECT_EQ(record.number(kFramePhotoWidth), 300);
  EXPECT_EQ(record.number(kFramePhotoHeight), 400);
  EXPECT_EQ(record.number(kFrameRotation), 90);
  EXPECT_EQ(record.number(kFrameHasPhoto), 1);

  // The old files are as they were; the new one is a JPEG of the picture.
  EXPECT_EQ(readAll(album.photoPath(photoName)), originalBytes);
  EXPECT_EQ(readAll(taken), takenBytes);
  EXPECT_EQ(ContentDigest(readAll(newPath)), newName.left(32));
  const QImage written = canvas::decodePhoto(newPath, {});
  ASSERT_EQ(written.size(), QSize(300, 400));
  const QColor middle = written.pixelColor(150, 200);
  EXPECT_NEAR(middle.blue(), 220, 6);
  EXPECT_NEAR(middle.red(), 20, 6);

  // The content layer holds the new photo (turned by the frame's 90 degrees,
  // covering the box).
  const QColor shown = s.canvas.layer(ContentLayer(frame)).picture.pixelColor(5, 5);
  EXPECT_NEAR(shown.blue(), 220, 8);
  const QRect rect = s.canvas.layerRect(ContentLayer(frame));
  EXPECT_TRUE(rect.contains(QRect(20, 20, 200, 100))) << rect.x() << "," << rect.width();

  // The pool keeps the old photo and lists the new one, used, with the old date.
  ASSERT_EQ(s.pool.store.size(), 2u);
  EXPECT_EQ(s.pool.store[0].path, album.photoPath(photoName));
  EXPECT_FALSE(s.pool.store[0].used);
  EXPECT_EQ(s.pool.store[1].path, newPath);
  EXPECT_EQ(s.pool.store[1].caption, QStringLiteral("sea（编辑2）"));
  EXPECT_TRUE(s.pool.store[1].used);
  EXPECT_EQ(s.pool.store[1].dateText, QStringLiteral("2024-05-01 10:00:00.000"));
  EXPECT_FALSE(s.pool.store[1].thumbnail.isNull());
  // No temporary file of the writer is left.
  for (const QString& name : QDir(s.imageFolder()).entryList(QDir::Files | QDir::Hidden)) {
    EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
  }
}

TEST_F(EditedPhotoTest, AFrameWithoutAPhotoFileOrAFailedWriteChangesNothing) {
  AlbumSession& s = album.session;
  const QByteArray before = canvas::encodeLayerStream(s.canvas, 90);
  const QImage edited = test::SolidImage(QSize(40, 30), Qt::green);
  QString problem;

  const int empty = test::AddTestFrame(s.canvas, QRect(300, 20, 100, 100), 0);
  const QByteArray withEmpty = canvas::encodeLayerStream(s.canvas, 90);
  EXPECT_FALSE(ReplaceFramePhoto(s, empty, edited, &problem));
  EXPECT_TRUE(problem.startsWith(QString::fromUtf8(kEditedPhotoSaveFailed)));
  EXPECT_FALSE(ReplaceFramePhoto(s, 99, edited, &problem));
  EXPECT_EQ(canvas::encodeLayerStream(s.canvas, 90), withEmpty);
  ASSERT_TRUE(RemoveFrame(s.canvas, empty));
  EXPECT_EQ(canvas::encodeLayerStream(s.canvas, 90), before);

  // A full disk at the write: the frame keeps its photo, nothing new lies in
  // the folder (the name taken is given back).
  const QStringList files = QDir(s.imageFolder()).entryList(QDir::Files | QDir::Hidden);
  for (const platform::WriteStep step :
       {platform::WriteStep::Reserve, platform::WriteStep::Flush, platform::WriteStep::Rename}) {
    test::WriteFault full(step, 1, ENOSPC);
    EXPECT_FALSE(ReplaceFramePhoto(s, frame, edited, &problem));
    EXPECT_EQ(canvas::encodeLayerStream(s.canvas, 90), before);
    EXPECT_EQ(QDir(s.imageFolder()).entryList(QDir::Files | QDir::Hidden), files);
  }
}

TEST_F(EditedPhotoTest, TheFacadeMakesItOneUndoableStep) {
  AlbumSession& s = album.session;
  ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
  EditorFacade facade(s);
  const QByteArray before = canvas::encodeLayerStream(s.canvas, 90);
  const FrameRecord oldRecord = ReadFrame(s.canvas, frame);
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  QSignalSpy pool(&facade, &EditorFacade::poolChanged);

  ASSERT_TRUE(facade.replaceFramePhoto(frame, test::SolidImage(QSize(120, 90), Qt::yellow)));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished[0][0].toString(), QString::fromUtf8(kReplacePhotoOperation));
  EXPECT_TRUE(finished[0][1].toBool());
  EXPECT_GE(pool.size(), 1);
  EXPECT_TRUE(facade.isModified());
  EXPECT_EQ(facade.undoStack()->count(), 1);
  const QByteArray after = canvas::encodeLayerStream(s.canvas, 90);
  const FrameRecord newRecord = ReadFrame(s.canvas, frame);
  EXPECT_NE(newRecord.photoReference(), oldRecord.photoReference());
  EXPECT_EQ(newRecord.number(kFramePhotoWidth), 120);

  facade.undoStack()->undo();
  EXPECT_EQ(canvas::encodeLayerStream(s.canvas, 90), before);
  EXPECT_EQ(ReadFrame(s.canvas, frame), oldRecord);
  // Both files stay: redo needs the new one, and the old one was never touched.
  EXPECT_TRUE(QFileInfo::exists(FramePhotoPath(s, newRecord)));
  EXPECT_EQ(readAll(album.photoPath(photoName)), originalBytes);
  facade.undoStack()->redo();
  EXPECT_EQ(canvas::encodeLayerStream(s.canvas, 90), after);

  // A failure is told and finishes not ok; nothing is pushed.
  EXPECT_FALSE(facade.replaceFramePhoto(frame, QImage()));
  const int empty = test::AddTestFrame(s.canvas, QRect(300, 20, 100, 100), 0);
  EXPECT_FALSE(facade.replaceFramePhoto(empty, test::SolidImage(QSize(10, 10), Qt::red)));
  EXPECT_EQ(facade.undoStack()->count(), 1);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(prompter.shown()[0].text.startsWith(QString::fromUtf8(kEditedPhotoSaveFailed)));
  EXPECT_EQ(prompter.shown()[0].title, QString::fromUtf8(kEditedPhotoErrorTitle));
}

}  // namespace
}  // namespace vtl::editor
