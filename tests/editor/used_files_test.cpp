/*
 * Tests the list of used photo files kept for a spread. UsedFilesOfCanvas reads each frame of a
 * layered canvas and turns each photo reference of the form FILE=name into a star-wrapped entry.
 * The other helpers build one entry, split a list back into names, and test whether a whole name
 * is in a list.
 */
#include "editor/used_files.h"

#include "editor/frames.h"

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

// Adds a frame, then writes a record with the given kind and photo reference into it. The number
// passed to WriteFrame comes from the second layer index that AddFrame returns: a layer index of
// 5, for example, gives (5 + 1) / 3 = 2.
void AddFrameWith(canvas::LayeredImage& image, int kind, const QString& reference) {
  const auto layers = AddFrame(image);
  FrameRecord record;
  record.setNumber(kFrameKind, kind);
  record.setText(kFramePhotoRef, reference);
  WriteFrame(image, (layers[1] + 1) / 3, record);
}

}  // namespace

TEST(UsedFiles, ListsEveryFileReferenceInFrameOrder) {
  canvas::LayeredImage image;
  image.newBlankImage(1000, 500);
  // A canvas with no frames gives an empty string, not an empty pair of stars.
  EXPECT_EQ(UsedFilesOfCanvas(image), QString());

  AddFrameWith(image, kFrameKindPhoto, QStringLiteral("FILE=a.jpg"));
  AddFrameWith(image, kFrameKindPhoto, QString());                  // empty frame
  AddFrameWith(image, kFrameKindPhoto, QStringLiteral("ID=12345"));  // not a file
  AddFrameWith(image, kFrameKindText, QStringLiteral("FILE="));     // five characters: none
  // Leading and trailing spaces and a lower-case "file=" still give a name, and the space inside
  // the name is kept.
  AddFrameWith(image, kFrameKindPhoto, QStringLiteral(" file=海边 1.jpg "));
  AddFrameWith(image, kFrameKindPhoto, QStringLiteral("FILE=a.jpg"));  // listed again, as placed
  EXPECT_EQ(UsedFilesOfCanvas(image), QStringLiteral("*a.jpg**海边 1.jpg**a.jpg*"));
}

TEST(UsedFiles, EntriesReadBack) {
  EXPECT_EQ(UsedFileEntry(QStringLiteral("b.jpg")), QStringLiteral("*b.jpg*"));
  const QString list = QStringLiteral("*a.jpg**海边 1.jpg**a.jpg*");
  EXPECT_EQ(UsedFileNames(list),
            QStringList({QStringLiteral("a.jpg"), QStringLiteral("海边 1.jpg"), QStringLiteral("a.jpg")}));
  EXPECT_EQ(UsedFileNames(QString()), QStringList());
  // Only "b" comes back: the empty runs between the leading stars give no name, and "c" is dropped
  // because it has no closing star.
  EXPECT_EQ(UsedFileNames(QStringLiteral("***b*c")), QStringList({QStringLiteral("b")}));

  EXPECT_TRUE(IsFileUsed(list, QStringLiteral("海边 1.jpg")));
  EXPECT_FALSE(IsFileUsed(list, QStringLiteral("a")));       // a whole name, not a part
  EXPECT_FALSE(IsFileUsed(list, QStringLiteral("A.JPG")));   // names are exact
  EXPECT_FALSE(IsFileUsed(list, QString()));
}
