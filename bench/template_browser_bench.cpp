// The template browser's listing: what its worker does when an album opens or
// the photo-count filter changes. The folder holds 72 templates, 24 of each
// size class, with 1 to 12 frames, each with a 240 x 176 JPEG preview (the
// size the bundled templates carry) and a 96 KiB layers section (generated
// once).
//
//   TemplateBrowser/list         the templates of one size class, every
//                                frame count: headers and previews read,
//                                each preview decoded and fitted into the
//                                120-pixel icon box (DecodeTemplatePreview)
//   TemplateBrowser/list_200     the same at 200 % (a 240-pixel box)
//   TemplateBrowser/floor        the reading alone: the headers and the
//                                previews of the folder, nothing decoded
//   TemplateBrowser/peer_qimage  the listing with each preview decoded at
//                                full size by QImage and then scaled
//
// Counter: templates (templates listed per iteration).
#include "bench_support.h"

#include "template/template_listing.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace vtl;

namespace {

constexpr int kPerKind = 24;
constexpr QSize kPreview(240, 176);
constexpr int kLayerBytes = 96 * 1024;

QString templateFolder() {
  static const QString folder = [] {
    const QString dir = QDir(bench::cacheFolder(QStringLiteral("template_browser"))).filePath(QStringLiteral("template"));
    QDir().mkpath(dir);
    quint32 seed = 7;
    for (int kind = 0; kind < 3; ++kind) {
      for (int i = 0; i < kPerKind; ++i) {
        const QString path = QDir(dir).filePath(QStringLiteral("k%1-%2.tpt").arg(kind).arg(i, 2, 10, QLatin1Char('0')));
        ++seed;
        if (QFileInfo(path).size() > kLayerBytes) continue;
        templates::TemplateHeader header;
        header.name = QStringLiteral("k%1-%2").arg(kind).arg(i).toLatin1();
        header.version = templates::kListedTemplateVersion;
        header.kind = kind;
        header.frameCount = i % 12 + 1;
        QByteArray layers(kLayerBytes, '\0');
        for (int b = 0; b < layers.size(); ++b) layers[b] = static_cast<char>((b * 131 + seed) & 0xff);
        templates::WriteTemplateFile(path, header, bench::encodeJpeg(bench::syntheticPhoto(kPreview, seed)), layers);
      }
    }
    return dir;
  }();
  return folder;
}

std::vector<templates::TemplateListEntry> listKind(int kind) {
  std::vector<templates::TemplateListEntry> entries = templates::ListTemplates(templateFolder(), kind, -1);
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [kind](const auto& e) { return e.header.kind != kind; }),
                entries.end());
  return entries;
}

void ListAndDecode(benchmark::State& state, int side) {
  templateFolder();  // made before the clock runs
  int listed = 0;
  for (auto _ : state) {
    const auto entries = listKind(0);
    listed = static_cast<int>(entries.size());
    for (const auto& entry : entries) {
      const QImage icon = templates::DecodeTemplatePreview(entry.preview, side);
      benchmark::DoNotOptimize(icon.constBits());
    }
  }
  if (listed != kPerKind) state.SkipWithError("the folder does not hold the templates");
  state.counters["templates"] = listed;
}

void List(benchmark::State& state) { ListAndDecode(state, 120); }
void List200(benchmark::State& state) { ListAndDecode(state, 240); }

void Floor(benchmark::State& state) {
  templateFolder();
  int listed = 0;
  for (auto _ : state) {
    const auto entries = listKind(0);
    listed = static_cast<int>(entries.size());
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["templates"] = listed;
}

void PeerQImage(benchmark::State& state) {
  templateFolder();
  int listed = 0;
  for (auto _ : state) {
    const auto entries = listKind(0);
    listed = static_cast<int>(entries.size());
    for (const auto& entry : entries) {
      const QImage icon = QImage::fromData(entry.preview).scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      benchmark::DoNotOptimize(icon.constBits());
    }
  }
  state.counters["templates"] = listed;
}

}  // namespace

BENCHMARK(List)->Name("TemplateBrowser/list")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(List200)->Name("TemplateBrowser/list_200")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Name("TemplateBrowser/floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PeerQImage)->Name("TemplateBrowser/peer_qimage")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_BENCHMARK_MAIN()
