/*
 * Tests the page-flip book writers. WritePageflipPreview renders each spread into two JPEG pages
 * in the vtlflash temp folder, lists them in pagedata.xml and writes a pagedata.js next to it.
 * WritePageflipExport does the same into a target's Photo folder using relative names.
 * WritePageflipTemplates builds the pages from template previews instead of album pages. The tests
 * read the XML's PageOrder with pugixml and compare each picture's mean colour with the colours
 * painted into each spread, so page order, cover placement, blank substitutes and sizes can all be
 * checked. SetUp points the temp and app folders into a TestFolder, and TearDown restores them.
 */
#include "jobs/pageflip_data.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "jobs/pageflip_document.h"
#include "platform/app_folders.h"
#include "support/album_fixture.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace vtl::jobs {
namespace {

using test::AlbumFixture;

// Asks to cancel once `allowed` spreads are done.
class CancelAfter : public platform::Progress {
 public:
  // Counts calls to cancelRequested and asks to cancel from call number allowed onwards; m_asked
  // is mutable because cancelRequested is const.
  explicit CancelAfter(int allowed) : m_allowed(allowed) {}
  // With allowed 2, the first call makes m_asked 1 and returns false, and the second makes it 2
  // and returns true; with allowed 1 the very first check already cancels.
  bool cancelRequested() const override { return ++m_asked >= m_allowed; }
  void setCaption(const QString& text) override { captions << text; }
  QStringList captions;

 private:
  int m_allowed;
  mutable int m_asked = 0;
};

// The file is taken as written in the XML; tearOff is true only when the TearOff attribute is
// exactly "false", so a missing attribute gives false.
struct Page {
  QString file;
  bool tearOff = false;
};

// A file that cannot be read or XML that does not parse gives an empty list, so callers fail on
// the size check instead of reading bad data.
std::vector<Page> readPages(const QString& xmlPath) {
  QFile f(xmlPath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = f.readAll();
  pugi::xml_document doc;
  if (!doc.load_buffer(text.constData(), text.size())) return {};
  std::vector<Page> pages;
  for (pugi::xml_node p : doc.child("PageflipDataSet").child("PageOrder").children("PageData")) {
    pages.push_back({QString::fromUtf8(p.attribute("PageFile").value()),
                     QString::fromUtf8(p.attribute("TearOff").value()) == "false"});
  }
  return pages;
}

// The qint64 sums cannot overflow for test-sized images (512 x 160 pixels at 255 each is about 21
// million), and n is at least 1, so an empty image gives black rather than a division by zero.
QColor meanColour(const QImage& image) {
  qint64 r = 0, g = 0, b = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
  }
  const qint64 n = std::max<qint64>(1, qint64(image.width()) * image.height());
  return QColor(int(r / n), int(g / n), int(b / n));
}

// Six levels per channel absorb JPEG error while still telling the spread colours apart, since
// neighbouring spreads differ by 40 in one channel.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
         std::abs(a.blue() - b.blue()) <= 6;
}

// The two pages of spread k have colours of their own.
QColor leftColour(int k) { return QColor(40 * k, 120, 20); }
// Spread 0 is (0,120,20) on the left and (20,120,0) on the right, and spread 2 is (80,120,20) on
// the left; 40*k stays within 255 only for k up to 6.
QColor rightColour(int k) { return QColor(20, 120, 40 * k); }

// The left page fills x from 0 to page.width()-1 and the right page fills the rest, so each half
// is exactly one page wide.
QImage twoColourSpread(QSize page, QColor left, QColor right) {
  QImage image(page.width() * 2, page.height(), QImage::Format_RGB32);
  image.fill(right);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) image.setPixel(x, y, left.rgb());
  }
  return image;
}

class PageflipData : public testing::Test {
 protected:
  void SetUp() override {
    // The preview folder is derived from this variable; the test at the end of the first preview
    // test expects it to be temp/vtlflash.
    qputenv("VTL_TEMP_FOLDER", QFile::encodeName(temp.path()));
    // No book mock-up: the cover picture is the cover alone.
    platform::setAppFolder(temp.path("app"));
  }
  // Both settings are cleared, so no later test writes into this fixture's folder after the
  // fixture has gone.
  void TearDown() override {
    qunsetenv("VTL_TEMP_FOLDER");
    platform::setAppFolder(QString());
  }

  // Every spread k's page file gets the colours leftColour(k) | rightColour(k).
  static void colourSpreads(AlbumFixture& album) {
    // One page is record Width x Height, and twoColourSpread makes the spread twice as wide.
    const QSize page(album.session.record.Width, album.session.record.Height);
    for (int k = 0; k < album.session.record.PageCount; ++k) {
      // Each spread's page file gets a quality-95 JPEG of its two colours.
      ASSERT_TRUE(album::WritePageFile(
          album.session.pageFilePath(k),
          test::JpegBytes(twoColourSpread(page, leftColour(k), rightColour(k)), 95), "stream"));
    }
  }

  // The JPEG format is named explicitly because export pictures end in .tmp, which gives no format
  // to guess from.
  static QImage picture(const QString& path) { return QImage(path, "JPEG"); }

  test::TestFolder temp;
};

// Three spreads give six pages: the front cover (the right half of spread 0), the left and right
// pages of spreads 1 and 2, and the back cover (the left half of spread 0); only the inner pages 1
// to 4 are checked for page size.
TEST_F(PageflipData, PreviewListsCoverFrontSpreadsLeftRightAndCoverBehind) {
  AlbumFixture album({.pageWidth = 256, .pageHeight = 160, .spreads = 3});
  ASSERT_TRUE(album.ok());
  colourSpreads(album);
  platform::Progress progress;
  const QString xml = temp.path("app/Data/flash/photo/pagedata.xml");
  const PageflipOutcome outcome = WritePageflipPreview(album.session, xml, progress);
  EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.pageCount, 6);

  const std::vector<Page> pages = readPages(xml);
  ASSERT_EQ(pages.size(), 6u);
  // Without a mock-up the front view shows the front cover (the right half of
  // spread 0), the view from behind the back cover (its left half).
  const std::vector<QColor> expected = {rightColour(0), leftColour(1), rightColour(1),
                                        leftColour(2),  rightColour(2), leftColour(0)};
  // Preview pictures are named tp, then uppercase hex, then .tmp.jpg, given as absolute paths with
  // forward slashes only.
  const QRegularExpression name(QStringLiteral("^tp[0-9A-F]+\\.tmp\\.jpg$"));
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pages[i].tearOff);
    EXPECT_FALSE(pages[i].file.contains(QLatin1Char('\\')));
    const QFileInfo info(pages[i].file);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_EQ(info.absolutePath(), PageflipPreviewFolder());
    EXPECT_TRUE(name.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
    const QImage image = picture(pages[i].file);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(meanColour(image), expected[i])) << meanColour(image).name().toStdString();
    if (i > 0 && i < 5) {
      EXPECT_EQ(image.size(), QSize(256, 160));
    }
  }
  EXPECT_EQ(PageflipPreviewFolder(), temp.path("vtlflash"));
  // Only the pictures: the names reserved for them are gone.
  EXPECT_EQ(QDir(PageflipPreviewFolder()).entryList(QDir::Files).size(), 6);
  // The script sits next to the XML and must equal PageflipScriptText applied to that XML's bytes.
  EXPECT_EQ(temp.read("app/Data/flash/photo/pagedata.js"),
            PageflipScriptText(temp.read("app/Data/flash/photo/pagedata.xml")));
}

// With one spread, only the two cover views remain: the right half of spread 0 first, then its
// left half.
TEST_F(PageflipData, OneSpreadAlbumIsTheCoverFromTheFrontThenFromBehind) {
  AlbumFixture album({.pageWidth = 200, .pageHeight = 100, .spreads = 1, .minPage = 1});
  ASSERT_TRUE(album.ok());
  colourSpreads(album);
  platform::Progress progress;
  const QString xml = temp.path("out/pagedata.xml");
  const PageflipOutcome outcome = WritePageflipPreview(album.session, xml, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  const std::vector<Page> pages = readPages(xml);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(near(meanColour(picture(pages[0].file)), rightColour(0)));
  EXPECT_TRUE(near(meanColour(picture(pages[1].file)), leftColour(0)));
}

// The export removes stale files in Photo first, names the pictures Photo/tp<hex>.tmp relative to
// the target, and writes the page size for Size 2; 4 pictures plus the XML and the script make 6
// files.
TEST_F(PageflipData, ExportNamesPicturesRelativeToTheTargetFolder) {
  AlbumFixture album({.spreads = 2});
  ASSERT_TRUE(album.ok());
  album.session.record.Size = 2;
  const QString target = temp.path("ealbum");
  temp.write("ealbum/Photo/stale.jpg", "old");
  platform::Progress progress;
  const PageflipOutcome outcome = WritePageflipExport(album.session, target, true, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_FALSE(QFile::exists(temp.path("ealbum/Photo/stale.jpg")));
  const QString xml = temp.path("ealbum/Photo/pagedata.xml");
  EXPECT_TRUE(QFile::exists(temp.path("ealbum/Photo/pagedata.js")));
  const std::vector<Page> pages = readPages(xml);
  ASSERT_EQ(pages.size(), 4u);
  const QRegularExpression name(QStringLiteral("^Photo/tp[0-9A-F]+\\.tmp$"));
  for (const Page& page : pages) {
    EXPECT_TRUE(name.match(page.file).hasMatch()) << page.file.toStdString();
    EXPECT_TRUE(page.tearOff);
    EXPECT_FALSE(picture(QDir(target).filePath(page.file)).isNull()) << page.file.toStdString();
  }
  const QByteArray text = temp.read("ealbum/Photo/pagedata.xml");
  EXPECT_TRUE(text.contains("PageWidth=\"367\" PageHeight=\"500\"")) << text.data();
  // 4 pictures, the XML and the script.
  EXPECT_EQ(QDir(temp.path("ealbum/Photo")).entryList(QDir::Files).size(), 6);
}

TEST_F(PageflipData, ExportDrawsTheCoverInItsMockupOverBlackWhenAsked) {
  AlbumFixture album({.pageWidth = 200, .pageHeight = 100, .spreads = 1, .minPage = 1});
  ASSERT_TRUE(album.ok());
  colourSpreads(album);
  // A mock-up with nothing under its cover layers: the background shows.
  canvas::LayeredImage mockup;
  mockup.newBlankImage(300, 200);
  QImage clear(300, 200, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  mockup.setLayerPicture(0, clear);
  for (const char* name : {"BACK", "FRONT"}) {
    canvas::Layer layer;
    layer.name = QString::fromLatin1(name);
    layer.left = name[0] == 'B' ? 20 : 160;
    layer.top = 40;
    layer.width = 120;
    layer.height = 120;
    mockup.addLayer(layer);
  }
  // The mock-up is saved as the thumb file 0.abt, which the export reads from the app folder for
  // the cover views.
  temp.write("app/Data/Thumb/0.abt", canvas::encodeLayerStream(mockup));
  for (const bool black : {false, true}) {
    SCOPED_TRACE(black);
    platform::Progress progress;
    const QString target = temp.path(black ? "black" : "plain");
    ASSERT_TRUE(WritePageflipExport(album.session, target, black, progress).ok);
    const std::vector<Page> pages = readPages(target + "/Photo/pagedata.xml");
    ASSERT_EQ(pages.size(), 2u);
    const QImage front = picture(QDir(target).filePath(pages[0].file));
    const QImage behind = picture(QDir(target).filePath(pages[1].file));
    ASSERT_EQ(front.size(), QSize(300, 200));
    // The corner pixel shows only the background, so it is dark exactly when black was asked for.
    EXPECT_EQ(qGray(front.pixel(5, 5)) < 30, black);
    // Front view: the front cover in "FRONT"; from behind: the back cover there.
    EXPECT_TRUE(near(QColor(front.pixel(220, 100)), rightColour(0)));
    EXPECT_TRUE(near(QColor(behind.pixel(220, 100)), leftColour(0)));
  }
}

// For Size 5 no page size is written, and the Settings element starts with AutoSize true.
TEST_F(PageflipData, ASizeClassBeyondTwoWritesNoPageSize) {
  AlbumFixture album({.spreads = 1, .minPage = 1});
  ASSERT_TRUE(album.ok());
  album.session.record.Size = 5;
  platform::Progress progress;
  const QString xml = temp.path("out/pagedata.xml");
  ASSERT_TRUE(WritePageflipPreview(album.session, xml, progress).ok);
  const QByteArray text = temp.read("out/pagedata.xml");
  EXPECT_FALSE(text.contains("PageWidth"));
  EXPECT_FALSE(text.contains("PageHeight"));
  EXPECT_TRUE(text.contains("<Settings AutoSize=\"true\""));
}

// Stale pictures in vtlflash are removed, and no moved-aside copy with a vtlflash prefix is left
// beside it. When vtlflash is a link to another folder, that folder's files are kept and the link
// is replaced by a real folder holding 2 spreads' 4 pages.
TEST_F(PageflipData, StaleVtlflashIsRemovedAndALinkInItsPlaceOnlyUnlinked) {
  AlbumFixture album({.spreads = 2});
  ASSERT_TRUE(album.ok());
  platform::Progress progress;
  const QString xml = temp.path("out/pagedata.xml");
  temp.write("vtlflash/tp1.tmp.jpg", "stale");
  ASSERT_TRUE(WritePageflipPreview(album.session, xml, progress).ok);
  EXPECT_FALSE(QFile::exists(temp.path("vtlflash/tp1.tmp.jpg")));
  // The old folder, moved aside to be removed, is gone too.
  EXPECT_EQ(QDir(temp.path()).entryList({"vtlflash*"}, QDir::AllEntries | QDir::Hidden),
            QStringList{"vtlflash"});

  // Someone else's folder linked in its place is not emptied.
  const QString other = temp.write("other/keep.txt", "mine");
  ASSERT_TRUE(QDir(temp.path("vtlflash")).removeRecursively());
  ASSERT_TRUE(QFile::link(temp.path("other"), temp.path("vtlflash")));
  ASSERT_TRUE(WritePageflipPreview(album.session, xml, progress).ok);
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_FALSE(QFileInfo(temp.path("vtlflash")).isSymLink());
  EXPECT_EQ(readPages(xml).size(), 4u);
}

// Spread 2's page file is overwritten so it cannot be read: the run reports spread 2 as blank and
// not ok, without cancelling, and still lists all six pages; pages 3 and 4, which are spread 2's
// left and right, are white at 300x200.
TEST_F(PageflipData, ADamagedPageBecomesBlankPagesAndIsReportedNotOk) {
  AlbumFixture album({.pageWidth = 300, .pageHeight = 200, .spreads = 3});
  ASSERT_TRUE(album.ok());
  colourSpreads(album);
  {
    QFile f(album.session.pageFilePath(2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("ALB\xff\xff\xff\x7f damaged");
  }
  platform::Progress progress;
  const QString xml = temp.path("out/pagedata.xml");
  const PageflipOutcome outcome = WritePageflipPreview(album.session, xml, progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.blankSpreads, QList<int>{2});
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("跨页 2"))) << outcome.error.toStdString();
  // The book still plays, with white pages of the album's size in place of spread 2.
  const std::vector<Page> pages = readPages(xml);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(outcome.pageCount, 6);
  for (const int i : {3, 4}) {
    const QImage page = picture(pages[i].file);
    EXPECT_EQ(page.size(), QSize(300, 200));
    EXPECT_TRUE(near(meanColour(page), Qt::white));
  }
  EXPECT_TRUE(near(meanColour(picture(pages[1].file)), leftColour(1)));
}

// The very first cancel check already cancels: the old XML and script are deleted and the preview
// folder is removed; with five spreads the caption moves in steps of 20%, and the last one shown
// is 20%.
TEST_F(PageflipData, CancelLeavesNoListAndNoPictures) {
  AlbumFixture album({.spreads = 5});
  ASSERT_TRUE(album.ok());
  const QString xml = temp.write("out/pagedata.xml", "<old/>");
  temp.write("out/pagedata.js", "old");
  CancelAfter progress(1);
  const PageflipOutcome outcome = WritePageflipPreview(album.session, xml, progress);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.pageCount, 0);
  EXPECT_FALSE(QFile::exists(xml));
  EXPECT_FALSE(QFile::exists(temp.path("out/pagedata.js")));
  EXPECT_FALSE(QFile::exists(PageflipPreviewFolder()));
  ASSERT_FALSE(progress.captions.isEmpty());
  EXPECT_EQ(progress.captions.first(), QStringLiteral("正在生成相册，请稍候... 0%"));
  EXPECT_EQ(progress.captions.last(), QStringLiteral("正在生成相册，请稍候... 20%"));
}

TEST_F(PageflipData, ProgressCaptionCountsSpreadsToOneHundredPercent) {
  AlbumFixture album({.spreads = 4});
  ASSERT_TRUE(album.ok());
  // An allowance of 100 never cancels here, so CancelAfter only records the captions; four spreads
  // give steps of 100/4 = 25, making five captions from 0% to 100%.
  CancelAfter progress(100);
  ASSERT_TRUE(WritePageflipPreview(album.session, temp.path("p/pagedata.xml"), progress).ok);
  EXPECT_EQ(progress.captions,
            QStringList({"正在生成相册，请稍候... 0%", "正在生成相册，请稍候... 25%",
                         "正在生成相册，请稍候... 50%", "正在生成相册，请稍候... 75%",
                         "正在生成相册，请稍候... 100%"}));
  // The export shows no caption.
  CancelAfter quiet(100);
  ASSERT_TRUE(WritePageflipExport(album.session, temp.path("e"), false, quiet).ok);
  EXPECT_TRUE(quiet.captions.isEmpty());
}

// An album with no spreads gives not ok with an error text, and no XML is written.
TEST_F(PageflipData, AlbumWithoutSpreadsIsRefused) {
  AlbumFixture album({.spreads = 0, .minPage = 0});
  ASSERT_TRUE(album.ok());
  platform::Progress progress;
  const PageflipOutcome outcome =
      WritePageflipPreview(album.session, temp.path("p/pagedata.xml"), progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_FALSE(QFile::exists(temp.path("p/pagedata.xml")));
}

// Templates whose previews have colours of their own.
class PageflipTemplates : public PageflipData {
 protected:
  // Writes a template file with header version 3 and kind 1 whose preview is a solid 120x90 JPEG
  // of the given colour.
  void writeTemplate(const QString& id, QColor colour) {
    templates::TemplateHeader header;
    header.version = 3;
    header.kind = 1;
    ASSERT_TRUE(QDir().mkpath(temp.path("app/Data/template")));
    ASSERT_TRUE(templates::WriteTemplateFile(
        temp.path("app/Data/template/" + id + ".tpt"), header,
        test::JpegBytes(test::SolidImage(QSize(120, 90), colour)), QByteArray()));
  }
};

// The expected order is the cover's right page (green), spread 1's left page, which names no
// template (white), then yellow, cyan, magenta, and last the cover's left page (red); template f0
// is written but never used. Template pages carry no TearOff attribute, and stale vtlflash files
// are removed.
TEST_F(PageflipTemplates, PagesRunCoverRightSpreadsLeftRightCoverLeft) {
  album::AlbumRecord product;
  product.Size = 0;
  product.Width = 120;
  product.Height = 90;
  const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
  const QStringList ids = {"c0", "c1", "f0", "f1", "p0", "p1"};
  for (int i = 0; i < ids.size(); ++i) writeTemplate(ids[i], colours[i]);
  const auto pair = [](const char* left, const char* right) {
    album::SpreadEntry entry;
    entry.TemplateLeft = QString::fromLatin1(left);
    entry.TemplateRight = QString::fromLatin1(right);
    return entry;
  };
  product.Pages = {pair("c0", "c1"), pair("", "f1"), pair("p0", "p1")};
  product.PageCount = 3;
  temp.write("vtlflash/stale.jpg", "x");
  platform::Progress progress;
  const QString xml = temp.path("app/Data/flash/photo/pagedata.xml");
  const PageflipOutcome outcome = WritePageflipTemplates(product, xml, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_FALSE(QFile::exists(temp.path("vtlflash/stale.jpg")));
  const std::vector<Page> pages = readPages(xml);
  ASSERT_EQ(pages.size(), 6u);
  // The flyleaf's left page names no template: a blank page, as the browser shows it.
  const QList<QColor> expected = {Qt::green, Qt::white, Qt::yellow, Qt::cyan, Qt::magenta, Qt::red};
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(pages[i].tearOff);
    EXPECT_TRUE(pages[i].file.endsWith(".tmp.jpg"));
    EXPECT_TRUE(near(meanColour(picture(pages[i].file)), expected[int(i)]));
  }
  EXPECT_FALSE(temp.read("app/Data/flash/photo/pagedata.xml").contains("TearOff"));

  // A named template that is missing is a blank page too, and is reported.
  product.Pages[2].TemplateLeft = "gone";
  const PageflipOutcome missing = WritePageflipTemplates(product, xml, progress);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.blankSpreads, QList<int>{3});
  EXPECT_TRUE(missing.error.contains("gone")) << missing.error.toStdString();
  EXPECT_EQ(readPages(xml).size(), 6u);
}

}  // namespace
}  // namespace vtl::jobs
