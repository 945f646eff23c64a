// Text items: a keystroke in the text editor to the page layer updated, that
// is previewTextItem through an InBackground editor facade until the item's
// frameChanged is back on the calling thread, for
//   TextItemWordArt: a 40-character word-art title at 36 with a 2-pixel
//                    outline and a 4-pixel shadow (style 0);
//   TextItemPlain:   200 characters of plain text at 12 points,
// each on a spread of the editor benchmarks' album, at view scale 1. Every
// keystroke changes the text (one character more or less), so nothing is
// rendered from a cache.
//
//   <group>/preview  the keystroke to the layer replaced
//   TextItemWordArt/render  RenderTextItem alone, on the calling thread
//   <group>/floor    the unavoidable part: for word art, laying the same
//                    text out and painting it once (cWordArt alone: no mask,
//                    no shadow, no facade); for plain text, laying the same
//                    rich text out and drawing it once (QTextDocument alone,
//                    no mask)
#include "bench_support.h"
#include "bench_support_album.h"

#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/tool_panel.h"
#include "platform/rounding.h"
#include "wordart/gdi_brush.h"
#include "wordart/rtf_image.h"
#include "wordart/rtf_reader.h"
#include "wordart/text_item.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>

#include <memory>

using namespace vtl;

namespace {

constexpr QSize kPhotoSize(1600, 1200);
const QString kTitle = QStringLiteral("Summer at the coast with all of us 2026");  // 40 characters
const QString kParagraph = QStringLiteral(
    "We drove to the sea early in the morning, the children asleep in the back, and arrived "
    "as the fog lifted. The whole day was spent on the sand, with kites, shells and a picnic "
    "that the gulls shared.");  // 200 characters

wordart::TextItemSettings titleSettings(const QString& text) {
  wordart::TextItemSettings s;
  s.wordArt = true;
  s.fontFamily = QStringLiteral("Liberation Serif");
  s.fontSize = 36;
  s.textColour = wordart::WindowsColour(180, 20, 30);
  s.outlineColour = wordart::WindowsColour(250, 220, 0);
  s.outlineWidth = 2;
  s.shadowWidth = 4;
  s.shadowColour = wordart::WindowsColour(40, 40, 40);
  s.rtf = wordart::PlainTextRtf(text, s);
  return s;
}

wordart::TextItemSettings plainSettings(const QString& text) {
  wordart::TextItemSettings s;
  s.fontFamily = QStringLiteral("Liberation Sans");
  s.fontSize = 12;
  s.alignment = wordart::kTextAlignLeft;
  s.rtf = wordart::PlainTextRtf(text, s);
  return s;
}

struct Scene {
  editor::AlbumSession session;
  std::unique_ptr<editor::EditorFacade> facade;
  int frame = 0;
  QString error;
};

std::unique_ptr<Scene> g_scene;

Scene& scene() {
  if (g_scene) return *g_scene;
  g_scene = std::make_unique<Scene>();
  Scene& sc = *g_scene;
  sc.error = bench::SetUpBenchAlbum(sc.session, QStringLiteral("text_item"));
  quint32 seed = 71;
  if (sc.error.isEmpty()) sc.error = bench::AddSixPhotoSpread(sc.session, kPhotoSize, seed);
  if (!sc.error.isEmpty()) return sc;
  sc.frame = editor::AddTextItem(sc.session);
  if (sc.frame <= 0) sc.error = QStringLiteral("no text item could be added");
  sc.facade = std::make_unique<editor::EditorFacade>(sc.session);
  sc.facade->setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  return sc;
}

// Keystrokes: the text and the text without its last character, in turn.
void runPreviews(benchmark::State& state, const QString& text,
                 wordart::TextItemSettings (*settingsOf)(const QString&)) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) return state.SkipWithError(sc.error.toStdString().c_str());
  const wordart::TextItemSettings settings[2] = {settingsOf(text), settingsOf(text.chopped(1))};
  // The event loop sleeps until the facade's answer is back, as a window's does.
  QEventLoop loop;
  bool changed = false;
  const auto onChange = QObject::connect(sc.facade.get(), &editor::EditorFacade::frameChanged,
                                         [&](int frame) { changed = changed || frame == sc.frame; });
  const auto onFinish = QObject::connect(sc.facade.get(), &editor::EditorFacade::operationFinished,
                                         &loop, &QEventLoop::quit);
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  int turn = 0;
  for (auto _ : state) {
    changed = false;
    if (!sc.facade->previewTextItem(sc.frame, settings[turn], 1.0)) {
      state.SkipWithError("the preview did not start");
      break;
    }
    timeout.start(30000);
    loop.exec();
    if (!changed || sc.facade->isBusy()) {
      state.SkipWithError("the layer was never replaced");
      break;
    }
    turn = 1 - turn;
  }
  QObject::disconnect(onChange);
  QObject::disconnect(onFinish);
  const canvas::Layer& layer = sc.session.canvas.layer(editor::ContentLayer(sc.frame));
  state.counters["layer_px"] = double(layer.picture.width()) * layer.picture.height();
}

void TextItemWordArtPreview(benchmark::State& state) { runPreviews(state, kTitle, titleSettings); }

void TextItemPlainPreview(benchmark::State& state) { runPreviews(state, kParagraph, plainSettings); }

// RenderTextItem alone, on this thread: what the preview adds to it is the
// facade's hand-over to its worker and back.
void TextItemWordArtRender(benchmark::State& state) {
  const wordart::TextItemSettings settings[2] = {titleSettings(kTitle), titleSettings(kTitle.chopped(1))};
  int turn = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wordart::RenderTextItem(settings[turn], 1.0));
    turn = 1 - turn;
  }
}

void TextItemWordArtFloor(benchmark::State& state) {
  const wordart::TextItemSettings s = titleSettings(kTitle);
  int turn = 0;
  for (auto _ : state) {
    wordart::cWordArt art;
    art.SetFont(wordart::WAFont{s.fontFamily, float(s.fontSize), false, false});
    art.SetCaption(turn ? kTitle.chopped(1) : kTitle);
    art.SetLineSpacing(platform::roundHalfEven(s.fontSize / 2.0));
    art.SetCharacterSpacing(1);
    art.SetAlignment(wordart::WordArtAlignment(s.alignment));
    art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(s.textColour, 100);
    art.Brush(QStringLiteral("Emboss"))->SetOutlineAttributes(s.outlineColour, 100, s.outlineWidth);
    const auto box = wordart::BuildStyleBox(art, s.style);
    if (!box) return state.SkipWithError("the word art cannot be laid out");
    QImage picture(*box, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    benchmark::DoNotOptimize(art.Render(&painter));
    turn = 1 - turn;
  }
}

void TextItemPlainFloor(benchmark::State& state) {
  const QByteArray rtf[2] = {plainSettings(kParagraph).rtf, plainSettings(kParagraph.chopped(1)).rtf};
  int turn = 0;
  for (auto _ : state) {
    QTextDocument document;
    document.setDocumentMargin(0);
    wordart::ReadRtf(rtf[turn], document);
    QImage picture(wordart::kRtfImageDefaultWidth, 1, QImage::Format_RGB32);
    document.documentLayout()->setPaintDevice(&picture);
    document.setTextWidth(wordart::kRtfImageDefaultWidth);
    picture = QImage(wordart::kRtfImageDefaultWidth, int(document.size().height()) + 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    document.drawContents(&painter);
    turn = 1 - turn;
  }
}

}  // namespace

BENCHMARK(TextItemWordArtPreview)->Name("TextItemWordArt/preview")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextItemWordArtRender)->Name("TextItemWordArt/render")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextItemWordArtFloor)->Name("TextItemWordArt/floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextItemPlainPreview)->Name("TextItemPlain/preview")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextItemPlainFloor)->Name("TextItemPlain/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_BENCHMARK_MAIN();
