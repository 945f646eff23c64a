// Every writer of the program goes through the one durable write path: a
// failure at any of its steps leaves the old file byte for byte and no
// temporary file beside it; a full disk is found before a byte is written.
#include "album/album_file.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "canvas/layered_image.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/ini_file.h"
#include "platform/write_faults.h"
#include "template/template_package_writer.h"
#include "template/template_writer.h"

#include "support/test_folder.h"
#include "support/write_fault.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <functional>

namespace vtl {
namespace {

using platform::WriteStep;

QByteArray layerStream() {
  canvas::LayeredImage image;
  image.newBlankImage(16, 8);
  return canvas::encodeLayerStream(image, 90);
}

struct Writer {
  const char* name;
  std::function<bool(const QString& target)> write;
};

std::vector<Writer> writers(const test::TestFolder& dir) {
  const QString source = dir.write(QStringLiteral("source.bin"), QByteArray(100000, 's'));
  return {
      {"album file",
       [](const QString& t) {
         return album::SaveAlbumFileFromParts(t, QString(), QStringLiteral("<AlbumInfo/>"));
       }},
      {"page file",
       [](const QString& t) { return album::WritePageFile(t, QByteArray(900, 'j'), layerStream()); }},
      {"template",
       [](const QString& t) {
         templates::TemplateHeader header;
         header.name = "t";
         header.version = 3;
         return templates::WriteTemplateFile(t, header, QByteArray(500, 'p'), layerStream());
       }},
      {"template package",
       [](const QString& t) {
         return templates::WriteTemplatePackage(t, QStringLiteral("<d/>"),
                                                {{QStringLiteral("1.tpt"), QByteArray(700, 't')}});
       }},
      {"layer stream", [](const QString& t) { return platform::writeFileAtomically(t, layerStream()); }},
      {"INI setting",
       [](const QString& t) {
         return platform::WriteIniString(QStringLiteral("SETTING"), QStringLiteral("Key"),
                                         QStringLiteral("value"), t);
       }},
      {"section copy",
       [source](const QString& t) {
         platform::BinaryReader reader(source);
         return reader.appendRangeTo(10, 90000, t);
       }},
      // Larger than the writer's buffer: bytes leave it before the end.
      {"large file",
       [](const QString& t) { return platform::writeFileAtomically(t, QByteArray(3 << 20, 'L')); }},
  };
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const std::vector<std::pair<WriteStep, const char*>> kSteps = {
    {WriteStep::Create, "create"}, {WriteStep::Reserve, "reserve"}, {WriteStep::Write, "write"},
    {WriteStep::Flush, "flush"},   {WriteStep::Sync, "sync"},       {WriteStep::Close, "close"},
    {WriteStep::Rename, "rename"},
};

TEST(DurableWrite, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
  test::TestFolder dir;
  const QByteArray old = "[SETTING]\r\nKey=old\r\n";
  int combinations = 0;
  for (const Writer& writer : writers(dir)) {
    SCOPED_TRACE(writer.name);
    const QString folder = dir.path(QString::fromUtf8(writer.name));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/target");

    // A clean write tells which steps this writer goes through, and how often.
    dir.write(QString::fromUtf8(writer.name) + "/target", old);
    platform::clearWriteFaults();
    ASSERT_TRUE(writer.write(target));
    std::vector<std::pair<WriteStep, int>> calls;
    for (const auto& [step, name] : kSteps) calls.emplace_back(step, platform::writeStepCalls(step));
    const QByteArray fresh = dir.read(QString::fromUtf8(writer.name) + "/target");

    for (const auto& [step, count] : calls) {
      if (count == 0) continue;  // a step this writer never takes
      for (const int nth : {1, count}) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " call " << nth);
        dir.write(QString::fromUtf8(writer.name) + "/target", old);
        {
          const test::WriteFault fault(step, nth, ENOSPC);
          EXPECT_FALSE(writer.write(target));
        }
        EXPECT_FALSE(platform::lastWriteError().isEmpty());
        EXPECT_EQ(dir.read(QString::fromUtf8(writer.name) + "/target"), old);
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("target")});
        ++combinations;
      }
    }
    // Every writer's bytes pass through create, write or flush, sync, close and rename.
    for (const WriteStep step : {WriteStep::Create, WriteStep::Sync, WriteStep::Close, WriteStep::Rename}) {
      EXPECT_GE(calls[static_cast<size_t>(step)].second, 1) << static_cast<int>(step);
    }
    EXPECT_GE(calls[static_cast<size_t>(WriteStep::Write)].second +
                  calls[static_cast<size_t>(WriteStep::Flush)].second,
              1);

    // A folder that cannot be synced after the rename: the file is new, the
    // failure is still reported.
    dir.write(QString::fromUtf8(writer.name) + "/target", old);
    {
      const test::WriteFault fault(WriteStep::SyncFolder, 1, EIO);
      EXPECT_FALSE(writer.write(target));
    }
    EXPECT_EQ(dir.read(QString::fromUtf8(writer.name) + "/target"), fresh);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("target")});
  }
  // The large file reaches the write step; the containers reserve their size.
  EXPECT_GT(combinations, 8 * 5);
}

TEST(DurableWrite, ANewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn) {
  test::TestFolder dir;
  const QString fresh = dir.path(QStringLiteral("new.alb"));
  ASSERT_TRUE(platform::writeFileAtomically(fresh, "x"));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(QFile::permissions(fresh) & QFileDevice::WriteOther, QFileDevice::Permissions());
  EXPECT_TRUE(QFile::permissions(fresh) & QFileDevice::ReadOwner);
  EXPECT_EQ(bool(QFile::permissions(fresh) & QFileDevice::ReadOther), !(mask & S_IROTH));

  ASSERT_TRUE(QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_TRUE(platform::writeFileAtomically(fresh, "y"));
  EXPECT_EQ(QFile::permissions(fresh) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(DurableWrite, TemporaryNamesHaveAFixedLengthAndCarryTheProcess) {
  qint64 pid = 0;
  EXPECT_TRUE(platform::isWriterTempName(QStringLiteral(".vtl4242~aB3dE9.tmp"), &pid));
  EXPECT_EQ(pid, 4242);
  for (const char* other : {"album.alb", ".vtl4242~aB3dE.tmp", "x.vtl4242~aB3dE9.tmp",
                            ".vtl~aB3dE9.tmp", ".vtl4242~aB3dE9.tmp.alb", "0.pag.AukNTG"}) {
    EXPECT_FALSE(platform::isWriterTempName(QString::fromUtf8(other))) << other;
  }
  // A target whose name is as long as a name may be can still be written.
  test::TestFolder dir;
  const QString longest = dir.path(QString(255, QLatin1Char('n')));
  EXPECT_TRUE(platform::writeFileAtomically(longest, "fits"));
}

// A real file system that fills up: a small tmpfs, mounted where the test may.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    mountPoint = dir.path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
  }
  // Fills the disk up to `spare` bytes with one file.
  void fill(qint64 spare) {
    QFile filler(mountPoint + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Gives back whole blocks until `spare` bytes are free again.
    filler.resize(std::max<qint64>(0, filler.size() - spare));
  }

  test::TestFolder dir;
  QString mountPoint;
  bool mounted = false;
};

TEST_F(FullDisk, ASaveThatDoesNotFitLeavesTheOldFileWhole) {
  const QString album = mountPoint + QStringLiteral("/S.alb");
  const QString package = mountPoint + QStringLiteral("/P.TPK");
  ASSERT_TRUE(album::SaveAlbumFileFromParts(album, QString(), QStringLiteral("<AlbumInfo/>")));
  ASSERT_TRUE(templates::WriteTemplatePackage(package, QStringLiteral("<d/>"), {}));
  const auto bytesOf = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  };
  const QByteArray oldAlbum = bytesOf(album);
  const QByteArray oldPackage = bytesOf(package);
  const QString large = QStringLiteral("<AlbumInfo>") + QString(20000, QLatin1Char('x')) +
                        QStringLiteral("</AlbumInfo>");

  for (const qint64 spare : {qint64(0), qint64(4096)}) {
    SCOPED_TRACE(spare);
    fill(spare);
    // The album file's size is known: refused before a byte is written.
    EXPECT_FALSE(album::SaveAlbumFileFromParts(album, QString(), large));
    // The package's is not: the disk says no when its bytes are written.
    EXPECT_FALSE(templates::WriteTemplatePackage(
        package, QStringLiteral("<d/>"), {{QStringLiteral("1.tpt"), QByteArray(20000, 't')}}));
    EXPECT_EQ(bytesOf(album), oldAlbum);
    EXPECT_EQ(bytesOf(package), oldPackage);
    EXPECT_EQ(entries(mountPoint),
              QStringList({QStringLiteral("P.TPK"), QStringLiteral("S.alb"), QStringLiteral("filler")}));
    QFile::remove(mountPoint + QStringLiteral("/filler"));
  }
}

}  // namespace
}  // namespace vtl
