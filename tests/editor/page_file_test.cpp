/*
 * Tests saving and loading spread page files through AlbumFixture sessions. It covers the fixture
 * itself, a save-and-reload round trip, failed saves and loads, how placed photos are refreshed
 * from the image folder on load, and the check result computed for a spread. Tests that may prompt
 * run under PageFileTest, which installs a scripted prompter for each test. ReloadTest builds on
 * it with one photo frame already rendered from a.jpg.
 */
#include "editor/page_file.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "canvas/photo_decoder.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "template/template_file.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using test::AddTestFrame;
using test::AlbumFixture;
using test::WriteJpeg;

class PageFileTest : public ::testing::Test {
 protected:
  // Installs the scripted prompter before each test and clears it afterwards, so every message a
  // test shows is recorded in prompter.
  void SetUp() override { platform::setPrompter(&prompter); }
  void TearDown() override { platform::setPrompter(nullptr); }
  platform::ScriptedPrompter prompter;
};

TEST(AlbumFixture, MakesAnAlbumWithBlankPageFilesAndTemplates) {
  AlbumFixture album({.spreads = 3});
  ASSERT_TRUE(album.ok());
  const AlbumSession& s = album.session;
  EXPECT_EQ(s.record.PageCount, 3);
  ASSERT_EQ(s.strip.size(), 3u);
  // The fixture makes three spreads and an upload folder. Each spread's page file holds a layer
  // stream 1000 pixels wide, the same width as the session canvas.
  EXPECT_TRUE(QFileInfo(s.albumFolder + "/upload").isDir());
  QByteArray stream;
  ASSERT_TRUE(album::ReadPageLayerStream(s.pageFilePath(2), stream));
  const auto image = canvas::decodeLayerStream(stream);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 1000);
  EXPECT_EQ(s.canvas.width(), 1000);
  EXPECT_FALSE(album.writePhoto("a.jpg", QSize(30, 20)).isEmpty());

  const QString tpt = album.folder.path("t.tpt");
  // Writes a 500 x 400 template with two frame boxes. Reading it back gives version 3, two frames,
  // and frame 2 as kind 1 at its box.
  ASSERT_TRUE(test::WriteTestTemplate(tpt, QSize(500, 400),
                                      {QRect(10, 10, 100, 80), QRect(200, 10, 50, 50)}));
  EXPECT_EQ(templates::ReadTemplateVersion(tpt), 3);
  ASSERT_TRUE(templates::ReadTemplateLayerStream(tpt, stream));
  const auto layers = canvas::decodeLayerStream(stream);
  ASSERT_TRUE(layers);
  EXPECT_EQ(FrameCount(*layers), 2);
  EXPECT_EQ(ReadFrame(*layers, 2).kind(), 1);
  EXPECT_EQ(layers->layerRect(BoxLayer(2)), QRect(200, 10, 50, 50));
}

TEST_F(PageFileTest, SavedPageReadsBackWithTheSamePreviewAndLayers) {
  AlbumFixture album({.currentSpread = 2});
  AlbumSession& s = album.session;
  // One frame holds a rendered gradient photo, and the frame on the right page stays empty, so the
  // saved check result is the empty-frame string.
  AddTestFrame(s.canvas, QRect(20, 20, 200, 150), 0, "a.jpg", test::GradientImage(QSize(240, 150)),
               QRect(0, 20, 240, 150));
  AddTestFrame(s.canvas, QRect(600, 50, 100, 100), 1);
  const QString path = s.pageFilePath(2);
  ASSERT_TRUE(SavePageFile(s, path));

  QByteArray preview;
  ASSERT_TRUE(album::ReadPagePreview(path, preview));
  EXPECT_EQ(preview, s.strip[2].preview);  // the thumbnail is the stored preview
  // The preview starts with the JPEG start-of-image marker and decodes at the spread size of 1000
  // x 400.
  EXPECT_EQ(preview.left(2), QByteArray("\xff\xd8"));
  const QImage shown = QImage::fromData(preview, "JPEG");
  EXPECT_EQ(shown.size(), QSize(1000, 400));

  QByteArray stream;
  ASSERT_TRUE(album::ReadPageLayerStream(path, stream));
  // The stored stream equals a fresh encoding of the canvas at kLayerJpegQuality.
  EXPECT_EQ(stream, canvas::encodeLayerStream(s.canvas, kLayerJpegQuality));
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("空白图框"));

  const canvas::LayeredImage saved = s.canvas;
  // Blanking the spread first means the checks below see only what LoadPageFile brings back.
  SetBlankSpread(s);
  ASSERT_TRUE(LoadPageFile(s, path));
  ASSERT_EQ(s.canvas.layerCount(), saved.layerCount());
  for (int i = 0; i < saved.layerCount(); ++i) {
    EXPECT_EQ(s.canvas.layerName(i), saved.layerName(i)) << i;
    EXPECT_EQ(s.canvas.layerRect(i), saved.layerRect(i)) << i;
    EXPECT_EQ(s.canvas.layer(i).picture.size(), saved.layer(i).picture.size()) << i;
  }
  // Saving the loaded spread again writes the same stream: stored pictures are
  // kept, so a spread switch adds no second JPEG loss.
  ASSERT_TRUE(SavePageFile(s, path));
  QByteArray again;
  ASSERT_TRUE(album::ReadPageLayerStream(path, again));
  EXPECT_EQ(again, stream);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PageFileTest, FailedSaveIsReportedAndChangesNothing) {
  AlbumFixture album({.currentSpread = 2});
  AlbumSession& s = album.session;
  s.record.Pages[2].CheckResult = QStringLiteral("earlier");
  // The target's folder does not exist, so the write fails.
  const QString target = album.folder.path("missing-folder/9.pag");
  EXPECT_FALSE(SavePageFile(s, target));
  EXPECT_FALSE(QFileInfo::exists(target));
  // A failed save leaves the earlier check result in place and shows one error prompt naming the
  // target path.
  EXPECT_EQ(s.record.Pages[2].CheckResult, QStringLiteral("earlier"));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("保存页面失败：") + target);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
}

TEST_F(PageFileTest, MissingOrDamagedFileLeavesABlankSpreadOfTheAlbumSize) {
  AlbumFixture album({.currentSpread = 2});
  AlbumSession& s = album.session;
  QByteArray good = album.folder.read("album/page/3.pag");
  // Three bad inputs: the good page file cut 5 bytes short, the same file with its first three
  // bytes replaced, and a path with no file behind it.
  const QString damaged = album.folder.write("album/page/8.pag", good.left(good.size() - 5));
  const QString wrongMagic = album.folder.write("album/page/9.pag", "ALX" + good.mid(3));
  for (const QString& path : {damaged, wrongMagic, album.folder.path("album/page/404.pag")}) {
    // A frame is added and selected before each load, so each failure has to clear both.
    AddTestFrame(s.canvas, QRect(10, 10, 50, 50), 0);
    s.selectedFrame = 1;
    EXPECT_FALSE(LoadPageFile(s, path)) << path.toStdString();
    // Every failure leaves a single layer at the album's 1000 x 400 spread size, on a white
    // background.
    EXPECT_EQ(s.canvas.layerCount(), 1);
    EXPECT_EQ(s.canvas.width(), 1000);
    EXPECT_EQ(s.canvas.height(), 400);
    EXPECT_EQ(s.canvas.backgroundColorText(), QStringLiteral("255,255,255"));
    EXPECT_EQ(s.selectedFrame, 0);
  }
}

// A spread with one photo frame whose photo, a.jpg, was placed from the file.
class ReloadTest : public PageFileTest {
 protected:
  void SetUp() override {
    PageFileTest::SetUp();
    // A red 400 x 300 photo rendered into the 200 x 100 covering box is scaled to 200 x 150 and
    // centred on the box's middle at y 150, giving y 150 - 75 = 75.
    album.writePhoto("a.jpg", QSize(400, 300), Qt::red);
    frame = AddTestFrame(s.canvas, QRect(100, 100, 200, 100), 0, "a.jpg");
    ASSERT_TRUE(RenderFramePhoto(s, frame, album.photoPath("a.jpg")));
    placed = s.canvas.layerRect(ContentLayer(frame));
    ASSERT_EQ(placed, QRect(100, 75, 200, 150));
  }
  QRgb centreOfPhoto() const {
    const QImage& picture = s.canvas.layer(ContentLayer(frame)).picture;
    // Samples the middle pixel of the frame's content picture.
    return picture.pixel(picture.width() / 2, picture.height() / 2);
  }
  AlbumFixture album{{.currentSpread = 2}};
  AlbumSession& s = album.session;
  int frame = 0;
  QRect placed;
};

bool near(QRgb a, QColor b) {
  // Each channel must be within 11 of the colour, allowing for JPEG loss.
  return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
         std::abs(qBlue(a) - b.blue()) < 12;
}

TEST_F(ReloadTest, LoadTakesPhotosFromTheImageFolderAndKeepsTheirPlace) {
  // The user zoomed and panned the photo in its frame.
  const QRect zoomed(60, 40, 300, 225);
  s.canvas.setLayerRect(ContentLayer(frame), zoomed);
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  album.writePhoto("a.jpg", QSize(400, 300), Qt::blue);  // same size, new pixels
  // The cache is cleared so the load does not reuse pixels decoded from the red file.
  canvas::clearPhotoCache();

  ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(2)));
  EXPECT_TRUE(near(centreOfPhoto(), Qt::blue));
  // A file of the same size keeps the zoomed and panned rectangle.
  EXPECT_EQ(s.canvas.layerRect(ContentLayer(frame)), zoomed);
}

TEST_F(ReloadTest, APhotoFileOfAnotherSizeIsPlacedAnew) {
  s.canvas.setLayerRect(ContentLayer(frame), QRect(60, 40, 300, 225));
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  album.writePhoto("a.jpg", QSize(300, 300), Qt::blue);
  canvas::clearPhotoCache();

  ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(2)));
  EXPECT_TRUE(near(centreOfPhoto(), Qt::blue));
  // The 300 x 300 file is placed anew over the 200 x 100 box: 200 x 200 centred on y 150 gives y
  // 50, and the stored width becomes 300.
  EXPECT_EQ(s.canvas.layerRect(ContentLayer(frame)), QRect(100, 50, 200, 200));
  EXPECT_EQ(ReadFrame(s.canvas, frame).number(kFramePhotoWidth), 300);
}

TEST_F(ReloadTest, AMissingPhotoKeepsTheStoredPixels) {
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  ASSERT_TRUE(QFile::remove(album.photoPath("a.jpg")));
  ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(2)));
  // With the file gone, the red pixels saved in the page file are shown at their saved place.
  EXPECT_TRUE(near(centreOfPhoto(), Qt::red));
  EXPECT_EQ(s.canvas.layerRect(ContentLayer(frame)), placed);
}

TEST_F(ReloadTest, ANameLeadingOutOfTheImageFolderIsNotFollowed) {
  // A blue b.jpg is written in the album folder. The centre staying red shows the load does not
  // follow the reference there.
  WriteJpeg(album.folder.path("album/b.jpg"), test::SolidImage(QSize(400, 300), Qt::blue));
  FrameRecord record = ReadFrame(s.canvas, frame);
  record.setText(kFramePhotoRef, QStringLiteral("FILE=../b.jpg"));
  WriteFrame(s.canvas, frame, record);
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  ASSERT_TRUE(LoadPageFile(s, s.pageFilePath(2)));
  EXPECT_TRUE(near(centreOfPhoto(), Qt::red));
}

// One row of the check-result table: the spread, its photo frames, an optional text item and the
// expected string.
struct CheckCase {
  const char* name;
  int spread;
  // Frames as (side, has photo); all photo frames.
  std::vector<std::pair<int, bool>> frames;
  int textSide = -1;  // a text item on this side, when >= 0
  const char* expected;
};

TEST(ComputeCheckResult, Table) {
  // An expected string holds an empty-frame part, followed by a comma and a blank-page part when a
  // page is blank; a spread with neither gives OK. On the flyleaf, spread 1, only the right page
  // is checked, and a text item alone makes its page used.
  const std::vector<CheckCase> cases = {
      {"empty frame, photos on both pages", 3, {{0, true}, {1, true}, {1, false}}, -1, "空白图框"},
      {"photos on both pages", 3, {{0, true}, {1, true}}, -1, "OK"},
      {"blank pages", 3, {}, -1, ",空白页面"},
      {"right page blank", 2, {{0, true}}, -1, ",空白页面"},
      {"left page blank", 0, {{1, true}}, -1, ",空白页面"},
      {"empty frame and a blank page", 2, {{0, false}}, -1, "空白图框,空白页面"},
      {"flyleaf: left empty, photo right", 1, {{1, true}}, -1, "OK"},
      {"flyleaf: nothing on the right", 1, {{0, true}}, -1, ",空白页面"},
      {"flyleaf: empty frame right", 1, {{1, false}}, -1, "空白图框"},
      {"a text item makes a page used", 2, {{0, true}}, 1, "OK"},
  };
  for (const CheckCase& c : cases) {
    // The album has four spreads, and currentSpread is then set directly to the case's spread.
    AlbumFixture album({.spreads = 4, .currentSpread = std::min(c.spread, 3)});
    AlbumSession& s = album.session;
    s.currentSpread = c.spread;
    for (const auto& [side, photo] : c.frames) {
      // Each page is 500 wide, so frames on side 1 start at x 510.
      AddTestFrame(s.canvas, QRect(side * 500 + 10, 10, 100, 100), side,
                   photo ? QStringLiteral("p.jpg") : QString());
    }
    if (c.textSide >= 0) {
      AddTestFrame(s.canvas, QRect(c.textSide * 500 + 10, 200, 100, 30), c.textSide, {}, {}, {},
                   kFrameKindText);
    }
    EXPECT_EQ(ComputeCheckResult(s), QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(ComputeCheckResult, AnIdReferenceIsNoFilePhoto) {
  AlbumFixture album({.currentSpread = 2});
  AlbumSession& s = album.session;
  const int n = AddTestFrame(s.canvas, QRect(10, 10, 100, 100), 0, "a.jpg");
  AddTestFrame(s.canvas, QRect(510, 10, 100, 100), 1, "b.jpg");
  FrameRecord record = ReadFrame(s.canvas, n);
  // With an ID reference in place of a file reference, the left frame counts as empty, yet its
  // page is not reported blank.
  record.setText(kFramePhotoRef, QStringLiteral("ID=1234"));
  WriteFrame(s.canvas, n, record);
  EXPECT_EQ(ComputeCheckResult(s), QStringLiteral("空白图框"));
}

}  // namespace
}  // namespace vtl::editor
