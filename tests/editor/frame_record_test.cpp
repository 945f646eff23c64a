/*
 * Tests FrameRecord, the 48 numbered values that a frame keeps as XML in a layer name, and the
 * frame helpers in frames.h. The values are written as V01 to V48 inside Values, parsed leniently
 * and compared whole. Each frame owns three consecutive layers above the background, and removing
 * one renumbers those above. A parsed record is memoised beside its layer and must follow every
 * way the layer name can change.
 */
#include "editor/frame_record.h"
#include "editor/frames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vtl::editor;

// A default record carries fixed values such as Arial at 30 and 16 at 31, and its XML lists all 48
// elements, so it reads back equal.
TEST(FrameRecord, DefaultsAndTheXmlForm) {
  const FrameRecord record;
  EXPECT_EQ(record.text(30), QStringLiteral("Arial"));
  EXPECT_EQ(record.text(31), QStringLiteral("16"));
  EXPECT_EQ(record.text(37), QStringLiteral("1"));
  EXPECT_EQ(record.text(40), QStringLiteral("255"));
  EXPECT_EQ(record.text(20), QStringLiteral("0"));
  const QString xml = record.toXml();
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<Values><V01>0</V01><V02>0</V02>")));
  EXPECT_TRUE(xml.endsWith(QStringLiteral("<V48>0</V48></Values>")));
  EXPECT_EQ(FrameRecord::fromXml(xml), record);
}

// Only the first element of each name counts, in document order, even one nested deeper; number
// values keep their leading integer (-90deg reads as -90), and a text with none reads as 0.
TEST(FrameRecord, ReadingTakesTheFirstElementOfEachNameAndTheLeadingNumber) {
  const FrameRecord r = FrameRecord::fromXml(QStringLiteral(
      "<Values><V02>1</V02><V09>-90deg</V09><V18>abc</V18><V20> FILE=海边.jpg </V20>"
      "<nested><V23>1</V23></nested><V23>0</V23></Values>"));
  EXPECT_EQ(r.kind(), kFrameKindPhoto);
  EXPECT_EQ(r.number(kFrameRotation), -90);
  EXPECT_EQ(r.text(kFrameRotation), QStringLiteral("-90"));  // numbers are normalised
  EXPECT_EQ(r.number(kFramePhotoWidth), 0);
  EXPECT_EQ(r.photoReference(), QStringLiteral(" FILE=海边.jpg "));  // texts kept as they are
  EXPECT_EQ(r.side(), 1);  // the first V23 in document order
  EXPECT_EQ(r.text(30), QStringLiteral("Arial"));  // missing: its default
  // XML that does not parse gives the default record rather than failing.
  EXPECT_EQ(FrameRecord::fromXml(QStringLiteral("<not xml")), FrameRecord());
}

// PhotoOfFrame trims blanks and matches the prefix in any case, but a reference of four or five
// characters yields nothing, even "id=x", which does have a name.
TEST(FrameRecord, PhotoReferenceRules) {
  struct Case { const char* ref; const char* file; const char* id; };
  const Case cases[] = {
      {"FILE=a.jpg", "a.jpg", ""},
      {"file=a.jpg", "a.jpg", ""},
      {"  FILE=a.jpg  ", "a.jpg", ""},
      {"FILE=", "", ""},        // five characters: no photo
      {"ID=12345", "", "12345"},
      {"id=x", "", ""},         // "id=x" is four characters
      {"PHOTO=a.jpg", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhotoOfFrame(QString::fromUtf8(c.ref), QStringLiteral("FILE")), QString::fromUtf8(c.file)) << c.ref;
    EXPECT_EQ(PhotoOfFrame(QString::fromUtf8(c.ref), QStringLiteral("ID")), QString::fromUtf8(c.id)) << c.ref;
  }
}

// A blank image has one layer and each frame adds three, so two frames give 7; frame n spans
// layers 3n-2 to 3n, and FrameLayers lists them top down.
TEST(Frames, LayersCountsAndSides) {
  vtl::canvas::LayeredImage image;
  image.newBlankImage(1000, 500);
  EXPECT_EQ(FrameCount(image), 0);
  EXPECT_EQ(FindFrameOnSide(image, 0), -1);
  EXPECT_EQ(ReadFrame(image, 1), FrameRecord());

  for (int side : {1, 0}) {
    const auto layers = AddFrame(image);
    // Recovers the frame number from the middle layer: for frame 1 it is 2 / 3 + 1 = 1, for frame
    // 2 it is 5 / 3 + 1 = 2.
    const int n = layers[1] / 3 + 1;
    EXPECT_EQ(layers, (std::array<int, 3>{3 * n - 2, 3 * n - 1, 3 * n}));
    FrameRecord record;
    record.setNumber(kFrameSide, side);
    ASSERT_TRUE(WriteFrame(image, n, record));
  }
  EXPECT_EQ(image.layerCount(), 7);
  EXPECT_EQ(FrameCount(image), 2);
  EXPECT_EQ(FrameLayers(2), (std::array<int, 3>{6, 5, 4}));
  // FindFrameOnSide answers the lowest-numbered frame with that side, or -1 when none matches.
  EXPECT_EQ(FindFrameOnSide(image, 1), 1);
  EXPECT_EQ(FindFrameOnSide(image, 0), 2);
  EXPECT_FALSE(WriteFrame(image, 3, FrameRecord()));

  // After removing frame 1, the frame that was 2 becomes 1.
  ASSERT_TRUE(RemoveFrame(image, 1));
  EXPECT_EQ(FrameCount(image), 1);
  EXPECT_EQ(FindFrameOnSide(image, 0), 1);  // the frame above moved down
}

// A frame's record is parsed once and kept beside its layer; whatever
// changes the layer's name, the next read answers the new name.
TEST(Frames, RecordsAreParsedOnceAndFollowEveryChangeOfTheName) {
  using vtl::canvas::LayeredImage;
  // Each record differs in both its side and its photo reference, so a stale read would show up in
  // either.
  const auto recordOfSide = [](int side) {
    FrameRecord record;
    record.setNumber(kFrameSide, side);
    record.setText(kFramePhotoRef, QStringLiteral("FILE=p%1.jpg").arg(side));
    return record;
  };
  const struct {
    const char* how;
    std::function<void(LayeredImage&)> change;
    int side;  // of frame 1 afterwards
  } changes[] = {
      {"WriteFrame", [&](LayeredImage& image) { WriteFrame(image, 1, recordOfSide(7)); }, 7},
      {"setLayerName", [&](LayeredImage& image) { image.setLayerName(2, recordOfSide(8).toXml()); }, 8},
      {"the name written in place",
       [&](LayeredImage& image) { image.layer(2).name = recordOfSide(9).toXml(); }, 9},
      {"the name edited in place",
       [&](LayeredImage& image) { image.layer(2).name.replace(QStringLiteral("<V23>1<"), QStringLiteral("<V23>5<")); }, 5},
      {"a frame below removed", [&](LayeredImage& image) { RemoveFrame(image, 1); }, 2},
      {"a text that is no record", [&](LayeredImage& image) { image.setLayerName(2, QStringLiteral("<")); }, 0},
  };
  // Every change starts from a fresh two-frame image, because each change leaves frame 1 in a
  // different state.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.how);
    LayeredImage image;
    image.newBlankImage(1000, 500);
    for (int side : {1, 2}) {
      AddFrame(image);
      ASSERT_TRUE(WriteFrame(image, FrameCount(image), recordOfSide(side)));
    }
    ASSERT_EQ(ReadFrame(image, 1), recordOfSide(1));
    // Layer 2 is frame 1's middle layer, which holds its record; the memo pointer must stay the
    // same on a second read, proving the record is not parsed twice.
    const auto memo = image.layer(2).nameMemo.load();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(ReadFrame(image, 1), recordOfSide(1));
    EXPECT_EQ(image.layer(2).nameMemo.load(), memo) << "parsed again";

    // A copy made before the change keeps the old record.
    const LayeredImage before = image;
    c.change(image);
    EXPECT_EQ(ReadFrame(image, 1).side(), c.side);
    // Whatever the change, the read must equal a fresh parse of the current name; a name that is
    // no record parses to defaults, side 0.
    EXPECT_EQ(ReadFrame(image, 1), FrameRecord::fromXml(image.layerName(2)));
    EXPECT_EQ(ReadFrame(before, 1), recordOfSide(1));
  }
}
