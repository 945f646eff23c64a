/*
 * Tests CheckTemplateFile, which looks up a named template under Data/template, keeps it when its
 * stored CRC-32 matches the body and deletes it otherwise, and IsSoundTemplate, which runs the
 * same check on bytes in memory. templateBytes builds the test files: the magic, a little-endian
 * CRC-32 of the body, 36 filler bytes and then the body, so every header is 44 bytes long. The
 * fixture comes from AppFolderTest, which gives each test its own app folder that write() fills.
 */
#include "online/template_check.h"

#include "platform/app_folders.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

namespace vtl::online {
namespace {

// A template-shaped file: "TPLT", the stored value, 36 header bytes, then a body.
QByteArray templateBytes(const QByteArray& body, qint64 crcDelta = 0) {
  QByteArray file("TPLT");
  QByteArray rest = QByteArray(36, '\x07') + body;
  // Offset 44 onwards: the body.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()),
                          static_cast<uInt>(body.size()));
  // crcDelta is added before the value is cut to 32 bits, so a delta of 1 or -1 makes the stored
  // value off by exactly one.
  const quint32 stored = static_cast<quint32>(crc + crcDelta);
  // The lowest byte goes first, so the CRC is stored little-endian.
  for (int i = 0; i < 4; ++i) file.append(static_cast<char>((stored >> (8 * i)) & 0xFF));
  return file + rest;
}

class TemplateCheckTest : public test::AppFolderTest {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    return app.write(QStringLiteral("Data/template/") + name, bytes);
  }
};

TEST_F(TemplateCheckTest, SoundFilePassesAndStays) {
  const QString path = write(QStringLiteral("T1.tpt"), templateBytes("the layers"));
  EXPECT_TRUE(CheckTemplateFile(QStringLiteral("T1")));
  EXPECT_TRUE(QFileInfo::exists(path));
  // Just the 44 bytes: the CRC of nothing.
  write(QStringLiteral("T0.tpt"), templateBytes(QByteArray()));
  EXPECT_TRUE(CheckTemplateFile(QStringLiteral("T0")));
}

TEST_F(TemplateCheckTest, DamagedFilesAreDeleted) {
  struct Case {
    const char* id;
    QByteArray bytes;
  };
  QByteArray flipped = templateBytes("the layers");
  // Offset 50 is the seventh body byte, the 'y' of "the layers". XOR 0x20 changes its letter case,
  // so the header stays intact and only the CRC stops matching.
  flipped[50] = static_cast<char>(flipped[50] ^ 0x20);
  QByteArray wrongMagic = templateBytes("the layers");
  wrongMagic[0] = 'X';
  // Every case must fail the check and be deleted: a bad CRC, a changed body, wrong magic, a file
  // cut short of the 44-byte header, and an empty file.
  const Case cases[] = {
      {"crc", templateBytes("the layers", 1)},
      {"flipped", flipped},
      {"magic", wrongMagic},
      {"short", QByteArray("TPLT\0\0\0\0", 8)},
      {"empty", QByteArray()},
  };
  for (const Case& c : cases) {
    const QString path = write(QString::fromLatin1(c.id) + QStringLiteral(".tpt"), c.bytes);
    EXPECT_FALSE(CheckTemplateFile(QString::fromLatin1(c.id))) << c.id;
    EXPECT_FALSE(QFileInfo::exists(path)) << c.id;
  }
}

TEST_F(TemplateCheckTest, MissingFileAndNamesThatAreNoFileNamesFail) {
  EXPECT_FALSE(CheckTemplateFile(QStringLiteral("nothing")));
  const QString outside = app.write(QStringLiteral("Data/x.tpt"), templateBytes("a"));
  // "../x" would reach Data/x.tpt above the template folder, so the check fails and that file is
  // left in place.
  EXPECT_FALSE(CheckTemplateFile(QStringLiteral("../x")));
  EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(TemplateCheckTest, LetterCaseOfTheFileDoesNotMatter) {
  write(QStringLiteral("Mixed.TPT"), templateBytes("x"));
  // The name is matched to "Mixed.TPT" whatever the letter case.
  EXPECT_TRUE(CheckTemplateFile(QStringLiteral("mixed")));
}

TEST(TemplateCheck, AgreesWithTheTemplateWriter) {
  EXPECT_TRUE(IsSoundTemplate(templateBytes("abc")));
  // A stored CRC one below the body's CRC makes the bytes unsound.
  EXPECT_FALSE(IsSoundTemplate(templateBytes("abc", -1)));
}

}  // namespace
}  // namespace vtl::online
