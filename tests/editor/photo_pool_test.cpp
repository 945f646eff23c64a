/*
 * Tests the photo pool. Whether a photo is used is read from each spread's UsedFiles list and from
 * the open canvas; a refresh marks photos, keeps counters and builds the visible list. Other tests
 * cover adding, drawing pool items, filling empty photo frames (with the decode-ahead plan and the
 * photo cache), double-click placement, deleting and clearing unused photos, and filling during
 * album creation. Every test uses PoolFixture's session s, album folder and prompter together with
 * its helpers, which add photos, write spreads and read frame photos and visible captions back.
 */
#include "editor/photo_pool.h"

#include "editor/frame_record.h"
#include "editor/frames.h"
#include "editor/pool_fixture.h"
#include "editor/spreads.h"

#include "canvas/photo_decoder.h"

#include "support/gui_application.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>

using namespace vtl;
using namespace vtl::editor;

namespace {

using PhotoPoolTest = test::PoolFixture;

// UsedFiles wraps each name in stars. A photo counts as used when a star, its name up to the last
// dot and that dot appear, in any letter case, so "*a.b.jpg*" matches a.b.jpg but "*a.c.jpg*" does
// not; the name is taken after the last slash or backslash.
TEST_F(PhotoPoolTest, UsedWhenSomeSpreadListsTheNameFollowedByADot) {
  struct Case {
    const char* lists[2];  // spreads 1 and 3
    const char* photo;
    bool used;
  };
  const Case cases[] = {
      {{"*beach.jpg*", ""}, "/x/image/Beach.JPG", true},  // any letter case
      {{"", "*a.jpg**BEACH.jpg*"}, "/x/image/beach.jpg", true},
      {{"*beach2.jpg*", ""}, "/x/image/beach.jpg", false},  // the dot must follow
      {{"*nobeach.jpg*", ""}, "/x/image/beach.jpg", false},  // and the star lead
      {{"*beach.png*", ""}, "C:\\album\\image\\beach.jpg", true},  // extension not compared
      {{"*a.b.jpg*", ""}, "/x/image/a.b.jpg", true},
      {{"*a.c.jpg*", ""}, "/x/image/a.b.jpg", false},
      {{"", ""}, "/x/image/beach.jpg", false},
  };
  for (const Case& c : cases) {
    // Each row overwrites both lists, so rows do not affect one another.
    s.record.Pages[1].UsedFiles = QString::fromUtf8(c.lists[0]);
    s.record.Pages[3].UsedFiles = QString::fromUtf8(c.lists[1]);
    EXPECT_EQ(IsPhotoUsed(s, QString::fromUtf8(c.photo)), c.used)
        << c.lists[0] << " | " << c.lists[1] << " : " << c.photo;
  }
}

TEST_F(PhotoPoolTest, RefreshMarksCountsAndHidesUsedPhotos) {
  addPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  s.record.Pages[2].UsedFiles = QStringLiteral("*b.jpg*");
  s.record.Pages[4].UsedFiles = QStringLiteral("*d.jpg*");
  // Every photo is selected first, so the test can see which selections a hiding refresh drops.
  for (PoolPhoto& photo : s.pool.store) photo.selected = true;

  RefreshPhotoPool(s);
  EXPECT_EQ(visibleCaptions(), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：2/4"));
  EXPECT_EQ(PanelCounterText(s.pool), QStringLiteral("已用照片：2 张，总计：4 张"));
  std::vector<bool> used;
  for (const PoolPhoto& photo : s.pool.store) used.push_back(photo.used);
  EXPECT_EQ(used, std::vector<bool>({false, true, false, true}));

  s.options.hideUsedPhotos = true;
  RefreshPhotoPool(s);
  EXPECT_EQ(visibleCaptions(), QStringList({"a.jpg", "c.jpg"}));
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：2/4"));  // counts the whole store
  EXPECT_FALSE(s.pool.store[1].selected);  // not listed, so not selected
  EXPECT_TRUE(s.pool.store[0].selected);
  // The result is a position in the visible list; a.jpg is first there.
  EXPECT_EQ(NextUnusedPhoto(s), 0);

  // Placing a photo on the open spread takes it off the list at the next
  // refresh, before the spread is saved.
  test::AddTestFrame(s.canvas, QRect(10, 10, 50, 50), 0, QStringLiteral("a.jpg"));
  RefreshPhotoPool(s);
  EXPECT_EQ(visibleCaptions(), QStringList({"c.jpg"}));
  EXPECT_EQ(s.record.Pages[0].UsedFiles, QStringLiteral("*a.jpg*"));
  EXPECT_EQ(PanelCounterText(s.pool), QStringLiteral("已用照片：3 张，总计：4 张"));
}

TEST_F(PhotoPoolTest, NextUnusedPhotoIsAPositionInTheVisibleList) {
  addPhotos({"a.jpg", "b.jpg", "c.jpg"});
  EXPECT_EQ(NextUnusedPhoto(s), 0);
  s.record.Pages[1].UsedFiles = QStringLiteral("*a.jpg**b.jpg*");
  RefreshPhotoPool(s);
  // Without hiding, the first unused photo, c.jpg, is at position 2.
  EXPECT_EQ(NextUnusedPhoto(s), 2);
  s.options.hideUsedPhotos = true;
  RefreshPhotoPool(s);
  EXPECT_EQ(NextUnusedPhoto(s), 0);  // c.jpg is the only one listed
  // No refresh follows, so -1 shows that NextUnusedPhoto reads the UsedFiles lists itself rather
  // than the marks of the last refresh.
  s.record.Pages[1].UsedFiles += QStringLiteral("*c.jpg*");
  EXPECT_EQ(NextUnusedPhoto(s), -1);
  // Hiding only shortens the visible list; the store keeps all three photos.
  EXPECT_EQ(PoolFixture::s.pool.store.size(), 3u);
}

TEST_F(PhotoPoolTest, AddingAPhotoTwiceKeepsOneEntry) {
  s.record.Pages[3].UsedFiles = QStringLiteral("*b.jpg*");
  s.options.hideUsedPhotos = true;
  addPhotos({"a.jpg", "b.jpg"});
  PoolPhoto again;
  again.path = album.photoPath(QStringLiteral("a.jpg"));
  // A photo is rejected when the pool already holds its path.
  EXPECT_FALSE(AddPhotoToPool(s, again));
  ASSERT_EQ(s.pool.store.size(), 2u);
  EXPECT_TRUE(s.pool.store[1].used);
  EXPECT_EQ(visibleCaptions(), QStringList({"a.jpg"}));  // b.jpg is used, so hidden
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：1/2"));
}

TEST_F(PhotoPoolTest, ThumbnailsAreOrangeWhenUsedAndGreyWhenNot) {
  // Drawing a pool item needs a Qt GUI application object to exist.
  vtl::test::EnsureGuiApplication();
  PoolPhoto photo;
  photo.thumbnail = test::SolidImage(QSize(40, 30), Qt::blue);
  for (bool used : {true, false}) {
    photo.used = used;
    const PoolItemLook look = LookOfPoolPhoto(photo);
    const QColor background = used ? QColor(255, 128, 0) : QColor(245, 245, 245);
    EXPECT_EQ(look.background, background);
    EXPECT_EQ(look.mark.size(), 1);
    // The 40 by 30 thumbnail is centred in a 100 by 80 item, so (50, 40) falls inside it and the
    // corner (99, 79) shows the background.
    const QImage item = DrawPoolItem(photo, QSize(100, 80));
    EXPECT_EQ(item.pixelColor(99, 79), background);           // margin
    EXPECT_EQ(item.pixelColor(50, 40), QColor(Qt::blue));     // thumbnail, centred
    bool markDrawn = false;  // dark pixels of the mark, top left
    // Any pixel darker than grey 100 in the top-left 20 by 20 area is taken as the drawn mark; the
    // search stops at the first one.
    for (int y = 0; y < 20 && !markDrawn; ++y) {
      for (int x = 0; x < 20 && !markDrawn; ++x) markDrawn = qGray(item.pixel(x, y)) < 100;
    }
    EXPECT_TRUE(markDrawn) << used;
  }
  PoolPhoto unused;
  photo.used = true;
  // A default PoolPhoto counts as unused, and its mark differs from a used photo's mark.
  EXPECT_NE(LookOfPoolPhoto(photo).mark, LookOfPoolPhoto(unused).mark);
}

TEST_F(PhotoPoolTest, FillingPutsUnusedPhotosIntoEmptyPhotoFramesOnly) {
  addPhotos({"used.jpg", "b.jpg", "c.jpg", "d.jpg"});
  album.folder.write(QStringLiteral("album/image/c.jpg"), "not a picture");
  s.record.Pages[3].UsedFiles = QStringLiteral("*used.jpg*");
  s.options.autoColour = true;
  writeSpread(2, {{0, ""}, {0, "", kFrameKindText}, {1, "x.jpg"}, {1, ""}, {1, ""}});

  // Frames are numbered from 1. b.jpg goes into frame 1 and d.jpg into frame 4; c.jpg cannot be
  // decoded and is passed over; used.jpg is already used on spread 3; the text item and the frame
  // holding x.jpg are skipped.
  EXPECT_EQ(FillEmptyFrames(s), 2);
  // c.jpg cannot be read and is passed over; no photo is left for frame 5.
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"b.jpg", "-", "x.jpg", "d.jpg", ""}));
  const FrameRecord first = ReadFrame(s.canvas, 1);
  EXPECT_EQ(first.number(kFrameHasPhoto), 1);
  // With autoColour on, each filled frame records the colour option as set and the skin option as
  // off.
  EXPECT_EQ(first.number(kFrameColourOpt), 1);
  EXPECT_EQ(first.number(kFrameSkinOpt), 0);
  EXPECT_FALSE(s.canvas.layer(ContentLayer(1)).picture.isNull());
  EXPECT_EQ(ReadFrame(s.canvas, 2).number(kFrameHasPhoto), 0);  // the text item is left alone
  // The open spread's list is rebuilt in frame order and includes the x.jpg that was already
  // placed.
  EXPECT_EQ(s.record.Pages[2].UsedFiles, QStringLiteral("*b.jpg**x.jpg**d.jpg*"));
  // used.jpg, b.jpg and d.jpg now count as used; c.jpg does not.
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：3/4"));
}

TEST_F(PhotoPoolTest, PhotosDecodedAheadAreTheOnesTheFillPlacesAtTheSameScale) {
  // Large photos, so that each frame needs its own DCT scale; frame 2 is
  // turned a quarter, so its photo is decoded with the sides swapped.
  for (const char* name : {"used.jpg", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
    PoolPhoto photo;
    photo.path = album.writeGradientPhoto(QString::fromUtf8(name), QSize(1600, 1200));
    ASSERT_FALSE(photo.path.isEmpty());
    ASSERT_TRUE(AddPhotoToPool(s, photo));
  }
  s.record.Pages[3].UsedFiles = QStringLiteral("*used.jpg*");
  writeSpread(2, {{0, ""}, {0, ""}, {1, "x.jpg"}, {1, ""}});
  // Gives frame n's box layer and content layer the same rectangle.
  const auto setBox = [&](int n, QRect box) {
    for (int layer : {BoxLayer(n), ContentLayer(n)}) s.canvas.setLayerRect(layer, box);
  };
  setBox(1, QRect(10, 20, 300, 200));
  setBox(2, QRect(320, 20, 60, 50));
  // Adding the page width places frame 4 on the right page.
  setBox(4, QRect(s.pageWidth() + 10, 20, 30, 40));
  FrameRecord turned = ReadFrame(s.canvas, 2);
  // The rotation is changed on a FrameRecord copy and written back, so the plan has to read it
  // from the canvas.
  turned.setNumber(kFrameRotation, 90);
  WriteFrame(s.canvas, 2, turned);

  // The plan pairs each empty photo frame with the photo the fill will put there and the size to
  // decode it at; used.jpg is already used, so the plan starts at a.jpg.
  const std::vector<PlannedFramePhoto> plan = PlanEmptyFrames(s);
  QStringList planned;
  for (const PlannedFramePhoto& p : plan) {
    planned << QStringLiteral("%1:%2").arg(p.frame).arg(QFileInfo(p.path).fileName());
    ASSERT_TRUE(p.decodeSize.has_value());
  }
  EXPECT_EQ(planned, QStringList({"1:a.jpg", "2:b.jpg", "4:c.jpg"}));

  // Without a cache budget nothing decoded ahead is kept: each photo is
  // decoded at the size its placement asks, as without decoding ahead.
  AlbumSession alone = s;
  canvas::clearPhotoCache();
  canvas::setPhotoCacheBudget(0);
  EXPECT_EQ(FillEmptyFrames(alone), 3);
  // 256 MiB is restored before the measured run, so decodes made ahead can be kept.
  canvas::setPhotoCacheBudget(qint64(256) * 1024 * 1024);

  canvas::clearPhotoCache();
  const qint64 decodes = canvas::photoCacheStats().decodes;
  EXPECT_EQ(FillEmptyFrames(s), 3);
  // Three photos and three decodes: the placements reuse the pictures decoded ahead instead of
  // decoding again.
  EXPECT_EQ(canvas::photoCacheStats().decodes - decodes, 3);  // each photo once
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"a.jpg", "b.jpg", "x.jpg", "c.jpg"}));
  for (int n : {1, 2, 4}) {
    const QImage placed = s.canvas.layer(ContentLayer(n)).picture;
    EXPECT_FALSE(placed.isNull()) << n;
    // Equal pictures show that decoding ahead chose the same scale the placement would have asked
    // for.
    EXPECT_EQ(placed, alone.canvas.layer(ContentLayer(n)).picture) << n;
  }
  EXPECT_TRUE(PlanEmptyFrames(s).empty());  // every photo frame holds a photo now
}

TEST_F(PhotoPoolTest, OpeningASpreadDecodesItsPhotosOnceAtTheScaleEachReloadAsks) {
  for (const char* name : {"a.jpg", "b.jpg"}) {
    PoolPhoto photo;
    photo.path = album.writeGradientPhoto(QString::fromUtf8(name), QSize(1600, 1200));
    ASSERT_TRUE(AddPhotoToPool(s, photo));
  }
  writeSpread(2, {{0, ""}, {1, ""}});
  for (int layer : {BoxLayer(1), ContentLayer(1)}) s.canvas.setLayerRect(layer, QRect(10, 20, 300, 200));
  ASSERT_EQ(FillEmptyFrames(s), 2);
  // The spread must be saved so that LoadPageFile below reads both placements back.
  ASSERT_TRUE(SavePageFile(s, s.pageFilePath(2)));
  // a.jpg keeps its place; b.jpg has another size now and is placed anew.
  album.writeGradientPhoto(QStringLiteral("b.jpg"), QSize(900, 1400));

  // Without a cache budget nothing decoded ahead is kept: each reload decodes
  // the size it asks, as without decoding ahead.
  AlbumSession alone = s;
  canvas::clearPhotoCache();
  canvas::setPhotoCacheBudget(0);
  ASSERT_TRUE(LoadPageFile(alone, s.pageFilePath(2)));
  canvas::setPhotoCacheBudget(qint64(256) * 1024 * 1024);

  canvas::clearPhotoCache();
  const qint64 decodes = canvas::photoCacheStats().decodes;
  AlbumSession opened = s;
  ASSERT_TRUE(LoadPageFile(opened, s.pageFilePath(2)));
  // One decode per photo, even though b.jpg changed size after the save.
  EXPECT_EQ(canvas::photoCacheStats().decodes - decodes, 2);
  EXPECT_EQ(ReloadedPhotoDecodes(opened).size(), 2u);
  for (int n : {1, 2}) {
    const QImage picture = opened.canvas.layer(ContentLayer(n)).picture;
    EXPECT_FALSE(picture.isNull()) << n;
    EXPECT_EQ(picture, alone.canvas.layer(ContentLayer(n)).picture) << n;
  }
  // b.jpg's picture has the same size as in the reference, so it was decoded for its new shape and
  // not its old placement.
  EXPECT_EQ(opened.canvas.layer(ContentLayer(2)).picture.size(),
            alone.canvas.layer(ContentLayer(2)).picture.size());
}

TEST_F(PhotoPoolTest, FillingDoesNothingWithoutFramesOrPhotos) {
  EXPECT_EQ(FillEmptyFrames(s), 0);  // a blank spread
  writeSpread(2, {{0, ""}});
  // An empty string from framePhotos is a photo frame with no photo.
  EXPECT_EQ(FillEmptyFrames(s), 0);  // an empty pool
  EXPECT_EQ(framePhotos(s.canvas), QStringList({""}));
}

TEST_F(PhotoPoolTest, DoubleClickPlacesThePhotoInTheSelectedPhotoFrame) {
  addPhotos({"a.jpg", "b.jpg"});
  s.options.hideUsedPhotos = true;
  RefreshPhotoPool(s);
  writeSpread(2, {{0, ""}, {1, "", kFrameKindText}});

  // Frames are numbered from 1, so 0 means no frame is selected.
  s.selectedFrame = 0;
  EXPECT_FALSE(DoubleClickOnPoolPhoto(s, 1));  // no frame selected
  s.selectedFrame = 2;
  EXPECT_FALSE(DoubleClickOnPoolPhoto(s, 1));  // a text item
  s.selectedFrame = 1;
  // The index is a position in the visible list; with 2 photos listed, 5 has no photo.
  EXPECT_FALSE(DoubleClickOnPoolPhoto(s, 5));  // no such photo
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"", "-"}));

  // Position 1 in the visible list is b.jpg, which afterwards is used and hidden.
  ASSERT_TRUE(DoubleClickOnPoolPhoto(s, 1));
  EXPECT_EQ(framePhotos(s.canvas), QStringList({"b.jpg", "-"}));
  EXPECT_EQ(s.tool, QStringLiteral("MOVELAYER"));
  EXPECT_EQ(visibleCaptions(), QStringList({"a.jpg"}));
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：1/2"));
}

TEST_F(PhotoPoolTest, DeletingSelectedPhotosRemovesOnlyUnusedOnesAndTheirFiles) {
  addPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  // A photo elsewhere is listed but never deleted from disk.
  const QString outside = album.folder.path(QStringLiteral("elsewhere/e.jpg"));
  ASSERT_TRUE(test::WriteJpeg(outside, test::SolidImage(QSize(8, 8), Qt::red)));
  PoolPhoto elsewhere;
  elsewhere.path = outside;
  elsewhere.caption = QStringLiteral("e.jpg");
  ASSERT_TRUE(AddPhotoToPool(s, elsewhere));
  s.record.Pages[2].UsedFiles = QStringLiteral("*a.jpg*");
  // b.jpg is placed on the open spread but not saved yet: still in use.
  test::AddTestFrame(s.canvas, QRect(10, 10, 50, 50), 0, QStringLiteral("b.jpg"));
  // The selection covers a.jpg (used on spread 2), b.jpg (on the canvas), c.jpg and the outside
  // e.jpg.
  for (int i : {0, 1, 2, 4}) s.pool.store[i].selected = true;

  // Only c.jpg and e.jpg are unused, so 2 are removed from the pool; only c.jpg, inside the album,
  // is deleted from disk.
  EXPECT_EQ(DeleteSelectedUnusedPhotos(s), 2);
  EXPECT_EQ(visibleCaptions(), QStringList({"a.jpg", "b.jpg", "d.jpg"}));
  EXPECT_TRUE(QFileInfo::exists(album.photoPath("a.jpg")));
  EXPECT_TRUE(QFileInfo::exists(album.photoPath("b.jpg")));
  EXPECT_FALSE(QFileInfo::exists(album.photoPath("c.jpg")));
  EXPECT_TRUE(QFileInfo::exists(outside));
  // a.jpg and b.jpg are used out of the three left.
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：2/3"));
  EXPECT_TRUE(prompter.shown().empty());

  // Only used photos selected: nothing goes, and the user is told.
  EXPECT_EQ(DeleteSelectedUnusedPhotos(s), 0);
  EXPECT_EQ(s.pool.store.size(), 3u);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("只能删除还未使用过的照片"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("提示"));
}

TEST_F(PhotoPoolTest, ClearingAsksThenRemovesEveryUnusedPhoto) {
  addPhotos({"a.jpg", "b.jpg", "c.jpg"});
  s.record.Pages[1].UsedFiles = QStringLiteral("*b.jpg*");

  prompter.answerQuestions({false});
  // Answering No removes nothing and shows no further message.
  EXPECT_EQ(ClearUnusedPhotos(s), 0);
  EXPECT_EQ(s.pool.store.size(), 3u);
  EXPECT_TRUE(QFileInfo::exists(album.photoPath("a.jpg")));
  ASSERT_EQ(prompter.shown().size(), 1u);  // No: nothing else is said
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("确定要清空所有未使用的照片吗?"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("清空照片"));

  prompter.clear();
  prompter.answerQuestions({true, true});
  EXPECT_EQ(ClearUnusedPhotos(s), 2);
  EXPECT_EQ(visibleCaptions(), QStringList({"b.jpg"}));
  EXPECT_FALSE(QFileInfo::exists(album.photoPath("a.jpg")));
  EXPECT_FALSE(QFileInfo::exists(album.photoPath("c.jpg")));
  EXPECT_TRUE(QFileInfo::exists(album.photoPath("b.jpg")));
  // Only the used b.jpg is left, so both counts are 1.
  EXPECT_EQ(PanelCounterText(s.pool), QStringLiteral("已用照片：1 张，总计：1 张"));

  // With no unused photo left, the call shows a message instead of asking the question.
  EXPECT_EQ(ClearUnusedPhotos(s), 0);
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("只能清空还未使用过的照片"));
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("提示"));
}

}  // namespace

namespace {

// Album creation fills each new spread through the pool: photos follow one
// another across spreads, none placed twice.
TEST_F(PhotoPoolTest, FillingDuringAlbumCreationUsesEachPhotoOnce) {
  addPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
  const QString tpl = album.folder.path(QStringLiteral("one.tpt"));
  ASSERT_TRUE(test::WriteTestTemplate(tpl, QSize(300, 200), {QRect(20, 20, 100, 80)}));
  // With no page entries and no spread open (-1), BuildAlbumSpreads creates the 3 spreads from
  // nothing.
  s.record.Pages.clear();
  s.record.PageCount = 3;
  s.currentSpread = -1;
  // Six template paths, one per page of the 3 spreads; each template has one frame, so each spread
  // has two photo frames, and the callback fills each spread as it is built.
  ASSERT_TRUE(BuildAlbumSpreads(s, s.albumFolder, QStringList(6, tpl), true,
                                [](AlbumSession& a) { FillEmptyFrames(a); }, nullptr));
  QStringList placed;
  // saved(k) reads spread k as it was saved, so the check covers what was written and not just the
  // open canvas.
  for (int k = 0; k < 3; ++k) placed << framePhotos(saved(k)).join(",");
  EXPECT_EQ(placed, QStringList({"a.jpg,b.jpg", "c.jpg,d.jpg", "e.jpg,"}));  // one photo short
  EXPECT_EQ(s.record.Pages[0].UsedFiles, QStringLiteral("*a.jpg**b.jpg*"));
  EXPECT_EQ(s.record.Pages[2].UsedFiles, QStringLiteral("*e.jpg*"));
  // All five photos are used once across the three spreads.
  EXPECT_EQ(PoolCounterText(s.pool), QStringLiteral("已用：5/5"));
}

}  // namespace
