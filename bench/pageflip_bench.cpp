// The page-flip data of a 51-spread album (WritePageflipExport): the cover
// drawn twice (no book mock-up in the bench's application folder, so the
// cover picture is the cover cut from its preview), every other spread's
// preview cut into its two pages, each written atomically, the XML last.
// Previews are synthetic photo-like pictures (JPEG 4:2:0, quality 95, as page
// files store them), generated once.
//
// Two page widths, each its own group:
//   Pageflip681/  681 x 500 pages (the bundled landscape product): the right
//                 page starts at x 681, inside an MCU column, so it is decoded
//                 from the columns it needs and encoded; the left page is a
//                 lossless crop.
//   Pageflip688/  688 x 500 pages: both pages are lossless crops.
//
//   export  WritePageflipExport, both cores through the pixel pool
//   floor   each preview read and decoded once, each page encoded once (90)
//           and written atomically, the spreads spread over both cores
#include "bench_support.h"

#include "album/page_file_container.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/picture_resampler.h"
#include "canvas/pixel_pool.h"
#include "editor/spreads.h"
#include "jobs/pageflip_data.h"
#include "jobs/pageflip_halves.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <map>
#include <vector>

using namespace vtl;

namespace {

constexpr int kSpreads = 51;
constexpr int kPageHeight = 500;

struct Album {
  editor::AlbumSession session;
  QString out;
  QString error;
};

Album& albumOf(int pageWidth) {
  static std::map<int, Album> albums;
  auto [it, made] = albums.try_emplace(pageWidth);
  Album& a = it->second;
  if (!made) return a;
  const QString folder =
      bench::cacheFolder(QStringLiteral("pageflip_drawn_%1").arg(pageWidth));
  editor::AlbumSession& s = a.session;
  s.albumFolder = QDir(folder).filePath(QStringLiteral("album"));
  a.out = QDir(folder).filePath(QStringLiteral("out"));
  QDir().mkpath(s.pageFolder());
  QDir().mkpath(a.out);
  // No mock-ups here: the cover is cut from its preview.
  platform::setAppFolder(QDir(folder).filePath(QStringLiteral("app")));
  s.record.Name = QStringLiteral("bench");
  s.record.Width = pageWidth;
  s.record.Height = kPageHeight;
  s.record.Size = 0;
  for (int i = 0; i < kSpreads; ++i) {
    album::SpreadEntry entry;
    entry.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
    s.record.Pages.push_back(entry);
    const QString path = s.pageFilePath(i);
    if (QFile::exists(path)) continue;
    // A preview is a spread drawn at canvas size from photos far larger than
    // their frames: photo-like content area-averaged down, as the compositor does.
    const QSize spread(2 * pageWidth, kPageHeight);
    const QByteArray preview = bench::encodeJpeg(
        canvas::resamplePicture(bench::syntheticPhoto(spread * 4, 700 + i), spread), 95);
    if (!album::WritePageFile(path, preview, QByteArrayLiteral("layers"))) {
      a.error = QStringLiteral("cannot write ") + path;
      return a;
    }
  }
  s.record.PageCount = kSpreads;
  return a;
}

void PageflipExport(benchmark::State& state, int pageWidth) {
  Album& a = albumOf(pageWidth);
  if (!a.error.isEmpty()) {
    state.SkipWithError(a.error.toStdString().c_str());
    return;
  }
  platform::Progress progress;
  bench::PeakMemory peak;
  for (auto _ : state) {
    peak.start();
    const jobs::PageflipOutcome outcome = jobs::WritePageflipExport(a.session, a.out, false, progress);
    if (!outcome.ok) {
      state.SkipWithError(outcome.error.toStdString().c_str());
      break;
    }
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
}

// The least work that gives the same pictures: one decode per preview, one
// encode per page, every file written as the program writes files.
void PageflipFloor(benchmark::State& state, int pageWidth) {
  Album& a = albumOf(pageWidth);
  if (!a.error.isEmpty()) {
    state.SkipWithError(a.error.toStdString().c_str());
    return;
  }
  const QString out = QDir(a.out).filePath(QStringLiteral("floor"));
  QDir().mkpath(out);
  for (auto _ : state) {
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    canvas::runOnPixelPool(canvas::pixelPool().maxThreadCount(), [&](int) {
      thread_local canvas::JpegCodec codec;
      for (int i = next++; i < kSpreads; i = next++) {
        QByteArray preview;
        if (!album::ReadPagePreview(a.session.pageFilePath(i), preview)) {
          failed = true;
          return;
        }
        const QImage spread = codec.decode(preview, QSize(2 * pageWidth, kPageHeight));
        for (int side = 0; side < 2; ++side) {
          QByteArray page;
          if (spread.isNull() ||
              !codec.append(page, spread.copy(side * pageWidth, 0, pageWidth, kPageHeight),
                            jobs::kPageflipJpegQuality) ||
              !platform::writeFileAtomically(
                  QDir(out).filePath(QStringLiteral("%1-%2.jpg").arg(i).arg(side)), page)) {
            failed = true;
          }
        }
      }
    });
    if (failed) {
      state.SkipWithError("floor failed");
      break;
    }
  }
}

// The pictures alone, in memory, one thread: the previews already read.
std::vector<QByteArray> previewsOf(Album& a) {
  std::vector<QByteArray> previews(kSpreads);
  for (int i = 0; i < kSpreads; ++i) album::ReadPagePreview(a.session.pageFilePath(i), previews[i]);
  return previews;
}

void PageflipCut(benchmark::State& state, int pageWidth) {
  const std::vector<QByteArray> previews = previewsOf(albumOf(pageWidth));
  for (auto _ : state) {
    for (const QByteArray& preview : previews) {
      if (!jobs::SplitSpreadPreview(preview)) {
        state.SkipWithError("cut failed");
        return;
      }
    }
  }
}

void PageflipCutFloor(benchmark::State& state, int pageWidth) {
  const std::vector<QByteArray> previews = previewsOf(albumOf(pageWidth));
  canvas::JpegCodec codec;
  for (auto _ : state) {
    for (const QByteArray& preview : previews) {
      const QImage spread = codec.decode(preview, QSize(2 * pageWidth, kPageHeight));
      for (int side = 0; side < 2; ++side) {
        QByteArray page;
        if (spread.isNull() ||
            !codec.append(page, spread.copy(side * pageWidth, 0, pageWidth, kPageHeight),
                          jobs::kPageflipJpegQuality)) {
          state.SkipWithError("floor failed");
          return;
        }
      }
    }
  }
}

}  // namespace

BENCHMARK_CAPTURE(PageflipCut, cut681, 681)
    ->Name("PageflipCut681/cut")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipCutFloor, floor681, 681)
    ->Name("PageflipCut681/floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipCut, cut688, 688)
    ->Name("PageflipCut688/cut")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipCutFloor, floor688, 688)
    ->Name("PageflipCut688/floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipExport, export681, 681)
    ->Name("Pageflip681/export")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipFloor, floor681, 681)
    ->Name("Pageflip681/floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipExport, export688, 688)
    ->Name("Pageflip688/export")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageflipFloor, floor688, 688)
    ->Name("Pageflip688/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_BENCHMARK_MAIN()
