/*
 * Tests the contact sheet drawer from end to end. Each test writes template files into a temporary
 * folder, runs DrawContactSheet on that folder or on a list of paths, then loads the PNG it wrote
 * and checks regions of pixels. LayoutContactSheet, called with the same count, gives the cell,
 * preview box and caption rectangles to look in. Each template is found by the background colour
 * its preview shows, and captions and warnings are found by counting dark or red pixels. Other
 * tests cover the error messages, cancelling and grid sizes for many counts.
 */
#include "authoring/contact_sheet.h"

#include "canvas/compositor.h"
#include "canvas/layer_stream.h"
#include "platform/code_page.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <optional>

#include "support/gui_application.h"

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::authoring;

namespace {

// Everything needed to write one test template: its file name in the templates folder, the header
// name and kind, the page background that the preview shows, the page size, and the frame
// rectangles, each added as a frame layer.
struct Sample {
  QString file;
  QString name;
  int kind;
  QColor colour;  // the page's background, shown by the preview
  QSize page;
  QList<QRect> frames;
};

// A template as the authoring tool writes one: frames as layers, the preview
// rendered from the layers, with the empty frames drawn light.
bool writeTemplate(const QString& path, const Sample& s, int version = 3,
                   std::optional<QByteArray> preview = std::nullopt) {
  canvas::LayeredImage image;
  // If the blank image cannot be made, false is returned before any file is written.
  if (!image.newBlankImage(s.page.width(), s.page.height())) return false;
  image.setBackgroundColor(s.colour);
  for (const QRect& box : s.frames) test::AddTestFrame(image, box, 0);
  // With no preview given, one is rendered from the layers and the frames are painted light grey,
  // so the page colour stays visible around them. Passing empty or broken bytes lets a test write
  // a template whose preview cannot be read.
  if (!preview) {
    QImage picture = canvas::RenderLayeredImage(image);
    QPainter p(&picture);
    for (const QRect& box : s.frames) p.fillRect(box, QColor(236, 236, 232));
    p.end();
    // The JPEG is written at quality 92. Compression shifts colours a little, which is why near()
    // allows a tolerance.
    preview = test::JpegBytes(picture, 92);
  }
  templates::TemplateHeader header;
  // The name is stored converted to the platform code page, so the non-Latin name in the first
  // test goes through that conversion.
  header.name = platform::toCodePage(s.name);
  // Version 3 by default; the problems test writes 2 to get the "version 2" report.
  header.version = version;
  header.kind = s.kind;
  header.frameCount = static_cast<std::int32_t>(s.frames.size());
  return templates::WriteTemplateFile(path, header, *preview, canvas::encodeLayerStream(image));
}

// Alpha is ignored, and each of red, green and blue may differ by at most `tolerance`. With the
// default of 14, (80,125,175) is near (70,120,170).
bool near(QRgb a, QColor b, int tolerance = 14) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Share of the pixels of `area` that are near `colour`.
double share(const QImage& image, const QRect& area, QColor colour, int tolerance = 14) {
  int hits = 0;
  // Both bounds are inclusive, to match QRect's right() and bottom(), so the result is a fraction
  // from 0 to 1 of width*height pixels.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      hits += near(image.pixel(x, y), colour, tolerance);
    }
  }
  return double(hits) / (area.width() * area.height());
}

// Pixels of `area` that are clearly darker than the white card: text.
int inkPixels(const QImage& image, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // qGray folds the channels into one 0–255 value, and anything under 170 counts as ink. The
    // light frame grey (236,236,232) comes out near 235, so it does not count.
    for (int x = area.left(); x <= area.right(); ++x) ink += qGray(image.pixel(x, y)) < 170;
  }
  return ink;
}

// Warning red in `area`.
bool hasWarning(const QImage& image, const QRect& area) {
  // The tolerance is wide (40), and one matching pixel is enough, because share() is above 0 as
  // soon as a single pixel hits.
  return share(image, area, QColor(176, 36, 36), 40) > 0;
}

class ContactSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    vtl::test::EnsureGuiApplication();
    // If the temporary folder or the templates folder cannot be made, the test stops before any
    // template is written.
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(QDir().mkpath(templates()));
  }
  QString templates() const { return folder.path(QStringLiteral("templates")); }
  // A failed write is recorded as a test failure naming the file, but the path is still returned
  // so the test can go on.
  QString add(const Sample& s, int version = 3, std::optional<QByteArray> preview = std::nullopt) {
    const QString path = templates() + QLatin1Char('/') + s.file;
    EXPECT_TRUE(writeTemplate(path, s, version, preview)) << s.file.toStdString();
    return path;
  }
  // The sheet goes to VTL_SHEET_OUT when set, so a person can look at it.
  QString output(const QString& name) const {
    const QString out = qEnvironmentVariable("VTL_SHEET_OUT");
    // An unset or empty variable falls back to the temporary folder.
    return out.isEmpty() ? folder.path(name) : out + QLatin1Char('/') + name;
  }

  test::TestFolder folder;
};

// Page canvases in pixels for the landscape and portrait samples.
const QSize kLandscape(681, 500);
const QSize kPortrait(367, 500);

// Every sample has its own background colour. The preview box of a cell must be over 15% its own
// template's colour and under 1% any other's, which checks both placement and sort order at once.
TEST_F(ContactSheet, EveryTemplateInItsCellByKindThenName) {
  // Written out of order; one file name in capitals.
  const Sample samples[] = {
      {"c.tpt", "Two across", 1, QColor(70, 120, 170), kLandscape,
       {QRect(40, 60, 290, 380), QRect(350, 60, 290, 380)}},
      {"a.tpt", "Cover, one photo", 2, QColor(150, 110, 60), kLandscape, {QRect(60, 60, 560, 380)}},
      {"B.TPT", QStringLiteral("海边之旅"), 1, QColor(60, 140, 90), kPortrait,
       {QRect(40, 40, 287, 200), QRect(40, 260, 287, 200)}},
      {"d.tpt", "Album grid", 1, QColor(190, 150, 60), kLandscape,
       {QRect(40, 40, 190, 200), QRect(245, 40, 190, 200), QRect(450, 40, 190, 200),
        QRect(40, 260, 190, 200), QRect(245, 260, 190, 200), QRect(450, 260, 190, 200)}},
      {"e.tpt", "Quiet page", 0, QColor(120, 90, 160), kPortrait, {}},
  };
  for (const Sample& s : samples) add(s);
  // A file that is not .tpt must be skipped, so report.templates stays at 5.
  folder.write(QStringLiteral("templates/notes.txt"), "not a template, not on the sheet");
  // Sorted: kind 0, then kind 1 by name ("Album grid", "Two across", "海边之旅"), then kind 2.
  const int order[] = {4, 3, 0, 2, 1};

  const QString out = output(QStringLiteral("sheet.png"));
  QString error;
  ContactSheetReport report;
  ASSERT_TRUE(DrawContactSheet(templates(), out, &error, &report)) << error.toStdString();
  EXPECT_EQ(report.templates, 5);
  EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();

  const QImage sheet(out, "PNG");
  // The layout is asked for the same count of 5 so that its rectangles match the drawn sheet; the
  // size check below guards that.
  const ContactSheetLayout layout = LayoutContactSheet(5);
  ASSERT_EQ(sheet.size(), layout.size);
  EXPECT_EQ(layout.columns, 3);
  EXPECT_EQ(layout.rows, 2);
  for (int cell = 0; cell < 5; ++cell) {
    SCOPED_TRACE(cell);
    const QRect box = layout.previewBox(cell);
    for (int i = 0; i < 5; ++i) {
      const double s = share(sheet, box, samples[i].colour);
      if (i == order[cell]) {
        EXPECT_GT(s, 0.15) << samples[i].file.toStdString();
      } else {
        EXPECT_LT(s, 0.01) << samples[i].file.toStdString();
      }
    }
    // More than 150 dark pixels in the caption strip is taken as a drawn name and frame count.
    EXPECT_GT(inkPixels(sheet, layout.caption(cell)), 150);  // name and frame count
    EXPECT_FALSE(hasWarning(sheet, layout.cell(cell)));
  }
  // The title is drawn; the sixth cell is empty sheet.
  EXPECT_GT(inkPixels(sheet, QRect(0, 0, sheet.width(), layout.cell(0).top())), 300);
  // The colour at the unused cell's centre is taken as the sheet's background. Every pixel of the
  // cell must match it within tolerance, and none may be ink.
  const QRect unused = layout.cell(5);
  EXPECT_EQ(share(sheet, unused, QColor::fromRgb(sheet.pixel(unused.center()))), 1.0);
  EXPECT_EQ(inkPixels(sheet, unused), 0);
}

// Five broken files sit beside one good one. Each must give one problem line that starts with its
// file name and ": " and holds the expected reason, while the sheet is still drawn with all six
// cells.
TEST_F(ContactSheet, UnreadableTemplatesAreMarkedAndTheSheetGoesOn) {
  const Sample good{"good.tpt", "Good", 1, QColor(70, 120, 170), kLandscape, {QRect(60, 60, 560, 380)}};
  add(good);
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"garbage.tpt", "not a template file"},
      {"nopreview.tpt", "no readable preview"},
      {"badpreview.tpt", "preview cannot be decoded"},
      {"old.tpt", "version 2"},
      {"cut.tpt", "no readable preview"},
  };
  // Bytes that are not a template in any form.
  folder.write(QStringLiteral("templates/garbage.tpt"), "TPL? this is something else entirely");
  // An empty QByteArray as the preview writes a template that has no preview data.
  add({"nopreview.tpt", "No preview", 1, QColor(9, 9, 9), kLandscape, {}}, 3, QByteArray());
  add({"badpreview.tpt", "Bad preview", 1, QColor(9, 9, 9), kLandscape, {}}, 3,
      QByteArray("not a picture at all"));
  add({"old.tpt", "Old", 1, QColor(200, 200, 60), kLandscape, {}}, 2);
  // Cut inside its preview: the header is whole, the preview is not.
  const QString source = add({"cut.src", "Cut", 1, QColor(9, 9, 9), kLandscape, {}});
  folder.write(QStringLiteral("templates/cut.tpt"),
               folder.read(QStringLiteral("templates/cut.src")).left(200));
  QFile::remove(source);

  const QString out = output(QStringLiteral("problems.png"));
  QString error;
  ContactSheetReport report;
  ASSERT_TRUE(DrawContactSheet(templates(), out, &error, &report)) << error.toStdString();
  EXPECT_EQ(report.templates, 6);
  const QImage sheet(out, "PNG");
  const ContactSheetLayout layout = LayoutContactSheet(6);
  ASSERT_EQ(sheet.size(), layout.size);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QStringList hits =
        report.problems.filter(QString::fromLatin1(c.file) + QStringLiteral(": "));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits[0].contains(QLatin1String(c.reason))) << hits[0].toStdString();
  }
  // Exactly five problems: the good template adds none.
  EXPECT_EQ(report.problems.size(), 5);
  // The good template keeps its preview; every cell has a caption; the file
  // that is no template at all comes last, marked.
  bool goodShown = false;
  for (int cell = 0; cell < 6; ++cell) {
    goodShown = goodShown || share(sheet, layout.previewBox(cell), good.colour) > 0.15;
    EXPECT_GT(inkPixels(sheet, layout.caption(cell)), 100) << cell;
  }
  EXPECT_TRUE(goodShown);
  // The last cell (index 5) must show the warning red, since the file that is not a template at
  // all sorts after the rest.
  EXPECT_TRUE(hasWarning(sheet, layout.previewBox(5)));
  EXPECT_TRUE(hasWarning(sheet, QRect(0, 0, sheet.width(), layout.cell(0).top())));  // the count
}

// Three ways of having nothing to draw. Each must fail with its own message and leave no output
// file.
TEST_F(ContactSheet, NothingToDrawIsAClearErrorAndWritesNothing) {
  const QString out = folder.path(QStringLiteral("sheet.png"));
  struct Case {
    const char* what;
    std::function<bool(QString*)> draw;
    const char* message;
  };
  // The folder holds only readme.txt, so a folder with no .tpt files counts as empty.
  folder.write(QStringLiteral("templates/readme.txt"), "no templates here");
  const Case cases[] = {
      {"empty folder", [&](QString* e) { return DrawContactSheet(templates(), out, e); },
       "no templates (*.tpt) in"},
      {"missing folder",
       [&](QString* e) { return DrawContactSheet(folder.path(QStringLiteral("nowhere")), out, e); },
       "template folder not found"},
      {"empty list", [&](QString* e) { return DrawContactSheet(QStringList(), out, e, "T"); },
       "no templates to draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    EXPECT_FALSE(c.draw(&error));
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    // Every case uses the same output path, so each check also confirms that the earlier cases
    // wrote nothing.
    EXPECT_FALSE(QFile::exists(out));
  }
}

// cancelRequested counts its calls and answers true from the third call on. The drawer must stop
// right there, after asking three times, return the error "cancelled" and write no sheet.
TEST_F(ContactSheet, CancelStopsBeforeAnythingIsWritten) {
  struct CancelAfter : platform::Progress {
    // mutable because cancelRequested is const.
    mutable int asked = 0;
    bool cancelRequested() const override { return ++asked > 2; }
  } progress;
  QStringList paths;
  for (int i = 0; i < 5; ++i) {
    paths << add({QStringLiteral("t%1.tpt").arg(i), QStringLiteral("T%1").arg(i), 1,
                  QColor(100, 100, 100), kLandscape, {}});
  }
  const QString out = folder.path(QStringLiteral("sheet.png"));
  QString error;
  EXPECT_FALSE(DrawContactSheet(paths, out, &error, QStringLiteral("Cancelled"), nullptr, &progress));
  EXPECT_EQ(error, QStringLiteral("cancelled"));
  EXPECT_EQ(progress.asked, 3);
  EXPECT_FALSE(QFile::exists(out));
}

// In these cases columns grow with the count until 66 and 500 both reach 10, after which rows take
// the rest: 500 gives 10 × 50. The width stays at or under 2700.
TEST(ContactSheetLayout, GridStaysNearFourByThreeAndOfALookableSize) {
  struct Case {
    int count, columns, rows;
  };
  const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {5, 3, 2}, {20, 6, 4}, {66, 10, 7}, {500, 10, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const ContactSheetLayout layout = LayoutContactSheet(c.count);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_LE(layout.size.width(), 2700);
    // Cells do not overlap and stay on the sheet.
    const QRect sheet(QPoint(0, 0), layout.size);
    // Only the last cell is checked against the sheet's bounds. Overlap is checked for cells 0 and
    // 1 alone, which needs a count above 1.
    EXPECT_TRUE(sheet.contains(layout.cell(c.count - 1)));
    if (c.count > 1) {
      EXPECT_FALSE(layout.cell(0).intersects(layout.cell(1)));
    }
    EXPECT_TRUE(layout.cell(0).contains(layout.previewBox(0)));
    EXPECT_TRUE(layout.cell(0).contains(layout.caption(0)));
  }
  // A count of zero gives no columns.
  EXPECT_EQ(LayoutContactSheet(0).columns, 0);
}

}  // namespace
