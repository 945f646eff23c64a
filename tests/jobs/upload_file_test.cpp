// The upload file is read back here by a reader written from its layout,
// sharing nothing with the writer: every length, the order of the parts, the
// spread count and the exact end.
#include "jobs/upload_file.h"

#include "album/page_file_container.h"
#include "album/upload_package.h"
#include "album/upload_info.h"
#include "canvas/photo_decoder.h"
#include "editor/album_cover.h"
#include "editor/frame_photo.h"
#include "editor/page_file.h"
#include "editor/photo_adjust.h"
#include "editor/spread_render.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/pageflip_halves.h"
#include "jobs/upload_file_pictures.h"
#include "online/login.h"
#include "platform/code_page.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/cancel_after.h"
#include "support/golden_picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

namespace vtl::jobs {
namespace {

using test::AlbumFixture;

// What the layout says the file holds.
struct UploadFileParts {
  // The three length-prefixed parts that follow the magic. spreadCount stays -1 until the count
  // has been read, so a value with -1 never leaves ReadUploadFileLayout, which returns nullopt on
  // any failure.
  QByteArray info, cover, sample;
  int spreadCount = -1;
  // Holds 2 × spreadCount parts. The tests expect the back then the front cover for spread 0, and
  // the left then the right page for each later spread.
  std::vector<QByteArray> spreadPictures;  // two per spread
  std::vector<QByteArray> prints;          // one per spread
};

// A forward-only cursor over a copy of the bytes. Each reader checks bounds before it reads. A
// failed part() may already have moved past its length field, so callers stop at the first false
// and must call the readers in layout order.
class LayoutReader {
 public:
  explicit LayoutReader(const QByteArray& bytes) : m_bytes(bytes) {}
  bool magic() {
    // mid() returns fewer than four bytes near the end, so short data fails the comparison instead
    // of being read past its end.
    if (m_bytes.mid(m_at, 4) != "ALBM") return false;
    m_at += 4;
    return true;
  }
  // The file's integers are signed 32-bit little-endian. For example, the bytes 05 00 00 00 give
  // 5.
  bool integer(qint32& value) {
    if (m_at + 4 > m_bytes.size()) return false;
    value = qFromLittleEndian<qint32>(m_bytes.constData() + m_at);
    m_at += 4;
    return true;
  }
  bool part(QByteArray& out) {
    qint32 length = 0;
    // A negative length is rejected, and so is one that runs past the end. For example, with 20
    // bytes and the cursor at 12 after the length field, a length of 9 needs byte 21 and fails,
    // while 8 ends exactly at 20.
    if (!integer(length) || length < 0 || m_at + length > m_bytes.size()) return false;
    out = m_bytes.mid(m_at, length);
    m_at += length;
    return true;
  }
  // Exact equality, so any trailing bytes make the layout invalid rather than being ignored.
  bool atEnd() const { return m_at == m_bytes.size(); }

 private:
  QByteArray m_bytes;
  qsizetype m_at = 0;
};

// Expects the magic, then info, cover, sample, the spread count, 2 × count spread pictures, count
// prints, and nothing after. For count 3 that is six pictures and three prints. Any short part,
// negative count or trailing byte gives nullopt.
std::optional<UploadFileParts> ReadUploadFileLayout(const QByteArray& bytes) {
  LayoutReader r(bytes);
  UploadFileParts p;
  qint32 count = 0;
  if (!r.magic() || !r.part(p.info) || !r.part(p.cover) || !r.part(p.sample) ||
      !r.integer(count) || count < 0) {
    return std::nullopt;
  }
  p.spreadCount = count;
  // A count larger than the data holds still fails quickly, because part() fails once the bytes
  // run out.
  for (int i = 0; i < 2 * count; ++i) {
    QByteArray picture;
    if (!r.part(picture)) return std::nullopt;
    p.spreadPictures.push_back(picture);
  }
  for (int i = 0; i < count; ++i) {
    QByteArray print;
    if (!r.part(print)) return std::nullopt;
    p.prints.push_back(print);
  }
  if (!r.atEnd()) return std::nullopt;
  return p;
}

// The mean difference of a channel, 0 to 255 (255 for pictures of different sizes).
double MeanDifference(const QImage& a, const QImage& b) { return test::ComparePictures(a, b, 16).mean; }

// Only data starting with the JPEG start-of-image marker is decoded; anything else gives a null
// image, which makes the size checks and MeanDifference fail. Converting to RGB32 lets pixels be
// compared in one format.
QImage Decoded(const QByteArray& jpeg) {
  if (!jpeg.startsWith("\xFF\xD8")) return {};
  return canvas::decodePhotoData(jpeg).convertToFormat(QImage::Format_RGB32);
}

// Pages of 200 x 100 canvas pixels at display scale 2: 800 x 200 print
// pictures. Every spread is a low-contrast gradient (80..160, so the colour
// levels of the print show) with a block whose place tells the spread.
struct UploadAlbum {
  // Builds and saves a page file for each spread with one 400 × 100 layer, then reopens spread 0.
  // ok ANDs every step and short-circuits, so saves after a failure are skipped and the test stops
  // at ASSERT_TRUE(fx.ok).
  explicit UploadAlbum(int spreads)
      : album({.pageWidth = 200, .pageHeight = 100, .displayScale = 2.0, .spreads = spreads}) {
    editor::AlbumSession& s = album.session;
    s.record.RealWidth = 40;
    s.record.RealHeight = 20;
    s.record.ProductId = 7;
    for (int i = 0; i < spreads; ++i) {
      s.record.Pages[i].TemplateLeft = QStringLiteral("L%1").arg(i);
      s.record.Pages[i].TemplateRight = QStringLiteral("R%1").arg(i);
      // Set before the blank spread is made and saved, so the canvas work and pageFilePath(i) both
      // refer to spread i.
      s.currentSpread = i;
      editor::SetBlankSpread(s);
      QImage picture(400, 100, QImage::Format_RGB32);
      for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 400; ++x) {
          // With integer division, x = 399 gives red 80 + 79 = 159, so red and green each run from
          // 80 to 159 and blue is a constant 120.
          picture.setPixel(x, y, qRgb(80 + x * 80 / 400, 80 + y * 80 / 100, 120));
        }
      }
      for (int y = 20; y < 80; ++y) {
        // The block is 40 pixels wide, with rows 20 to 79, and starts 70 pixels further right per
        // spread: 20..59 for spread 0, 90..129 for spread 1, 160..199 for spread 2. The x < 400
        // guard clips it from spread 6 on, where it would start at 440.
        for (int x = 20 + 70 * i; x < 60 + 70 * i && x < 400; ++x) {
          picture.setPixel(x, y, qRgb(155, 85, 155));
        }
      }
      canvas::Layer layer;
      layer.width = 400;
      layer.height = 100;
      layer.picture = picture;
      s.canvas.addLayer(layer);
      ok = ok && editor::SavePageFile(s, s.pageFilePath(i));
    }
    // Back on spread 0 with its page loaded, as an opened album would be. Tests later check that
    // writing leaves currentSpread at 0.
    s.currentSpread = 0;
    ok = ok && album.ok() && editor::LoadPageFile(s, s.pageFilePath(0));
  }
  QString uploadPath() const { return UploadFilePath(album.session); }
  // The result of ReadPagePreview is ignored, so a failed read returns an empty array.
  QByteArray preview(int spread) const {
    QByteArray bytes;
    album::ReadPagePreview(album.session.pageFilePath(spread), bytes);
    return bytes;
  }
  // The print picture of a spread made the long way, one step after the other.
  QImage expectedPrint(int spread) const {
    // Works on a copy so that the fixture's session keeps its canvas and currentSpread. A 400 ×
    // 100 spread rendered at display scale 2 gives the 800 × 200 print the tests expect.
    editor::AlbumSession copy = album.session;
    copy.currentSpread = spread;
    if (!editor::LoadPageFile(copy, copy.pageFilePath(spread))) return {};
    return editor::AutoColourLevels(
        editor::RenderSpread(copy, copy.displayScale, true, editor::Placeholders::Omitted));
  }
  // Files of the upload folder, the writer's temporary ones included.
  QStringList uploadFolderFiles() const {
    // Hidden and system entries are listed too, so a leftover temporary file from the writer is
    // seen.
    return QDir(QFileInfo(uploadPath()).absolutePath())
        .entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  AlbumFixture album;
  bool ok = true;
};

// Keeps every percent in call order, so a test can compare the whole sequence, not just the last
// value.
class RecordingProgress : public platform::Progress {
 public:
  void setPercent(int percent) override { percents.push_back(percent); }
  std::vector<int> percents;
};

// nullopt when the file cannot be opened as well as when its layout does not parse.
std::optional<UploadFileParts> ReadBack(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return ReadUploadFileLayout(file.readAll());
}

// A three-spread album is written, then every part is read back in layout order and checked
// against what the editor produces on its own.
TEST(WriteUploadFile, EveryPartInTheOrderOfTheLayout) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  RecordingProgress progress;
  const UploadFileOutcome outcome =
      WriteUploadFile(s, fx.uploadPath(), QStringLiteral("小明"), progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.spreads, 3);
  const std::optional<UploadFileParts> parts = ReadBack(fx.uploadPath());
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->spreadCount, 3);

  // The information in the code page, without the digest.
  EXPECT_EQ(parts->info, platform::toCodePage(album::BuildUploadInfo(
                             s.record, QStringLiteral("小明"), QString())));
  // The upload file's info carries no digest tag; only the cart package built afterwards holds the
  // digest.
  EXPECT_FALSE(parts->info.contains("ALbumMD5"));
  EXPECT_TRUE(platform::fromCodePage(parts->info).contains(QStringLiteral("<AlbumName>测试相册<")));

  // The cover fitted into 140 x 140, as the album file's thumbnail is drawn.
  const QImage cover = Decoded(parts->cover);
  ASSERT_FALSE(cover.isNull());
  // Compared by size only, because JPEG loss rules out a byte comparison with a fresh render.
  EXPECT_EQ(cover.size(), editor::RenderAlbumCover(s, editor::kCoverThumbnail, false).size());
  EXPECT_LE(std::max(cover.width(), cover.height()), 140);

  // The sample is the third spread's.
  EXPECT_EQ(parts->sample, SamplePicture(fx.preview(2)));

  // Spread 0: the book from behind, then from the front.
  const QImage back = editor::RenderAlbumCover(s, editor::kCoverBack, false);
  const QImage front = editor::RenderAlbumCover(s, editor::kCoverFront, false);
  // Back and front must differ by more than 10, or the two checks below could not tell their order
  // apart. The limit of 3 below allows for JPEG loss.
  ASSERT_GT(MeanDifference(back, front), 10);
  EXPECT_LT(MeanDifference(Decoded(parts->spreadPictures[0]), back), 3);
  EXPECT_LT(MeanDifference(Decoded(parts->spreadPictures[1]), front), 3);
  // Every other spread: its preview's left page, then its right page.
  for (int i = 1; i < 3; ++i) {
    // Spread i owns picture indices 2i and 2i + 1; for example, spread 2 owns 4 and 5.
    const std::optional<SpreadHalves> halves = SplitSpreadPreview(fx.preview(i));
    ASSERT_TRUE(halves);
    // Byte-for-byte equality: the halves of the stored preview go into the file unchanged, not
    // decoded and encoded again.
    EXPECT_EQ(parts->spreadPictures[2 * i], halves->left) << i;
    EXPECT_EQ(parts->spreadPictures[2 * i + 1], halves->right) << i;
  }

  // The print pictures at the display scale, colour levels applied, in spread order.
  for (int i = 0; i < 3; ++i) {
    // Each print must match its own spread (mean under 3) and differ from the others (over 6).
    // Only the block position tells the spreads apart, so this catches prints that are swapped or
    // repeated.
    const QImage print = Decoded(parts->prints[i]);
    ASSERT_EQ(print.size(), QSize(800, 200)) << i;
    for (int other = 0; other < 3; ++other) {
      const double difference = MeanDifference(print, fx.expectedPrint(other));
      if (other == i) {
        EXPECT_LT(difference, 3) << i;
      } else {
        EXPECT_GT(difference, 6) << i << " against " << other;
      }
    }
    // The preview spans 80..160 in red; the print is stretched to the full range.
    int low = 255, high = 0;
    // Row 100 is the middle of the 200-row print, which is canvas row 50 at scale 2. Along it the
    // red gradient covers 80..159, so after the levels are stretched the row must reach below 16
    // and above 240.
    for (int x = 0; x < print.width(); ++x) {
      low = std::min(low, qRed(print.pixel(x, 100)));
      high = std::max(high, qRed(print.pixel(x, 100)));
    }
    EXPECT_LT(low, 16) << i;
    EXPECT_GT(high, 240) << i;
  }
  // The album is not changed: the open spread stays on the canvas.
  EXPECT_EQ(s.currentSpread, 0);
}

// The file is read again with the album's package reader, which works from offsets, and the info
// is read with the info parser, to show that both read what the layout reader found.
TEST(WriteUploadFile, TheHostsReaderTakesTheFileAndItsCartPackage) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  platform::Progress progress;
  ASSERT_TRUE(WriteUploadFile(s, fx.uploadPath(), QStringLiteral("小明"), progress).ok);
  const std::optional<UploadFileParts> parts = ReadBack(fx.uploadPath());
  ASSERT_TRUE(parts);

  QFile file(fx.uploadPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QString error;
  const std::optional<album::UploadPackageIndex> index = album::ReadUploadPackage(file, &error);
  ASSERT_TRUE(index) << error.toStdString();
  EXPECT_EQ(index->info, parts->info);
  EXPECT_EQ(index->cover, parts->cover);
  EXPECT_EQ(index->spreadCount, 3);
  // Six previews are two pictures for each of the three spreads.
  ASSERT_EQ(index->previews.size(), 6u);
  ASSERT_EQ(index->prints.size(), 3u);
  // Seeks to each part's offset and reads its length, so equality with the layout reader's bytes
  // proves the offsets point at the same parts.
  const auto bytesOf = [&file](const album::UploadPart& part) {
    file.seek(part.offset);
    return file.read(part.length);
  };
  EXPECT_EQ(bytesOf(index->sample), parts->sample);
  EXPECT_EQ(bytesOf(index->previews[5]), parts->spreadPictures[5]);
  EXPECT_EQ(bytesOf(index->prints[2]), parts->prints[2]);
  const std::optional<album::UploadInfoFields> fields = album::ParseUploadInfo(index->info);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->user, QStringLiteral("小明"));
  EXPECT_EQ(fields->name, QStringLiteral("测试相册"));
  EXPECT_EQ(fields->spreads, 3);
  EXPECT_EQ(fields->productId, QStringLiteral("7"));
  // The upload file's info has an empty digest; the digest of the finished file goes only into the
  // cart package below.
  EXPECT_TRUE(fields->md5.isEmpty());

  // The MD5 of the whole written file goes into the cart package, and parsing the package info
  // must give it back unchanged.
  const QString digest = FileMd5Hex(fx.uploadPath());
  const std::optional<album::CartPackage> cart =
      album::ReadCartPackage(BuildCartPackage(s, QStringLiteral("小明"), digest), &error);
  ASSERT_TRUE(cart) << error.toStdString();
  const std::optional<album::UploadInfoFields> cartFields = album::ParseUploadInfo(cart->info);
  ASSERT_TRUE(cartFields);
  EXPECT_EQ(cartFields->md5, digest);
  EXPECT_EQ(cartFields->user, QStringLiteral("小明"));
}

// A photo frame on spread 1's right page (x from 220, past the 200-pixel left page) is saved with
// the photo as placed. The photo file is then rewritten before each upload.
TEST(WriteUploadFile, APhotoWhoseFileChangedIsPlacedAnewInThePrint) {
  UploadAlbum fx(2);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  const QString photo = fx.album.writeGradientPhoto(QStringLiteral("p.jpg"), QSize(600, 400));
  s.currentSpread = 1;
  ASSERT_TRUE(editor::LoadPageFile(s, s.pageFilePath(1)));
  const int frame =
      test::AddTestFrame(s.canvas, QRect(220, 10, 150, 80), 1, QStringLiteral("p.jpg"));
  // Places the 600 × 400 photo and renders it into the frame before the page is saved, so the page
  // file holds that placement.
  ASSERT_TRUE(editor::RenderFramePhoto(s, frame, photo));
  ASSERT_TRUE(editor::SavePageFile(s, s.pageFilePath(1)));
  s.currentSpread = 0;
  ASSERT_TRUE(editor::LoadPageFile(s, s.pageFilePath(0)));

  // Once as placed, once after the file became a tall picture: each print is
  // the spread as the editor would open it then.
  for (const QSize size : {QSize(600, 400), QSize(200, 600)}) {
    // The same file name is rewritten each round. In the second round the photo becomes 200 × 600,
    // and expectedPrint reloads the page, so the print must show the photo placed again as a fresh
    // load would place it.
    ASSERT_FALSE(fx.album.writeGradientPhoto(QStringLiteral("p.jpg"), size).isEmpty());
    platform::Progress progress;
    ASSERT_TRUE(WriteUploadFile(s, fx.uploadPath(), QStringLiteral("u"), progress).ok);
    const std::optional<UploadFileParts> parts = ReadBack(fx.uploadPath());
    ASSERT_TRUE(parts);
    EXPECT_LT(MeanDifference(Decoded(parts->prints[1]), fx.expectedPrint(1)), 2.5)
        << size.width() << "x" << size.height();
  }
}

TEST(WriteUploadFile, ProgressRisesTo20WithThePicturesThenTo100WithThePrints) {
  struct Case {
    int spreads;
    std::vector<int> percents;
  };
  // The expected lists fit 20·i/(n−1) for the pictures and 20 + 80·i/(n−1) for the prints. For 3
  // spreads that gives 0, 10, 20 and then 20, 60, 100; for 5 spreads steps of 5 and then of 20.
  for (const Case& c : {Case{3, {0, 10, 20, 20, 60, 100}},
                        Case{5, {0, 5, 10, 15, 20, 20, 40, 60, 80, 100}},
                        // n - 1 = 0: the end of each phase, no division by zero.
                        Case{1, {20, 100}}}) {
    UploadAlbum fx(c.spreads);
    ASSERT_TRUE(fx.ok);
    RecordingProgress progress;
    const UploadFileOutcome outcome =
        WriteUploadFile(fx.album.session, fx.uploadPath(), QStringLiteral("u"), progress);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(progress.percents, c.percents) << c.spreads;
  }
}

// With one spread, its two pictures are the back and front covers, and it also gives the only
// print and the sample.
TEST(WriteUploadFile, ASingleSpreadGivesTheCoverFromBehindAndFromTheFrontAndOnePrint) {
  UploadAlbum fx(1);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  platform::Progress progress;
  ASSERT_TRUE(WriteUploadFile(s, fx.uploadPath(), QStringLiteral("u"), progress).ok);
  const std::optional<UploadFileParts> parts = ReadBack(fx.uploadPath());
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->spreadCount, 1);
  ASSERT_EQ(parts->spreadPictures.size(), 2u);
  ASSERT_EQ(parts->prints.size(), 1u);
  EXPECT_LT(MeanDifference(Decoded(parts->spreadPictures[0]),
                           editor::RenderAlbumCover(s, editor::kCoverBack, false)),
            3);
  EXPECT_LT(MeanDifference(Decoded(parts->spreadPictures[1]),
                           editor::RenderAlbumCover(s, editor::kCoverFront, false)),
            3);
  EXPECT_LT(MeanDifference(Decoded(parts->prints[0]), fx.expectedPrint(0)), 3);
  // Without a third spread, the sample is the last spread there is.
  EXPECT_EQ(parts->sample, SamplePicture(fx.preview(0)));
}

// A missing page file must fail the whole upload with an error naming the spread and the page
// file, and must leave neither the upload file nor any temporary file.
TEST(WriteUploadFile, AMissingPageFileFailsTheFileAndLeavesNoFile) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  const QString path = fx.uploadPath();
  // An earlier upload's file is gone either way.
  QFile old(path);
  // An earlier upload's file is written first, so the test shows that the failure also removes a
  // previous file at that path.
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an earlier upload");
  old.close();
  ASSERT_TRUE(QFile::remove(s.pageFilePath(2)));
  RecordingProgress progress;
  const UploadFileOutcome outcome = WriteUploadFile(s, path, QStringLiteral("u"), progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("跨页 2"))) << outcome.error.toStdString();
  // In the expected path text, the doubled backslash in the C++ literal stands for a single
  // backslash.
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("page\\3.pag"))) << outcome.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(fx.uploadFolderFiles().isEmpty()) << fx.uploadFolderFiles().join(' ').toStdString();
}

// The page keeps a readable preview but its layer data is cut short, so only the print step can
// fail.
TEST(WriteUploadFile, APrintPictureThatCannotBeMadeFailsTheFile) {
  // The preview still reads, so the spread's two pictures are written; the
  // page's layers are damaged, so its print picture cannot be made.
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  const QByteArray preview = fx.preview(1);
  // Writes the original preview with truncated layer data in place of spread 1's page file.
  ASSERT_TRUE(album::WritePageFile(s.pageFilePath(1), preview, "IMAGEENLAYERS but nothing after"));
  platform::Progress progress;
  const UploadFileOutcome outcome =
      WriteUploadFile(s, fx.uploadPath(), QStringLiteral("u"), progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.error.contains(QStringLiteral("跨页 1"))) << outcome.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fx.uploadPath()));
  EXPECT_TRUE(fx.uploadFolderFiles().isEmpty());
}

// Every cancel point must end with outcome.cancelled and with no upload file or temporary file
// left.
TEST(WriteUploadFile, CancelAtAnySpreadLeavesNoFile) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  // Checks: one before each spread's pictures, one before each print.
  for (const int allowed : {0, 2, 4, 5}) {
    // An empty old file is created again each round, so every round proves that cancelling removes
    // it.
    QFile old(fx.uploadPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    test::CancelAfter progress(allowed);
    const UploadFileOutcome outcome =
        WriteUploadFile(fx.album.session, fx.uploadPath(), QStringLiteral("u"), progress);
    EXPECT_FALSE(outcome.ok) << allowed;
    EXPECT_TRUE(outcome.cancelled) << allowed;
    EXPECT_FALSE(QFileInfo::exists(fx.uploadPath())) << allowed;
    EXPECT_TRUE(fx.uploadFolderFiles().isEmpty()) << allowed;
  }
}

// An empty path gives some error. A page count of 0 gives the fixed no-pages message and creates
// no file.
TEST(WriteUploadFile, AnAlbumWithoutSpreadsOrAPathFailsWithAReason) {
  UploadAlbum fx(2);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  platform::Progress progress;
  UploadFileOutcome outcome = WriteUploadFile(s, QString(), QStringLiteral("u"), progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.isEmpty());
  // Only the record's page count is zeroed; the page files stay on disk, so the failure comes from
  // the count.
  s.record.PageCount = 0;
  outcome = WriteUploadFile(s, fx.uploadPath(), QStringLiteral("u"), progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, QStringLiteral("相册中没有页面"));
  EXPECT_FALSE(QFileInfo::exists(fx.uploadPath()));
}

// The path is the album folder's upload folder plus the album name. The builder's folder is named
// "upload"; once it is removed, "Upload" is expected. Names that are empty, contain a slash or go
// up a level give an empty path.
TEST(UploadFilePath, TheUploadFolderWhateverItsCaseAndOnlyForAPlainName) {
  UploadAlbum fx(1);
  editor::AlbumSession& s = fx.album.session;
  // The album builder makes the folder "upload".
  EXPECT_EQ(UploadFilePath(s), s.albumFolder + QStringLiteral("/upload/测试相册"));
  ASSERT_TRUE(QDir(s.albumFolder).rmdir(QStringLiteral("upload")));
  EXPECT_EQ(UploadFilePath(s), s.albumFolder + QStringLiteral("/Upload/测试相册"));
  for (const char* name : {"../x", "a/b", "..", ""}) {
    s.record.Name = QString::fromUtf8(name);
    EXPECT_EQ(UploadFilePath(s), QString()) << name;
  }
}

// Content is scaled to a height of 100 unless its width would then pass 200, in which case the
// width becomes 200. For example, 1362 × 500 at height 100 would be 272 wide, so it is 200 × 73
// (500·200/1362 ≈ 73.4). 5000 × 10 gives a height of 1, not 0, and a zero width gives an empty
// size.
TEST(SamplePicture, ScaledToAHeightOf100OrAWidthOf200InsideAWhiteMarginAndAGreyFrame) {
  struct Case {
    QSize preview, content;
  };
  for (const Case& c : {Case{{1362, 500}, {200, 73}}, Case{{900, 500}, {180, 100}},
                        Case{{400, 100}, {200, 50}},
                        Case{{200, 100}, {200, 100}}, Case{{199, 100}, {199, 100}},
                        Case{{1000, 1400}, {71, 100}}, Case{{5000, 10}, {200, 1}},
                        Case{{0, 10}, {}}}) {
    EXPECT_EQ(SampleContentSize(c.preview), c.content)
        << c.preview.width() << "x" << c.preview.height();
  }
  // 400 × 100 scales to 200 × 50 content; adding four pixels on every side gives 208 × 58.
  const QImage preview = test::SolidImage(QSize(400, 100), QColor(10, 200, 30));
  const QImage sample = SampleImage(preview);
  ASSERT_EQ(sample.size(), QSize(208, 58));
  for (int y = 0; y < sample.height(); ++y) {
    for (int x = 0; x < sample.width(); ++x) {
      // ring is a pixel's distance to the nearest edge: 0 is the grey frame, 1 to 3 the white
      // margin, 4 or more the preview colour.
      const int ring = std::min({x, y, sample.width() - 1 - x, sample.height() - 1 - y});
      const QRgb expected = ring == 0 ? qRgb(128, 128, 128)
                            : ring <= 3 ? qRgb(255, 255, 255)
                                        : qRgb(10, 200, 30);
      ASSERT_EQ(sample.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(SampleSpread, TheThirdSpreadOrTheLastOneThere) {
  // SampleSpread gives index 2 when there are at least three spreads, otherwise the last one
  // (count − 1), and −1 when there are none.
  const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {25, 2}};
  for (const auto& [count, spread] : cases) EXPECT_EQ(SampleSpread(count), spread) << count;
}

TEST(FileMd5Hex, LowerCaseHexOfTheWholeFileOrNothing) {
  test::TestFolder folder;
  // The expected strings are the well-known MD5 digests of "abc" and of empty content, in
  // lower-case hex; a missing file or a folder path gives an empty string.
  EXPECT_EQ(FileMd5Hex(folder.write(QStringLiteral("abc"), "abc")),
            QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(FileMd5Hex(folder.write(QStringLiteral("empty"), QByteArray())),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(FileMd5Hex(folder.path(QStringLiteral("missing"))), QString());
  EXPECT_EQ(FileMd5Hex(folder.path()), QString());
}

// The cart package is the magic, the info with the digest, and the cover thumbnail, with nothing
// after. The same LayoutReader checks that layout.
TEST(BuildCartPackage, TheHeadWithTheDigestAndTheCoverAndNothingAfter) {
  UploadAlbum fx(2);
  ASSERT_TRUE(fx.ok);
  editor::AlbumSession& s = fx.album.session;
  const QString digest = QStringLiteral("0123456789abcdef0123456789abcdef");
  const QByteArray package = BuildCartPackage(s, QStringLiteral("小明"), digest);
  LayoutReader r(package);
  QByteArray info, cover;
  ASSERT_TRUE(r.magic() && r.part(info) && r.part(cover));
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(info, platform::toCodePage(
                      album::BuildUploadInfo(s.record, QStringLiteral("小明"), digest)));
  EXPECT_TRUE(info.contains("<ALbumMD5>" + digest.toLatin1() + "</ALbumMD5>"));
  const QImage picture = Decoded(cover);
  EXPECT_EQ(picture.size(), editor::RenderAlbumCover(s, editor::kCoverThumbnail, false).size());

  // No cover spread to draw: no package.
  ASSERT_TRUE(QFile::remove(s.pageFilePath(0)));
  EXPECT_TRUE(BuildCartPackage(s, QStringLiteral("u"), digest).isEmpty());
}

TEST(UploadFileFailureNotice, TheErrorBetweenTheFixedTexts) {
  const platform::Notice n = UploadFileFailureNotice(QStringLiteral("跨页 2（3 | 4）的页面文件无法读取"));
  // The error text goes between two fixed texts with no separator before it and a line break after
  // it.
  EXPECT_EQ(n.text, QStringLiteral("在生成上传文件时，发生错误跨页 2（3 | 4）的页面文件无法读取\n请稍候再试。"));
  EXPECT_EQ(n.title, QStringLiteral("错误"));
}

// The job as the preview window runs it, with the program's workers.
class UploadJobTest : public ::testing::Test {
 protected:
  // Installs a scripted prompter so any message the job shows is recorded. The destructor clears
  // the login and the prompter, so one test cannot affect the next.
  UploadJobTest() { platform::setPrompter(&prompter); }
  ~UploadJobTest() override {
    online::ClearLogin();
    platform::setPrompter(nullptr);
  }
  // Runs the upload command through the same runner and workers the program uses, with progress
  // recorded.
  JobResult run(editor::AlbumSession& s) {
    JobRunner runner(s, StandardJobWorkers(selection));
    runner.CurrentJobCommand = QString::fromUtf8(kUploadAlbum);
    return runner.Run(&progress);
  }
  platform::ScriptedPrompter prompter;
  PhotoSelection selection;
  RecordingProgress progress;
};

TEST_F(UploadJobTest, WritesTheUploadFileForTheLoggedInUser) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  // The logged-in user must appear as the user ID in the file's info.
  online::SetLogin(QStringLiteral("小明"), QStringLiteral("secret"));
  const JobResult result = run(fx.album.session);
  EXPECT_EQ(result.outcome, JobOutcome::Done);
  EXPECT_TRUE(result.upload.ok);
  EXPECT_EQ(progress.percents.back(), 100);
  const std::optional<UploadFileParts> parts = ReadBack(UploadFilePath(fx.album.session));
  ASSERT_TRUE(parts);
  EXPECT_TRUE(platform::fromCodePage(parts->info).contains(QStringLiteral("<UserID>小明</UserID>")));
  // A successful upload shows nothing.
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(UploadJobTest, AFailedFileComesBackWithItsErrorAndNothingIsShown) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  ASSERT_TRUE(QFile::remove(fx.album.session.pageFilePath(1)));
  const JobResult result = run(fx.album.session);
  EXPECT_EQ(result.outcome, JobOutcome::Failed);
  EXPECT_FALSE(result.upload.ok);
  EXPECT_TRUE(result.upload.error.contains(QStringLiteral("跨页 1")));
  // The window decides: the message, or the album check's window.
  EXPECT_TRUE(prompter.shown().empty());
  // The job's failure path also leaves no upload file.
  EXPECT_FALSE(QFileInfo::exists(UploadFilePath(fx.album.session)));
}

TEST_F(UploadJobTest, CancelEndsTheJobAsCancelled) {
  UploadAlbum fx(3);
  ASSERT_TRUE(fx.ok);
  JobRunner runner(fx.album.session, StandardJobWorkers(selection));
  runner.CurrentJobCommand = QString::fromUtf8(kUploadAlbum);
  // The cancel comes partway through the writing, and the runner must report Cancelled, not
  // Failed, with no file left.
  test::CancelAfter cancel(3);
  const JobResult result = runner.Run(&cancel);
  EXPECT_EQ(result.outcome, JobOutcome::Cancelled);
  EXPECT_TRUE(result.upload.cancelled);
  EXPECT_FALSE(QFileInfo::exists(UploadFilePath(fx.album.session)));
}

}  // namespace
}  // namespace vtl::jobs
