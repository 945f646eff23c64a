/*
 * Checks PhotoSelection through its public calls: turning chosen entries, removing by index,
 * clearing behind a yes/no question, and sorting by caption or by time. Each entry comes from the
 * local photo helper, whose thumbnail is a four-quarter test picture. A turn can therefore be read
 * back as a string of quarter letters, alongside the stored rotation.
 */
#include "jobs/photo_selection.h"
#include "photo_fixture.h"

#include <gtest/gtest.h>

using namespace vtl::jobs;

namespace {

// The caption is the part of the path after its last slash, so "/p/a.jpg" gives "a.jpg". The
// default time is an invalid QDateTime, which is the undated case. The thumbnail is 40x20, wider
// than tall, so a quarter turn shows as 20x40.
SelectedPhoto photo(const QString& path, QDateTime time = {}) {
  SelectedPhoto p;
  p.path = path;
  p.caption = path.mid(path.lastIndexOf('/') + 1);
  p.time = time;
  p.thumbnail = vtl::test::QuarterPicture(QSize(40, 20));
  return p;
}

QStringList captions(const PhotoSelection& selection) {
  QStringList out;
  for (const SelectedPhoto& p : selection.photos()) out << p.caption;
  return out;
}

}  // namespace

TEST(PhotoSelection, RotationAddsUpAndTurnsTheThumbnail) {
  PhotoSelection selection;
  selection.append(photo("/p/a.jpg"));
  selection.append(photo("/p/b.jpg"));
  // A +90 turn of the 40x20 thumbnail must give 20x40, and the quarter letters show which way it
  // went.
  selection.rotate({0}, 90);
  EXPECT_EQ(selection.photos()[0].rotation, 90);
  EXPECT_EQ(selection.photos()[0].thumbnail.size(), QSize(20, 40));
  EXPECT_EQ(vtl::test::QuarterLetters(selection.photos()[0].thumbnail), "GWRB")
      << "+90 turns to the left, as the canvas does";
  EXPECT_EQ(selection.photos()[1].rotation, 0) << "only the selected photo";

  // Index 0 comes twice and 7 is past the end. Reaching 360 after two more single turns proves the
  // duplicate counted once and the unknown index was ignored: 90 + 90 + 90 + 90.
  selection.rotate({0, 0, 7}, 90);  // repeated and unknown indices count once / not at all
  selection.rotate({0}, 90);
  selection.rotate({0}, 90);
  EXPECT_EQ(selection.photos()[0].rotation, 360) << "never reduced modulo 360";
  // After four quarter turns the letters are back in their untouched order, while the stored
  // rotation keeps the full sum.
  EXPECT_EQ(vtl::test::QuarterLetters(selection.photos()[0].thumbnail), "RGBW");
  selection.rotate({1}, -90);
  EXPECT_EQ(selection.photos()[1].rotation, -90);
  EXPECT_EQ(vtl::test::QuarterLetters(selection.photos()[1].thumbnail), "BRWG");
}

TEST(PhotoSelection, RemoveAndClear) {
  PhotoSelection selection;
  for (const char* name : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}) selection.append(photo(name));
  // Indices arrive out of order; 9 and -1 are out of range and are ignored, so only b is left.
  selection.remove({2, 0, 9, -1});
  EXPECT_EQ(captions(selection), QStringList({"b.jpg"}));
  // Removal also drops the path from the duplicate check, so a.jpg could be added again.
  EXPECT_FALSE(selection.isDuplicate("/p/a.jpg"));
  EXPECT_TRUE(selection.isDuplicate("/p/b.jpg"));

  vtl::platform::ScriptedPrompter prompter;
  // The scripted prompter answers No to the first question and Yes to the second.
  prompter.answerQuestions({false, true});
  EXPECT_FALSE(selection.clear(prompter));
  EXPECT_EQ(selection.count(), 1) << "No keeps the list";
  EXPECT_TRUE(selection.clear(prompter));
  EXPECT_EQ(selection.count(), 0);
  EXPECT_FALSE(selection.isDuplicate("/p/b.jpg"));
  EXPECT_EQ(selection.statusText(), "已选择照片 0 张");
  // Each clear call shows one question, including the one answered No.
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[0].text, "确定要清空所有已选择的照片吗");
  EXPECT_EQ(prompter.shown()[0].kind, vtl::platform::ScriptedPrompter::Shown::Question);
}

TEST(PhotoSelection, SortsByNameOrByTime) {
  PhotoSelection selection;
  const QDateTime t(QDate(2020, 5, 1), QTime(12, 0));
  // Two entries share the caption a.jpg. The name sort must put /p/a.jpg before /q/a.jpg, and
  // C.jpg after b.jpg shows case is ignored.
  selection.append(photo("/p/b.jpg", t.addDays(2)));
  selection.append(photo("/p/C.jpg", t));
  selection.append(photo("/p/a.jpg", {}));
  selection.append(photo("/q/a.jpg", t.addDays(1)));
  selection.setSortOrder(PhotoSortOrder::ByName);
  EXPECT_EQ(captions(selection), QStringList({"a.jpg", "a.jpg", "b.jpg", "C.jpg"}));
  EXPECT_EQ(selection.photos()[0].path, "/p/a.jpg");
  // Time order runs t, t plus one day, t plus two days, and the entry with an invalid time goes
  // last.
  selection.setSortOrder(PhotoSortOrder::ByTime);
  QStringList paths;
  for (const SelectedPhoto& p : selection.photos()) paths << p.path;
  EXPECT_EQ(paths, QStringList({"/p/C.jpg", "/q/a.jpg", "/p/b.jpg", "/p/a.jpg"}))
      << "undated last";
  EXPECT_EQ(SortOrderCaption(PhotoSortOrder::ByName), "按名称");
  EXPECT_EQ(SortOrderCaption(PhotoSortOrder::ByTime), "按时间");
}
