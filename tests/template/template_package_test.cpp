/*
 * Exercises installing a template package end to end. Each test builds real template files with
 * WriteTemplateFile and bundles them, together with an album-info XML, through
 * WriteTemplatePackage. It then calls InstallTemplatePackage and checks three things: the id and
 * size it reports, the files laid out under the application folder's Data, and the single message
 * the scripted prompter recorded. SetUp points the application folder and the prompter at per-test
 * objects, and TearDown resets both. Each test therefore installs into its own empty folder
 * layout. Damaged or escaping packages must fail with the failure text and leave no file below the
 * application folder.
 */
#include "template/template_package.h"

#include "album/album_file.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "platform/prompter.h"
#include "support/test_folder.h"
#include "template/template_file.h"
#include "template/template_package_writer.h"
#include "template/template_writer.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace vtl;

namespace {

const QString kInstalled = QStringLiteral("沐朗乐相册书模版安装成功！");
const QString kFailed = QStringLiteral("无法安装相册模版，请重新下载模版文件后再试");

// Encodes a solid-colour picture of the given size as JPEG at quality 90, so a test can tell which
// template's preview became the album's sample by its width alone.
QByteArray jpegOf(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(30, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Writes a version-3, kind-1, two-frame template into the work folder, with a previewWidth by 50
// preview and layer bytes naming the template. It returns the whole file so that installed copies
// can be compared byte for byte. Calling it again with the same name and width rewrites the same
// source file from the same inputs.
QByteArray templateBytes(const test::TestFolder& dir, const QString& name, int previewWidth) {
  templates::TemplateHeader header;
  // The header keeps the name in the platform code page, so a non-Latin name such as the second
  // template's passes through toCodePage.
  header.name = platform::toCodePage(name);
  header.version = 3;
  header.kind = 1;
  header.frameCount = 2;
  const QString path = dir.path(QStringLiteral("src-") + name + QStringLiteral(".tpt"));
  EXPECT_TRUE(templates::WriteTemplateFile(path, header, jpegOf(previewWidth, 50),
                                           QByteArray("layers of ") + name.toUtf8()));
  return *platform::readWholeFile(path);
}

// Album-info XML put into every package: %1 becomes the album id, and the AlbumSize of 2 is what
// install() reports back through size.
const QString kProduct = QStringLiteral(
    "<AlbumInfo><AlbumID>%1</AlbumID><AlbumSize>2</AlbumSize><AlbumName>竖册</AlbumName></AlbumInfo>");

class TemplatePackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The standard sub-folders are created in a fresh application folder, and every prompt is
    // recorded by the scripted prompter rather than shown.
    platform::setAppFolder(app.path());
    platform::ensureAppFolderLayout();
    platform::setPrompter(&prompter);
  }
  void TearDown() override {
    // Resetting both globals keeps a later test from writing into this folder or recording into a
    // destroyed prompter.
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // Builds a package from the XML for id and the named template bytes, kept in the given order;
  // the template list may be empty.
  QString package(const QString& file, const QString& id,
                  const std::vector<std::pair<QString, QByteArray>>& templates) {
    const QString path = work.path(file);
    EXPECT_TRUE(templates::WriteTemplatePackage(path, kProduct.arg(id), templates));
    return path;
  }

  // The package's album id and size class come back through the id and size members; size starts
  // at -1 so that an untouched value shows.
  bool install(const QString& path) { return templates::InstallTemplatePackage(path, id, size); }

  // Every file below root as a sorted path relative to root (mid drops root and its separator), so
  // an empty list means an install wrote nothing.
  QStringList filesBelow(const QString& root) const {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
  }

  test::TestFolder app;
  test::TestFolder work;
  platform::ScriptedPrompter prompter;
  QString id;
  int size = -1;
};

}  // namespace

// With two templates, the second one's 120-wide preview, not the first one's 80-wide preview,
// becomes the album's THUMB part.
TEST_F(TemplatePackageTest, InstallsTemplatesAndTheProductWithTheSecondPreviewAsSample) {
  const QByteArray first = templateBytes(work, QStringLiteral("t1"), 80);
  const QByteArray second = templateBytes(work, QStringLiteral("封面2"), 120);
  const QString path = package(QStringLiteral("p.TPK"), QStringLiteral("31"),
                               {{QStringLiteral("t1"), first}, {QStringLiteral("封面2"), second}});
  ASSERT_TRUE(install(path));
  EXPECT_EQ(id, QStringLiteral("31"));
  EXPECT_EQ(size, 2);
  EXPECT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown().front().text, kInstalled);
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("安装模版"));

  EXPECT_EQ(app.read(QStringLiteral("Data/template/t1.tpt")), first);
  EXPECT_EQ(app.read(QStringLiteral("Data/template/封面2.tpt")), second);
  QByteArray thumb;
  QString document;
  // The product lands as Data/Album/<id>.abm, with the package's XML unchanged in its XML part.
  const QString product = app.path(QStringLiteral("Data/Album/31.abm"));
  ASSERT_TRUE(album::ReadAlbumPart(product, QStringLiteral("XML"), thumb, document));
  EXPECT_EQ(document, kProduct.arg(QStringLiteral("31")));
  ASSERT_TRUE(album::ReadAlbumPart(product, QStringLiteral("THUMB"), thumb, document));
  const QImage sample = QImage::fromData(thumb, "JPEG");
  EXPECT_EQ(sample.size(), QSize(120, 50));  // the second template's preview
}

TEST_F(TemplatePackageTest, LowerCaseMagicIsAcceptedAndASecondInstallReplacesEveryTemplate) {
  const QString path = package(QStringLiteral("p.TPK"), QStringLiteral("5"),
                               {{QStringLiteral("a"), templateBytes(work, QStringLiteral("a"), 60)},
                                {QStringLiteral("b"), templateBytes(work, QStringLiteral("b"), 70)}});
  QByteArray bytes = *platform::readWholeFile(path);
  // The first six bytes are the package magic; rewritten in lower case, the package must still
  // install.
  bytes.replace(0, 6, "vtltpk");
  platform::writeFileAtomically(path, bytes);
  // An existing file of the same name must be overwritten by both installs.
  app.write(QStringLiteral("Data/template/a.tpt"), "an older template");
  ASSERT_TRUE(install(path));
  ASSERT_TRUE(install(path));
  EXPECT_EQ(app.read(QStringLiteral("Data/template/a.tpt")), templateBytes(work, QStringLiteral("a"), 60));
}

// Each case pairs a valid template with an escaping or empty template name, or pairs valid
// templates with an escaping or empty album id. The whole install fails, and not even the valid
// first template may be written.
TEST_F(TemplatePackageTest, NamesThatLeaveTheTemplateFolderFailAndWriteNothing) {
  const QByteArray data = templateBytes(work, QStringLiteral("x"), 60);
  struct Case { QString templateName; QString albumId; };
  const Case cases[] = {
      {QStringLiteral("../escape"), QStringLiteral("1")},
      {QStringLiteral("sub/escape"), QStringLiteral("1")},
      {QStringLiteral("sub\\escape"), QStringLiteral("1")},
      {QStringLiteral("/tmp/escape"), QStringLiteral("1")},
      {QStringLiteral("C:escape"), QStringLiteral("1")},
      {QString(), QStringLiteral("1")},
      {QStringLiteral("ok"), QStringLiteral("../../album")},
      {QStringLiteral("ok"), QString()},
  };
  for (const Case& c : cases) {
    // Cleared per case so the recorded texts hold only this case's message.
    prompter.clear();
    const QString path = package(QStringLiteral("bad.TPK"), c.albumId,
                                 {{QStringLiteral("fine"), data}, {c.templateName, data}});
    EXPECT_FALSE(install(path)) << c.templateName.toStdString() << " / " << c.albumId.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{kFailed});
    EXPECT_EQ(prompter.shown().front().title, QStringLiteral("错误"));
    EXPECT_TRUE(filesBelow(app.path()).isEmpty()) << filesBelow(app.path()).join(',').toStdString();
  }
  // The absolute name must not have produced a file outside the application folder either.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escape.tpt")));
}

// A missing package fails without any prompt. The damaged copies (cut short, cut to 8 bytes, a
// length over a non-XML body, a wrong magic byte, a negative length, a zero length) each fail with
// the one failure text. The layout is six magic bytes followed by a little-endian 32-bit length at
// offset 6.
TEST_F(TemplatePackageTest, DamagedPackagesFailWithTheMessageAndAMissingFileQuietly) {
  EXPECT_FALSE(install(work.path(QStringLiteral("missing.TPK"))));
  EXPECT_TRUE(prompter.shown().empty());

  const QString good = package(QStringLiteral("p.TPK"), QStringLiteral("9"),
                               {{QStringLiteral("a"), templateBytes(work, QStringLiteral("a"), 60)}});
  const QByteArray bytes = *platform::readWholeFile(good);
  QByteArray notXml = QByteArray("VTLTPK") + test::le32(5) + "<oops";
  QByteArray wrongMagic = bytes;
  wrongMagic[0] = 'X';
  QByteArray negative = bytes;
  negative.replace(6, 4, test::le32(-1));
  const QByteArray damaged[] = {bytes.left(bytes.size() - 10), bytes.left(8), notXml, wrongMagic,
                                negative, QByteArray("VTLTPK") + test::le32(0)};
  for (const QByteArray& copy : damaged) {
    prompter.clear();
    const QString path = work.write(QStringLiteral("damaged.TPK"), copy);
    EXPECT_FALSE(install(path));
    EXPECT_EQ(prompter.texts(), QStringList{kFailed});
  }
  EXPECT_TRUE(filesBelow(app.path()).isEmpty());
}

// A lone template lends its 90-wide preview. A package with no templates still installs its
// product, but with no THUMB part, so ReadAlbumPart fails for that part while the XML part reads.
TEST_F(TemplatePackageTest, ASingleTemplateLendsItsPreviewAndNoPreviewLeavesAnEmptyThumbnail) {
  ASSERT_TRUE(install(package(QStringLiteral("one.TPK"), QStringLiteral("1"),
                              {{QStringLiteral("only"), templateBytes(work, QStringLiteral("only"), 90)}})));
  QByteArray thumb;
  QString text;
  ASSERT_TRUE(album::ReadAlbumPart(app.path(QStringLiteral("Data/Album/1.abm")), QStringLiteral("THUMB"),
                                   thumb, text));
  EXPECT_EQ(QImage::fromData(thumb).width(), 90);

  ASSERT_TRUE(install(package(QStringLiteral("none.TPK"), QStringLiteral("2"), {})));
  EXPECT_FALSE(album::ReadAlbumPart(app.path(QStringLiteral("Data/Album/2.abm")), QStringLiteral("THUMB"),
                                    thumb, text));
  EXPECT_TRUE(album::ReadAlbumPart(app.path(QStringLiteral("Data/Album/2.abm")), QStringLiteral("XML"),
                                   thumb, text));
}
