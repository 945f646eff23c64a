// Importing photos: 40 photos of 12 megapixels (4000 x 3000 JPEG, quality 90,
// generated once) chosen in the photo-selection window, each read for its
// date and a thumbnail of 160 pixels, then copied into an album under its MD5
// digest. The files are in the page cache after the first run, for every
// case alike.
//
//   PhotoImport/peer_vipsthumbnail  the reference: vipsthumbnail --size 160
//                                   writing a JPEG thumbnail of each photo,
//                                   one process per core, each given its share
//                                   of the files (thumbnails only: no date, no
//                                   digest, no copy). Left out when
//                                   vipsthumbnail is not installed.
//   PhotoImport/load                LoadSelectedPhotos: thumbnail (DCT-scaled
//                                   decode) + EXIF date + file size, listed in
//                                   order, on the photo thread pool
//   PhotoImport/load_exif_thumb     the same photos carrying a 160 x 120 EXIF
//                                   thumbnail, which then serves
//   PhotoImport/load_and_copy       load, then CopySelectedPhotos into a fresh
//                                   album: adds the MD5 digest and the copy
//   PhotoImport/peer_qt_scaled      a plain loop on one thread: Qt's reader
//                                   decodes each photo whole, QImage::scaled
//                                   makes the 160-pixel thumbnail
//
// Counters: photos_per_s, peak_MiB.
#include "bench_support.h"

#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "jobs/photo_copy.h"
#include "jobs/photo_load.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <numeric>

using namespace vtl;

namespace {

constexpr int kPhotos = 40;
constexpr QSize kPhotoSize(4000, 3000);
constexpr int kThumb = 160;

struct Inputs {
  QStringList plain;  // no EXIF
  QStringList exif;   // the same pictures with DateTimeOriginal and a 160 x 120 thumbnail
  QString error;
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The photo with an EXIF block as a camera writes it: the shooting date and
// a 160 x 120 thumbnail.
bool writeWithExif(const QString& source, const QString& target, int index) {
  if (QFileInfo::exists(target)) return true;
  const QByteArray jpeg = readAll(source);
  const QImage small = canvas::decodePhotoData(jpeg, QSize(kThumb, 120))
                           .scaled(kThumb, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QByteArray thumb = bench::encodeJpeg(small, 85);
  try {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                           static_cast<long>(jpeg.size()));
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Photo.DateTimeOriginal"] =
        QStringLiteral("2021:06:%1 10:00:00").arg(1 + index % 28, 2, 10, QLatin1Char('0')).toStdString();
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                            static_cast<long>(thumb.size()));
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buf = io.read(static_cast<long>(io.size()));
    QFile out(target);
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(buf.pData_), buf.size_) == buf.size_;
  } catch (const std::exception&) {
    return false;
  }
}

Inputs& inputs() {
  static Inputs made = [] {
    Inputs in;
    const QString folder = bench::cacheFolder(QStringLiteral("photo_import"));
    QDir().mkpath(folder + QStringLiteral("/plain"));
    QDir().mkpath(folder + QStringLiteral("/exif"));
    for (int i = 0; i < kPhotos; ++i) {
      const QString name = QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      in.plain << folder + QStringLiteral("/plain/") + name;
      in.exif << folder + QStringLiteral("/exif/") + name;
    }
    std::vector<int> indices(kPhotos);
    std::iota(indices.begin(), indices.end(), 0);
    // Made once, on every core.
    const std::vector<bool> ok = QtConcurrent::blockingMapped(indices, [&](int i) {
      return bench::ensureSyntheticJpeg(in.plain[i], kPhotoSize, 700 + quint32(i), 90) &&
             writeWithExif(in.plain[i], in.exif[i], i);
    });
    if (std::find(ok.begin(), ok.end(), false) != ok.end()) in.error = QStringLiteral("cannot write the photos");
    return in;
  }();
  return made;
}

struct NoProgress : platform::Progress {};

void reportRate(benchmark::State& state, double seconds) {
  state.counters["photos_per_s"] = seconds > 0 ? kPhotos * double(state.iterations()) / seconds : 0;
}

void load(benchmark::State& state, bool exifThumbs, bool copy) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  const QStringList& files = exifThumbs ? in.exif : in.plain;
  const QString albums = bench::cacheFolder(QStringLiteral("photo_import_albums"));
  bench::PeakMemory peak;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QDir(albums).removeRecursively();
    editor::AlbumSession session;
    session.albumFolder = albums + QStringLiteral("/album");
    QDir().mkpath(session.imageFolder());
    jobs::PhotoSelection selection;
    NoProgress progress;
    peak.start();
    QElapsedTimer timer;
    timer.start();
    state.ResumeTiming();
    const jobs::PhotoLoadResult loaded = jobs::LoadSelectedPhotos(selection, files, true, progress);
    if (loaded.added != kPhotos) return state.SkipWithError("not every photo was listed");
    if (copy) {
      const jobs::PhotoCopyResult copied = jobs::CopySelectedPhotos(selection, session, progress);
      if (copied.stored != kPhotos) return state.SkipWithError("not every photo was copied");
    }
    seconds += timer.nsecsElapsed() / 1e9;
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
  reportRate(state, seconds);
}

void Load(benchmark::State& state) { load(state, false, false); }
void LoadExifThumb(benchmark::State& state) { load(state, true, false); }
void LoadAndCopy(benchmark::State& state) { load(state, false, true); }

void PeerQtScaled(benchmark::State& state) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  bench::PeakMemory peak;
  double seconds = 0;
  for (auto _ : state) {
    peak.start();
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : in.plain) {
      QImageReader reader(path);
      reader.setAllocationLimit(512);
      const QImage thumb = reader.read().scaled(kThumb, kThumb, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
      if (thumb.isNull()) return state.SkipWithError("Qt could not read a photo");
      benchmark::DoNotOptimize(thumb.constBits());
    }
    seconds += timer.nsecsElapsed() / 1e9;
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
  reportRate(state, seconds);
}

void PeerVipsThumbnail(benchmark::State& state, const QString& program) {
  const Inputs& in = inputs();
  if (!in.error.isEmpty()) return state.SkipWithError(qPrintable(in.error));
  const QString out = bench::cacheFolder(QStringLiteral("photo_import_vips"));
  const int processes = std::max(1, QThread::idealThreadCount());
  double seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < processes; ++p) {
      QStringList args{QStringLiteral("--size"), QString::number(kThumb), QStringLiteral("-o"),
                       out + QStringLiteral("/%s_tn.jpg")};
      for (int i = p; i < kPhotos; i += processes) args << in.plain[i];
      auto process = std::make_unique<QProcess>();
      process->start(program, args);
      running.push_back(std::move(process));
    }
    for (auto& process : running) {
      if (!process->waitForFinished(-1) || process->exitCode() != 0) {
        return state.SkipWithError("vipsthumbnail failed");
      }
    }
    seconds += timer.nsecsElapsed() / 1e9;
  }
  reportRate(state, seconds);
}

// The reference is registered first: scripts/bench takes the group's first peer.
const bool registered = [] {
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  if (!vips.isEmpty()) {
    benchmark::RegisterBenchmark("PhotoImport/peer_vipsthumbnail",
                                 [vips](benchmark::State& state) { PeerVipsThumbnail(state, vips); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  for (auto [name, fn] : {std::pair{"PhotoImport/load", &Load},
                          std::pair{"PhotoImport/load_exif_thumb", &LoadExifThumb},
                          std::pair{"PhotoImport/load_and_copy", &LoadAndCopy},
                          std::pair{"PhotoImport/peer_qt_scaled", &PeerQtScaled}}) {
    benchmark::RegisterBenchmark(name, fn)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  }
  return true;
}();

}  // namespace

VTL_BENCHMARK_MAIN()
