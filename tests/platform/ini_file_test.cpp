/*
 * Tests the INI helpers on real files: values are written and read per section, names match
 * without regard to case, text is stored in the code page, and long values are cut on reading.
 */
#include "platform/ini_file.h"

#include "platform/code_page.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

using namespace vtl::platform;

TEST(IniFile, WritesReadsAndReplacesValuesPerSection) {
  vtl::test::TestFolder dir;
  const QString ini = dir.path(QStringLiteral("conf/settings.ini"));
  // A missing file reads as an empty string and as having no section.
  EXPECT_EQ(ReadIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"), ini), QString());
  EXPECT_FALSE(IniSectionExists(QStringLiteral("SETTING"), ini));

  ASSERT_TRUE(WriteIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"),
                             QStringLiteral("张三"), ini));
  ASSERT_TRUE(WriteIniString(QStringLiteral("OTHER"), QStringLiteral("UserName"),
                             QStringLiteral("other"), ini));
  ASSERT_TRUE(WriteIniString(QStringLiteral("setting"), QStringLiteral("username"),
                             QStringLiteral("李四"), ini));  // names ignore case

  EXPECT_EQ(ReadIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"), ini),
            QStringLiteral("李四"));
  EXPECT_EQ(ReadIniString(QStringLiteral("OTHER"), QStringLiteral("UserName"), ini),
            QStringLiteral("other"));
  EXPECT_TRUE(IniSectionExists(QStringLiteral("SETTING"), ini));
  EXPECT_FALSE(IniSectionExists(QStringLiteral("MISSING"), ini));
  // Stored in the code page, one entry per key.
  const QByteArray raw = dir.read(QStringLiteral("conf/settings.ini"));
  EXPECT_TRUE(raw.contains(toCodePage(QStringLiteral("李四"))));
  // OTHER keeps its own "UserName=", so exactly one match shows the SETTING entry was replaced
  // rather than added, and that the replaced key takes the spelling last written.
  EXPECT_EQ(raw.count("UserName="), 1);
}

TEST(IniFile, SectionWithoutKeysDoesNotCountAndLongValuesAreCut) {
  vtl::test::TestFolder dir;
  const QString ini = dir.write(QStringLiteral("a.ini"), "[EMPTY]\r\n; comment\r\n[FULL]\r\nk=v\r\n");
  // A section that holds only a comment has no keys, so it does not count as existing.
  EXPECT_FALSE(IniSectionExists(QStringLiteral("EMPTY"), ini));
  EXPECT_TRUE(IniSectionExists(QStringLiteral("FULL"), ini));
  ASSERT_TRUE(WriteIniString(QStringLiteral("FULL"), QStringLiteral("long"), QString(300, 'x'), ini));
  // 300 characters written come back as 254, while the earlier k=v in the same section survives
  // the write.
  EXPECT_EQ(ReadIniString(QStringLiteral("FULL"), QStringLiteral("long"), ini).size(), 254);
  EXPECT_EQ(ReadIniString(QStringLiteral("FULL"), QStringLiteral("k"), ini), QStringLiteral("v"));
}
