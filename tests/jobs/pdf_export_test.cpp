// The PDF is read back with poppler-utils (pdfinfo, pdfimages, pdftoppm), a
// reader that shares nothing with the writer, and with a parse of its own
// streams for the JPEG bytes.
#include "jobs/pdf_export.h"

#include "canvas/layer_picture_codec.h"
#include "editor/page_file.h"
#include "editor/spreads.h"
#include "jobs/pdf_writer.h"
#include "jobs/spread_export.h"
#include "support/album_fixture.h"
#include "support/cancel_after.h"
#include "support/write_fault.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vtl::jobs {
namespace {

using test::AlbumFixture;
using test::CancelAfter;

// Runs a poppler tool; its stdout, or fails the test.
QByteArray poppler(const QString& tool, const QStringList& args) {
  // findExecutable searches PATH. A missing tool is recorded with ADD_FAILURE rather than a fatal
  // assertion, so the test goes on with empty output, which then fails the caller's own checks.
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) {
    ADD_FAILURE() << tool.toStdString() << " is missing: scripts/setup installs poppler-utils";
    return {};
  }
  QProcess p;
  p.start(program, args);
  // Waits at most 60 seconds. A timeout and a nonzero exit both count as failure, with the tool's
  // stderr attached to the message.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

// Every DCTDecode stream of the file, in file order.
std::vector<QByteArray> JpegStreams(const QByteArray& pdf) {
  std::vector<QByteArray> streams;
  // Matches the exact dictionary ending and "stream" line that precede a JPEG stream, capturing
  // its byte length. The expression is static, so it is compiled once.
  static const QRegularExpression head(
      QStringLiteral("/Filter /DCTDecode /Length (\\d+) >>\nstream\n"));
  // fromLatin1 maps each byte to one QChar, so match offsets in the string are byte offsets in
  // pdf. A UTF-8 decode would shift every offset after the first multi-byte sequence.
  const QString text = QString::fromLatin1(pdf);
  auto it = head.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    // Copies Length bytes starting right after "stream\n". Example: "/Length 5120 >>\nstream\n"
    // takes the next 5120 bytes.
    streams.push_back(pdf.mid(m.capturedEnd(), m.captured(1).toLongLong()));
  }
  return streams;
}

// Album pages of 200 x 100 canvas pixels at display scale 2 (a 800 x 200
// print picture per spread) and 40 x 20 mm: 254 dpi, as the product books.
// Each spread: red rising left to right, green down, and a block whose blue
// tells the spread.
struct PdfAlbum {
  AlbumFixture album{{.pageWidth = 200, .pageHeight = 100, .displayScale = 2.0, .spreads = 3}};
  // For each of the three spreads, starts from a blank spread, adds one 400 x 100 gradient layer
  // with a block at x = 30, 150, 270 and blue 60, 140, 220, then saves that spread's page file.
  PdfAlbum() {
    editor::AlbumSession& s = album.session;
    s.record.RealWidth = 40;
    s.record.RealHeight = 20;
    for (int i = 0; i < 3; ++i) {
      s.currentSpread = i;
      editor::SetBlankSpread(s);
      QImage picture = test::GradientImage(QSize(400, 100));
      QPainter(&picture).fillRect(QRect(30 + 120 * i, 20, 60, 60), QColor(0, 0, 60 + 80 * i));
      canvas::Layer layer;
      layer.width = 400;
      layer.height = 100;
      layer.picture = picture;
      s.canvas.addLayer(layer);
      // The && short-circuits, so after the first failed save no later save runs and ok stays
      // false.
      ok = ok && editor::SavePageFile(s, s.pageFilePath(i));
    }
    s.currentSpread = 0;
    // Reloads spread 0 so the session starts the way an editor would have it; the export tests
    // later check that currentSpread is still 0.
    ok = ok && editor::LoadPageFile(s, s.pageFilePath(0));
  }
  QString path(const QString& name) const { return album.folder.path(name); }
  // The constructor cannot use ASSERT, so each test must check this together with album.ok().
  bool ok = true;
};

// Mean absolute difference per RGB channel over all pixels, on a 0 to 255 scale. Example: every
// pixel off by 3 in one channel only gives 3 / 3 = 1.0.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  // A size mismatch returns the top of the scale, so every "less than" threshold fails.
  if (x.size() != y.size()) return 255;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
             std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
  }
  return sum / (3.0 * x.width() * x.height());
}

// ReadJpegFrame gives the frame's width, height and component count, and all zeros when no frame
// header can be read. The 33 x 17 size is not a multiple of 8, so the width and height must come
// from the header.
TEST(ReadJpegFrame, ReadsTheFrameHeaderAndRefusesWhatIsNoJpeg) {
  const QByteArray colour = test::JpegBytes(test::GradientImage(QSize(33, 17)));
  QByteArray grey;
  {
    canvas::JpegCodec codec;
    // Encoding a Grayscale8 image through JpegCodec yields a single-component frame.
    ASSERT_TRUE(codec.append(grey, test::GradientImage(QSize(8, 9)).convertToFormat(
                                       QImage::Format_Grayscale8), 90));
  }
  struct Case { const char* what; QByteArray bytes; int width, height, components; };
  for (const Case& c : {Case{"colour", colour, 33, 17, 3}, Case{"grey", grey, 8, 9, 1},
                        Case{"cut before the frame", colour.left(20), 0, 0, 0},
                        Case{"not a JPEG", QByteArray("%PDF-1.4 not a picture"), 0, 0, 0},
                        Case{"empty", QByteArray(), 0, 0, 0}}) {
    const JpegFrame f = ReadJpegFrame(c.bytes);
    EXPECT_EQ(f.width, c.width) << c.what;
    EXPECT_EQ(f.height, c.height) << c.what;
    EXPECT_EQ(f.components, c.components) << c.what;
  }
}

// addJpegImage returns 0 for bytes that are no JPEG and a positive object number otherwise. The
// two pages draw the same image in a 200-wide rectangle on a 100-wide page, one at x = 0 and one
// at x = -100, so they show its left and right halves. The title mixes non-ASCII text, quotes and
// parentheses to exercise string escaping.
TEST(PdfImageWriter, EveryCrossReferenceNamesItsObjectAndNoJpegIsRefused) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  PdfImageWriter writer(buffer);
  ASSERT_TRUE(writer.begin());
  EXPECT_EQ(writer.addJpegImage("no picture"), 0);
  const int image = writer.addJpegImage(test::JpegBytes(test::GradientImage(QSize(20, 10))));
  ASSERT_GT(image, 0);
  const int a = writer.addPage(QSizeF(100, 50), image, QRectF(0, 0, 200, 50));
  const int b = writer.addPage(QSizeF(100, 50), image, QRectF(-100, 0, 200, 50));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_TRUE(writer.finish({b, a}, {QStringLiteral("相册 \"(x)\""), QStringLiteral("A"),
                                     QStringLiteral("Folimora"), QDateTime()}));
  // size() must count exactly the bytes that reached the device.
  EXPECT_EQ(writer.size(), pdf.size());

  // The line after the last "startxref" holds the byte offset of the cross-reference table; the 10
  // skipped bytes are the length of "startxref\n".
  const qsizetype start = pdf.lastIndexOf("startxref\n");
  ASSERT_GT(start, 0);
  const qint64 xref = pdf.mid(start + 10).split('\n').front().toLongLong();
  ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  // The line "0 N" opens a subsection starting at object 0 with N entries, so N includes the free
  // entry 0.
  const int objects = lines[1].split(' ')[1].toInt();
  ASSERT_GE(objects, 6);
  // lines[0] is "xref", lines[1] the subsection header and lines[2] entry 0, so object n is at
  // lines[2 + n]. Each entry is a fixed 20 bytes whose first 10 digits are the offset, and that
  // offset must point at "n 0 obj".
  for (int n = 1; n < objects; ++n) {
    const QByteArray entry = lines[2 + n];
    ASSERT_EQ(entry.size(), 19) << n;  // 20 bytes with the "\n" the split took
    const qint64 offset = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\n")) << n;
  }
  // The page tree keeps the order given, not the order written.
  EXPECT_TRUE(pdf.contains("/Kids [" + QByteArray::number(b) + " 0 R " + QByteArray::number(a) +
                           " 0 R] /Count 2"));
}

// PdfPageMillimetres uses RealWidth/RealHeight when they are usable, or else the pixel size at Res
// dots per inch. Example: 1000 x 500 pixels at 254 dpi is 1000 / 254 * 25.4 = 100 by 50 mm. A NaN
// width rejects the real size even though the height is 5, giving 2540 / 254 * 25.4 = 254 and
// 25.4. With nothing usable, including a real width of 9000, the result is QSizeF(), whose width
// and height are -1.
TEST(PdfPageMillimetres, TakesTheRecordsSizeOrItsPixelsAtItsResolution) {
  struct Case { const char* what; float w, h; int pw, ph, res; QSizeF mm; };
  const float nan = std::nanf("");
  for (const Case& c : {Case{"real size", 301, 221, 3010, 2210, 254, QSizeF(301, 221)},
                        Case{"pixels only", 0, 0, 1000, 500, 254, QSizeF(100, 50)},
                        Case{"not a number", nan, 5, 2540, 254, 254, QSizeF(254, 25.4)},
                        Case{"nothing", 0, 0, 0, 0, 0, QSizeF()},
                        Case{"too large", 9000, 100, 0, 0, 0, QSizeF()}}) {
    album::AlbumRecord r;
    r.RealWidth = c.w;
    r.RealHeight = c.h;
    r.RealPixelWidth = c.pw;
    r.RealPixelHeight = c.ph;
    r.Res = c.res;
    const QSizeF mm = PdfPageMillimetres(r);
    EXPECT_NEAR(mm.width(), c.mm.width(), 1e-3) << c.what;
    EXPECT_NEAR(mm.height(), c.mm.height(), 1e-3) << c.what;
  }
}

// Three spreads become six book pages. The test checks the result through poppler's page count,
// info fields and page sizes, then against the pictures of the print spread export. These are
// compared as embedded streams, as listed images, and as each rendered page set against its half
// of a spread.
TEST(ExportAlbumPdf, OnePagePerBookPageInBookOrderAtThePhysicalSize) {
  PdfAlbum fx;
  ASSERT_TRUE(fx.album.ok() && fx.ok);
  editor::AlbumSession& s = fx.album.session;
  const QString pdfPath = fx.path(QStringLiteral("book.pdf"));
  platform::Progress progress;
  const PdfExportOutcome outcome = ExportAlbumPdf(s, pdfPath, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.pageCount, 6);
  // The spread the editor had open is back on the canvas.
  EXPECT_EQ(s.currentSpread, 0);

  const QString info = QString::fromUtf8(
      poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("6"), pdfPath}));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+测试相册\\n"))));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Folimora\\n"))));
  // 40 x 20 mm = 113.386 x 56.693 points, on every page.
  static const QRegularExpression pageSize(
      QStringLiteral("Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+) pts"));
  int sizes = 0;
  for (auto it = pageSize.globalMatch(info); it.hasNext(); ++sizes) {
    const auto m = it.next();
    // Points to millimetres: 113.386 pt * 25.4 / 72 = 40 mm.
    EXPECT_NEAR(m.captured(2).toDouble() * 25.4 / 72, 40.0, 0.01) << m.captured(1).toStdString();
    EXPECT_NEAR(m.captured(3).toDouble() * 25.4 / 72, 20.0, 0.01) << m.captured(1).toStdString();
  }
  EXPECT_EQ(sizes, 6);

  // The print pictures, as `vtl render --size print` writes them.
  const QString printFolder = fx.path(QStringLiteral("print"));
  ASSERT_TRUE(QDir().mkpath(printFolder));
  ASSERT_EQ(ExportSpreads(s, printFolder, SpreadExportSize::Print, progress)
                .count(SpreadExportOutcome::Written), 3);
  std::vector<QByteArray> printJpegs;
  for (int i = 0; i < 3; ++i) {
    QFile f(QDir(printFolder).filePath(SpreadPictureName(i, 3)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    printJpegs.push_back(f.readAll());
  }

  // The JPEG bytes pass through unchanged, each spread's once.
  QFile file(pdfPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Comparing the whole vector checks both the order and that each spread's JPEG appears exactly
  // once, even though both pages of a spread show it: six pages, three streams.
  EXPECT_EQ(JpegStreams(file.readAll()), printJpegs);

  // poppler sees JPEG images at the print resolution on every page.
  const QList<QByteArray> images =
      poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}).split('\n');
  int listed = 0;
  // mid(2) skips the header and the ruler line of "pdfimages -list", and short rows such as the
  // trailing empty line are skipped. Columns 2, 3, 4, 8 and 12 are type, width, height, encoding
  // and horizontal ppi. Example: 400 of the 800 pixels span the 40 mm page, so 400 / (40 / 25.4) =
  // 254 ppi.
  for (const QByteArray& line : images.mid(2)) {
    const QList<QByteArray> columns = line.simplified().split(' ');
    if (columns.size() < 14) continue;
    ++listed;
    EXPECT_EQ(columns[2], "image") << line.toStdString();
    EXPECT_EQ(columns[3], "800") << line.toStdString();
    EXPECT_EQ(columns[4], "200") << line.toStdString();
    EXPECT_EQ(columns[8], "jpeg") << line.toStdString();
    EXPECT_NEAR(columns[12].toDouble(), 254, 1) << line.toStdString();
  }
  EXPECT_EQ(listed, 6);

  // Each page drawn by poppler at 254 dpi is its half of its spread's picture:
  // front cover, spread 1 left and right, spread 2 left and right, back cover.
  struct Expected { int spread; bool right; };
  // The front cover is the right half of spread 0 and the back cover its left half; the inner
  // spreads give left then right.
  const Expected order[] = {{0, true}, {1, false}, {1, true}, {2, false}, {2, true}, {0, false}};
  canvas::JpegCodec codec;
  for (int page = 1; page <= 6; ++page) {
    const QString prefix = fx.path(QStringLiteral("page%1").arg(page));
    // At 254 dpi a 40 x 20 mm page renders to 400 x 200 pixels, the size of one half. -singlefile
    // drops the page-number suffix, so the file is prefix plus ".png".
    poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-singlefile"), QStringLiteral("-png"), pdfPath, prefix});
    const QImage drawn(prefix + QStringLiteral(".png"));
    const Expected e = order[page - 1];
    const QImage spread = codec.decode(printJpegs[e.spread], QSize(800, 200));
    ASSERT_FALSE(spread.isNull());
    const QImage half = spread.copy(e.right ? 400 : 0, 0, 400, 200);
    ASSERT_EQ(drawn.size(), half.size()) << page;
    // The low bound leaves room for decoder and renderer rounding. The high bound against the
    // other half shows that the correct half was placed, since the red gradient differs from one
    // side to the other.
    EXPECT_LT(MeanDifference(drawn, half), 2.0) << "page " << page;
    // And not the other half, nor another spread's.
    const QImage other = spread.copy(e.right ? 0 : 400, 0, 400, 200);
    EXPECT_GT(MeanDifference(drawn, other), 20.0) << "page " << page;
  }
}

// Halving spread 2's page file makes it unreadable. The export must then fail without being marked
// cancelled, keep the old target bytes, and leave no other file, hidden ones included, in its
// folder. It must also restore the spread that was open.
TEST(ExportAlbumPdf, ADamagedPageFailsAndLeavesTheOldFileAndNothingBeside) {
  PdfAlbum fx;
  ASSERT_TRUE(fx.album.ok() && fx.ok);
  editor::AlbumSession& s = fx.album.session;
  {
    QFile page(editor::SafePageFilePath(s, 2));
    ASSERT_TRUE(page.open(QIODevice::ReadWrite));
    ASSERT_TRUE(page.resize(page.size() / 2));
  }
  const QString pdfPath = fx.album.folder.write(QStringLiteral("out/book.pdf"), "old");
  platform::Progress progress;
  const PdfExportOutcome outcome = ExportAlbumPdf(s, pdfPath, progress);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(outcome.error,
            QStringLiteral("spread 2 (3 | 4): the page file page\\3.pag cannot be read"));
  EXPECT_EQ(fx.album.folder.read(QStringLiteral("out/book.pdf")), "old");
  EXPECT_EQ(QDir(fx.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("book.pdf")});
  EXPECT_EQ(s.currentSpread, 0);
}

// Each row either cancels through the progress or makes one write step fail on its first use.
// Every outcome must leave the old target as it was, with nothing beside it, and report zero
// pages.
TEST(ExportAlbumPdf, CancelAndFailedWritesLeaveNothingHalfWritten) {
  struct Case {
    const char* what;
    int cancelAfter;  // -1: never
    platform::WriteStep faultStep;
    int faultNth;  // 0: no fault
    bool cancelled;
  };
  for (const Case& c : {Case{"cancel after two spreads", 2, platform::WriteStep::Write, 0, true},
                        Case{"cancel at once", 0, platform::WriteStep::Write, 0, true},
                        Case{"a failed write", -1, platform::WriteStep::Flush, 1, false},
                        Case{"a failed sync", -1, platform::WriteStep::Sync, 1, false},
                        Case{"a failed rename", -1, platform::WriteStep::Rename, 1, false}}) {
    PdfAlbum fx;
    ASSERT_TRUE(fx.album.ok() && fx.ok);
    const QString pdfPath = fx.album.folder.write(QStringLiteral("out/book.pdf"), "old");
    // A value of -1 becomes a count of 1000, and the rows that use it expect no cancel.
    CancelAfter progress(c.cancelAfter < 0 ? 1000 : c.cancelAfter);
    PdfExportOutcome outcome;
    {
      // The fault lives in this block only, so it covers the export and is gone before the files
      // are read back.
      std::optional<test::WriteFault> fault;
      if (c.faultNth > 0) fault.emplace(c.faultStep, c.faultNth);
      outcome = ExportAlbumPdf(fx.album.session, pdfPath, progress);
    }
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_EQ(outcome.cancelled, c.cancelled) << c.what;
    // A cancel carries an empty error, and every other failure carries a non-empty one.
    EXPECT_EQ(outcome.error.isEmpty(), c.cancelled)
        << c.what << ": " << outcome.error.toStdString();
    EXPECT_EQ(outcome.pageCount, 0) << c.what;
    EXPECT_EQ(fx.album.folder.read(QStringLiteral("out/book.pdf")), "old") << c.what;
    EXPECT_EQ(QDir(fx.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("book.pdf")})
        << c.what;
  }
}

// The target is checked first. A missing parent folder and a folder at the target path are each
// refused with the path plus a reason.
TEST(ExportAlbumPdf, RefusesATargetItCannotWriteBeforeAnyWork) {
  PdfAlbum fx;
  ASSERT_TRUE(fx.album.ok() && fx.ok);
  ASSERT_TRUE(QDir().mkpath(fx.path(QStringLiteral("folder.pdf"))));
  struct Case { QString target; QString error; };
  for (const Case& c :
       {Case{fx.path(QStringLiteral("missing/book.pdf")), fx.path(QStringLiteral("missing")) +
                                                              QStringLiteral(": no such folder")},
        Case{fx.path(QStringLiteral("folder.pdf")),
             fx.path(QStringLiteral("folder.pdf")) + QStringLiteral(": is a folder")}}) {
    platform::Progress progress;
    const PdfExportOutcome outcome = ExportAlbumPdf(fx.album.session, c.target, progress);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
  }
  // The export must not create the missing folder.
  EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("missing"))));
}

}  // namespace
}  // namespace vtl::jobs
