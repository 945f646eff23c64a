// The print-ready PDF of a whole book: a landscape album of 25 spreads (681 x
// 500 canvas pages, display scale 4.42, so 6020 x 2210 print pictures; 301 x
// 221 mm pages), each spread with six photo frames holding 12-megapixel
// photos (4000 x 3000 JPEG, quality 90; six photos, each used on every
// spread). The album is made once in the bench cache and opened as `vtl`
// opens it.
//
//   PdfExport/album   ExportAlbumPdf: every spread's print picture made and
//                     its JPEG streamed into the PDF, 50 pages
//   PdfExport/album_5_spreads
//                     the same for the album's first 5 spreads (10 pages): its
//                     peak_MiB should be the 25 spreads' peak, not a fifth of it
//   PdfExport/floor   the work no PDF can avoid: every spread's print picture
//                     made and written once (ExportSpreads at print size, as
//                     `vtl render --size print` does)
//
// Counters: peak_MiB, the resident high-water mark of an iteration above what
// was resident before it (the target is that it stays the same whatever the
// page count: one spread in memory at a time); pdf_MiB, the file's size.
#include "bench_support.h"

#include "canvas/photo_decoder.h"
#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "jobs/pdf_export.h"
#include "jobs/spread_export.h"

#include <QDir>
#include <QFileInfo>

using namespace vtl;

namespace {

constexpr int kSpreads = 25;
constexpr QSize kPhotoSize(4000, 3000);
constexpr QSize kPage(681, 500);

// Frame boxes in canvas pixels: on each page one tall frame and two stacked ones.
const QRect kFrameBoxes[] = {
    QRect(30, 30, 360, 440),  QRect(410, 30, 241, 210),  QRect(410, 260, 241, 210),
    QRect(711, 30, 241, 210), QRect(711, 260, 241, 210), QRect(972, 30, 360, 440),
};

QString albumFile() {
  return bench::cacheFolder(QStringLiteral("pdf_export/album")) + QStringLiteral("/书.alb");
}

// Writes the album once; later runs open what is there.
bool makeAlbum() {
  if (QFileInfo::exists(albumFile())) return true;
  editor::AlbumSession s;
  s.albumFolder = QFileInfo(albumFile()).absolutePath();
  album::AlbumRecord& r = s.record;
  r.Name = QStringLiteral("书");
  r.Width = kPage.width();
  r.Height = kPage.height();
  r.RealPixelWidth = 3010;
  r.RealPixelHeight = 2210;
  r.RealWidth = 301;
  r.RealHeight = 221;
  r.Unit = 1;
  r.Res = 254;
  r.MaxPage = kSpreads;
  r.MinPage = 3;
  s.displayScale = 4.42;
  for (const char* sub : {"image", "page", "upload"}) {
    if (!QDir().mkpath(s.albumFolder + QLatin1Char('/') + QLatin1String(sub))) return false;
  }
  QStringList photos;
  for (int i = 1; i <= 6; ++i) {
    const QString path = s.imageFolder() + QStringLiteral("/photo%1.jpg").arg(i);
    if (!bench::ensureSyntheticJpeg(path, kPhotoSize, quint32(i))) return false;
    photos << path;
  }
  for (int i = 0; i < kSpreads; ++i) {
    album::SpreadEntry entry;
    entry.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
    r.Pages.push_back(entry);
    s.strip.push_back({QByteArray(), album::SpreadCaption(i)});
    r.PageCount = i + 1;
    s.currentSpread = i;
    editor::SetBlankSpread(s);
    int n = 0;
    for (const QRect& box : kFrameBoxes) {
      for (const int layer : editor::AddFrame(s.canvas)) s.canvas.setLayerRect(layer, box);
      const int frame = editor::FrameCount(s.canvas);
      editor::FrameRecord record;
      record.setNumber(editor::kFrameKind, editor::kFrameKindPhoto);
      record.setNumber(editor::kFrameCoversBox, 1);
      record.setNumber(editor::kFrameSide, box.left() < kPage.width() ? 0 : 1);
      const QString& photo = photos[(n++ + i) % photos.size()];
      record.setText(editor::kFramePhotoRef, QStringLiteral("FILE=") + QFileInfo(photo).fileName());
      editor::WriteFrame(s.canvas, frame, record);
      if (!editor::RenderFramePhoto(s, frame, photo)) return false;
    }
    if (!editor::SavePageFile(s, s.pageFilePath(i))) return false;
  }
  return editor::SaveAlbumFile(s, s.albumFilePath());
}

struct Album {
  editor::AlbumSession s;
  bool ok = false;
};

Album& album() {
  static Album instance = [] {
    Album a;
    a.ok = makeAlbum() && editor::ReadAlbum(a.s, albumFile(), nullptr) &&
           static_cast<int>(a.s.record.Pages.size()) == kSpreads;
    return a;
  }();
  return instance;
}

QString outFolder() { return bench::cacheFolder(QStringLiteral("pdf_export/out")); }

void ExportPdf(benchmark::State& state, int spreads) {
  Album& a = album();
  if (!a.ok) {
    state.SkipWithError("the album could not be made");
    return;
  }
  editor::AlbumSession shorter;
  if (spreads < kSpreads) {
    shorter = a.s;
    shorter.record.Pages.resize(spreads);
    shorter.record.PageCount = spreads;
  }
  editor::AlbumSession& s = spreads < kSpreads ? shorter : a.s;
  const QString pdf = outFolder() + QStringLiteral("/book.pdf");
  for (auto _ : state) {
    state.PauseTiming();
    canvas::clearPhotoCache();
    QFile::remove(pdf);
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    platform::Progress progress;
    const jobs::PdfExportOutcome outcome = jobs::ExportAlbumPdf(s, pdf, progress);

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    if (!outcome.ok || outcome.pageCount != 2 * spreads) {
      state.SkipWithError(qPrintable(QStringLiteral("no PDF: ") + outcome.error));
      return;
    }
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.ResumeTiming();
  }
}

void PdfAlbum(benchmark::State& state) { ExportPdf(state, kSpreads); }
void PdfAlbumShort(benchmark::State& state) { ExportPdf(state, 5); }

void PdfFloor(benchmark::State& state) {
  Album& a = album();
  if (!a.ok) {
    state.SkipWithError("the album could not be made");
    return;
  }
  const QString folder = outFolder() + QStringLiteral("/spreads");
  for (auto _ : state) {
    state.PauseTiming();
    canvas::clearPhotoCache();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    bench::PeakMemory memory;
    memory.start();
    state.ResumeTiming();

    platform::Progress progress;
    const jobs::SpreadExportResult result =
        jobs::ExportSpreads(a.s, folder, jobs::SpreadExportSize::Print, progress);

    state.PauseTiming();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    if (result.count(jobs::SpreadExportOutcome::Written) != kSpreads) {
      state.SkipWithError("a spread was not written");
      return;
    }
    state.ResumeTiming();
  }
}

BENCHMARK(PdfAlbum)
    ->Name("PdfExport/album")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(PdfAlbumShort)
    ->Name("PdfExport/album_5_spreads")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(PdfFloor)
    ->Name("PdfExport/floor")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

VTL_BENCHMARK_MAIN()
