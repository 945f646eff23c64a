/*
 * Builds the album's PDF by rendering each spread to a print JPEG and handing it to
 * PdfImageWriter. The writer embeds the JPEG once and makes two pages showing it through different
 * placements, each cropped to one half. Rendering loads each spread onto the session's canvas, so
 * CanvasKeeper snapshots the canvas, current spread, unreadable flag and selected frame, and
 * restores them on return. The whole file is produced inside replaceFileAtomically's callback, and
 * returning false abandons it. Page numbers are collected so the two cover pages can be moved to
 * the ends of the list.
 */
#include "jobs/pdf_export.h"

#include "album/album_record.h"
#include "canvas/layer_picture_codec.h"
#include "editor/page_file.h"
#include "editor/spread_render.h"
#include "editor/spreads.h"
#include "jobs/pdf_writer.h"
#include "jobs/spread_export.h"
#include "platform/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <utility>
#include <vector>

namespace vtl::jobs {
namespace {

// The largest page side PDF readers take (200 inches).
constexpr double kMaxPageMillimetres = 200 * 25.4;

// Puts the editor's spread back however the export ends.
class CanvasKeeper {
 public:
  // Copies the session state at construction; the destructor moves the canvas back, so the session
  // ends as it was even after MakePrintPicture has loaded other spreads.
  explicit CanvasKeeper(editor::AlbumSession& s)
      : m_s(s),
        m_canvas(s.canvas),
        m_spread(s.currentSpread),
        m_unreadable(s.currentPageUnreadable),
        m_frame(s.selectedFrame) {}
  ~CanvasKeeper() {
    m_s.canvas = std::move(m_canvas);
    m_s.currentSpread = m_spread;
    m_s.currentPageUnreadable = m_unreadable;
    m_s.selectedFrame = m_frame;
  }
  CanvasKeeper(const CanvasKeeper&) = delete;
  CanvasKeeper& operator=(const CanvasKeeper&) = delete;

 private:
  editor::AlbumSession& m_s;
  canvas::LayeredImage m_canvas;  // shares its pictures with the session's: cheap
  int m_spread;
  bool m_unreadable;
  int m_frame;
};

// The print picture of spread `index` as `vtl render --size print` writes it,
// and the output pixel column of the fold between its pages.
struct PrintPicture {
  QByteArray jpeg;
  int width = 0;
  int fold = 0;
};

enum class PictureFailure { None, PageUnreadable, RenderFailed };

// Loads spread `index` into the session, renders it at the display scale without placeholders, and
// appends the JPEG to out.jpeg. It fails unless the fold lies strictly inside the picture, because
// Placement divides by each page's pixel width.
PictureFailure MakePrintPicture(editor::AlbumSession& s, int index, canvas::JpegCodec& codec,
                                PrintPicture& out) {
  s.currentSpread = index;
  if (!editor::LoadPageFile(s, editor::SafePageFilePath(s, index))) {
    return PictureFailure::PageUnreadable;
  }
  const double scale = s.displayScale;
  const QImage picture = editor::RenderSpread(s, scale, true, editor::Placeholders::Omitted);
  if (picture.isNull() ||
      !codec.append(out.jpeg, canvas::preparePicture(picture).image, kSpreadJpegQuality)) {
    return PictureFailure::RenderFailed;
  }
  out.width = picture.width();
  // Where the compositor puts the page edge: canvas x lands on floor(x * scale + 1/2).
  const double foldX = s.canvas.width() / 2.0;
  // Example: canvas width 3001 and scale 0.5 give foldX 1500.5; 750.25 + 0.5 floors to 750.
  out.fold = static_cast<int>(std::floor(foldX * scale + 0.5));
  // A fold at 0 or at the full width would leave one page with no pixels.
  return out.fold > 0 && out.fold < out.width ? PictureFailure::None
                                              : PictureFailure::RenderFailed;
}

// Where the spread picture goes on the left or the right page so that exactly
// that page's pixels cover it, edge to edge.
QRectF Placement(QSizeF page, const PrintPicture& picture, bool right) {
  // Example: width 2000, fold 1000, a page 420 points wide. That gives 0.42 points per pixel. The
  // right page draws the 840-point-wide picture from x -420, so pixel 1000 meets the page's left
  // edge and the media box clips the rest. The height is always the page's.
  const int pagePixels = right ? picture.width - picture.fold : picture.fold;
  const double pointsPerPixel = page.width() / pagePixels;
  const double x = right ? -picture.fold * pointsPerPixel : 0.0;
  return QRectF(x, 0, picture.width * pointsPerPixel, page.height());
}

QString SpreadName(int index) {
  return QStringLiteral("spread %1 (%2)").arg(index).arg(album::SpreadCaption(index));
}

}  // namespace

// Sizes that are non-finite, zero, negative or over 5080 mm are passed over. Example:
// RealPixelWidth 6000 at Res 300 is 20 inches, 508 mm.
QSizeF PdfPageMillimetres(const album::AlbumRecord& r) {
  const auto usable = [](double w, double h) {
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w <= kMaxPageMillimetres &&
           h <= kMaxPageMillimetres;
  };
  // The stored real size wins whenever both sides are usable.
  if (usable(r.RealWidth, r.RealHeight)) return QSizeF(r.RealWidth, r.RealHeight);
  if (r.Res > 0) {
    const double w = r.RealPixelWidth * 25.4 / r.Res;
    const double h = r.RealPixelHeight * 25.4 / r.Res;
    if (usable(w, h)) return QSizeF(w, h);
  }
  return {};
}

PdfExportOutcome ExportAlbumPdf(editor::AlbumSession& s, const QString& pdfPath,
                                platform::Progress& progress, const QString& author) {
  PdfExportOutcome outcome;
  const int count = static_cast<int>(s.record.Pages.size());
  const QSizeF millimetres = PdfPageMillimetres(s.record);
  const QFileInfo target(pdfPath);
  // All these checks run before anything touches the target file.
  if (count == 0) {
    outcome.error = QStringLiteral("the album has no spreads");
    return outcome;
  }
  if (millimetres.isEmpty()) {
    outcome.error = QStringLiteral("the album does not say the size of its pages");
    return outcome;
  }
  if (target.isDir()) {
    outcome.error = pdfPath + QStringLiteral(": is a folder");
    return outcome;
  }
  if (!target.absoluteDir().exists()) {
    outcome.error = target.absolutePath() + QStringLiteral(": no such folder");
    return outcome;
  }
  const QSizeF page(PointsOfMillimetres(millimetres.width()),
                    PointsOfMillimetres(millimetres.height()));

  // Constructed before the writer runs, so the session is restored after the callback, whichever
  // branch returns.
  CanvasKeeper keeper(s);
  canvas::JpegCodec codec;
  QString failure;
  const bool written = platform::replaceFileAtomically(pdfPath, [&](QIODevice& device) {
    PdfImageWriter pdf(device);
    if (!pdf.begin()) return false;
    std::vector<int> inner;
    int front = 0;
    int back = 0;
    // Spread 0's halves are the covers, kept aside: its left is the back cover and its right the
    // front. Inner spreads add their left page, then their right.
    for (int i = 0; i < count; ++i) {
      if (progress.cancelRequested()) {
        outcome.cancelled = true;
        return false;
      }
      // Percent counts spreads finished before this one; 100 is set only after success.
      progress.setPercent(i * 100 / count);
      progress.setCaption(
          QStringLiteral("%1  %2/%3").arg(album::SpreadCaption(i)).arg(i + 1).arg(count));
      PrintPicture picture;
      switch (MakePrintPicture(s, i, codec, picture)) {
        case PictureFailure::PageUnreadable:
          failure = SpreadName(i) + QStringLiteral(": the page file ") +
                    s.record.Pages[i].PageFile + QStringLiteral(" cannot be read");
          return false;
        case PictureFailure::RenderFailed:
          failure = SpreadName(i) + QStringLiteral(": the print picture cannot be made");
          return false;
        case PictureFailure::None:
          break;
      }
      // Written now and let go: one spread's picture in memory at a time.
      const int image = pdf.addJpegImage(picture.jpeg);
      // Each step runs only when the one before gave a non-zero object number, so checking `right`
      // covers the image and both pages.
      const int left = image ? pdf.addPage(page, image, Placement(page, picture, false)) : 0;
      const int right = left ? pdf.addPage(page, image, Placement(page, picture, true)) : 0;
      if (!right) {
        // A failed write is told by the writer; anything else is the picture's.
        if (!pdf.failed()) {
          failure = SpreadName(i) + QStringLiteral(": the print picture cannot be made");
        }
        return false;
      }
      if (i == 0) {
        back = left;
        front = right;
      } else {
        inner.push_back(left);
        inner.push_back(right);
      }
    }
    // Example: three spreads give front, 1 left, 1 right, 2 left, 2 right, back, which is six
    // pages.
    std::vector<int> pages{front};
    pages.insert(pages.end(), inner.begin(), inner.end());
    pages.push_back(back);
    PdfInfo info;
    info.title = s.record.Name;
    info.author = author.isEmpty() ? QString::fromLatin1(kPdfDefaultAuthor) : author;
    info.creator = QStringLiteral("Folimora");
    info.created = QDateTime::currentDateTimeUtc();
    if (!pdf.finish(pages, info)) return false;
    outcome.pageCount = static_cast<int>(pages.size());
    return true;
  });
  if (written) {
    progress.setPercent(100);
    outcome.ok = true;
    return outcome;
  }
  // The callback may have set pageCount before replaceFileAtomically failed to put the file in
  // place.
  outcome.pageCount = 0;
  if (outcome.cancelled) return outcome;
  // A spread's own failure text comes first, then the platform's last write error, then a generic
  // line.
  outcome.error = !failure.isEmpty() ? failure : platform::lastWriteError();
  if (outcome.error.isEmpty()) outcome.error = pdfPath + QStringLiteral(": cannot be written");
  return outcome;
}

}  // namespace vtl::jobs
