/*
 * Checks the atomic writers and BinaryReader's bounds checks. A replace whose callback returns
 * false must fail, keep the old bytes and leave no temporary file. BinaryReader must give no value
 * for any size, offset or length that does not fit the file, and must refuse missing paths and
 * folders.
 */
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

#include "support/test_folder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoLeftovers) {
  vtl::test::TestFolder dir;
  const QString target = dir.write(QStringLiteral("album.alb"), "old content");
  const bool ok = replaceFileAtomically(target, [](QIODevice& out) {
    out.write("half of the new");
    return false;
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(dir.read(QStringLiteral("album.alb")), QByteArray("old content"));
  // Only the target is listed, so the failed write's temporary file is gone.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("album.alb")});

  ASSERT_TRUE(writeFileAtomically(target, "new"));
  EXPECT_EQ(dir.read(QStringLiteral("album.alb")), QByteArray("new"));
}

TEST(BinaryReader, SizesAreCheckedAgainstWhatIsLeft) {
  vtl::test::TestFolder dir;
  // The 16 bytes are a length of 4, "abcd", -1 at offset 8, and 100 at offset 12 with nothing
  // after it.
  QByteArray bytes = vtl::test::le32(4) + "abcd" + vtl::test::le32(-1) + vtl::test::le32(100);
  const QString path = dir.write(QStringLiteral("f.bin"), bytes);
  BinaryReader reader(path);
  ASSERT_TRUE(reader.ok());
  EXPECT_EQ(reader.sizeAt(0, 4), 4);
  EXPECT_FALSE(reader.sizeAt(8, 12).has_value());   // negative
  EXPECT_FALSE(reader.sizeAt(12, 16).has_value());  // more than is left
  EXPECT_FALSE(reader.int32At(14).has_value());     // runs past the end
  EXPECT_FALSE(reader.bytesAt(-1, 2).has_value());
  EXPECT_FALSE(BinaryReader(dir.path(QStringLiteral("missing"))).ok());
  EXPECT_FALSE(BinaryReader(dir.path()).ok());  // a folder is not a file
}
