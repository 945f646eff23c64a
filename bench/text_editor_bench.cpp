// The text editor frmTextEdit on a spread of six photos, offscreen, with a
// title (style 4, outline 2, shadow 4) of eight characters.
//
//   TextEditorKey/keystroke    one character typed and taken back (two key
//                              events) in the editor: what the user-interface
//                              thread does per key (the settings collected,
//                              the rich text written, the preview handed to
//                              the facade's worker)
//   TextEditorKey/floor        the same two keys in a bare QTextEdit
//   TextEditorPreview/to_page  one character typed until the item on the page
//                              shows it (rendered on the facade's worker,
//                              placed in the content layer)
//   TextEditorPreview/floor    the item rendered once with the same settings,
//                              on the calling thread (RenderTextItem)
#include "bench_support_album.h"
#include "bench_widgets.h"

#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "editor/tool_panel.h"
#include "wordart/text_item.h"
#include "wordart/ui/text_edit_window.h"
#include "wordart/ui/text_item_link.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>

#include <memory>

using namespace vtl;

namespace {

void typeText(QWidget* box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(box, &event);
}

void backspace(QWidget* box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(box, &release);
}

struct Scene {
  editor::AlbumSession session;
  std::unique_ptr<editor::EditorFacade> facade;
  std::unique_ptr<wordart::ui::TextItemLink> link;
  std::unique_ptr<wordart::ui::TextEditWindow> window;
  int frame = 0;
  QString error;

  // The previews asked for are on the page.
  bool settled() {
    return bench::spinUntil([&] { return !facade->isBusy() && !link->isWaiting(); });
  }
  const QImage& itemPicture() const { return session.canvas.layer(editor::ContentLayer(frame)).picture; }
};

std::unique_ptr<Scene> g_scene;

Scene& scene() {
  if (g_scene) return *g_scene;
  g_scene = std::make_unique<Scene>();
  Scene& sc = *g_scene;
  editor::AlbumSession& s = sc.session;
  if (QString error = bench::SetUpBenchAlbum(s, QStringLiteral("text_editor")); !error.isEmpty()) {
    sc.error = error;
    return sc;
  }
  quint32 seed = 501;
  if (QString error = bench::AddSixPhotoSpread(s, QSize(1600, 1200), seed); !error.isEmpty()) {
    sc.error = error;
    return sc;
  }
  s.selectedSide = 1;
  sc.frame = editor::AddTextItem(s);
  sc.facade = std::make_unique<editor::EditorFacade>(s);
  sc.facade->setWorkMode(editor::EditorFacade::WorkMode::InBackground);
  sc.link = std::make_unique<wordart::ui::TextItemLink>(*sc.facade, sc.frame, 1.0);
  sc.window = std::make_unique<wordart::ui::TextEditWindow>(*sc.link);
  sc.window->show();
  wordart::ui::TextEditWindow& w = *sc.window;
  w.panelTabs()->setCurrentIndex(1);
  w.widthSlider()->setValue(2);
  w.shadowSlider()->setValue(4);
  w.sizeSlider()->setValue(24);
  wordart::TextItemSettings settings = w.values();
  settings.style = 4;
  w.showValues(settings);
  typeText(w.textBox(), QStringLiteral("海边的夏天2026"));
  if (!sc.settled() || sc.itemPicture().isNull()) sc.error = QStringLiteral("the title never reached the page");
  return sc;
}

void TextEditorKey(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) return state.SkipWithError(sc.error.toStdString().c_str());
  QTextEdit* box = sc.window->textBox();
  for (auto _ : state) {
    typeText(box, QStringLiteral("夏"));
    backspace(box);
  }
  sc.settled();
}

void TextEditorKeyFloor(benchmark::State& state) {
  QTextEdit box;
  box.setPlainText(QStringLiteral("海边的夏天2026"));
  box.moveCursor(QTextCursor::End);
  box.show();
  for (auto _ : state) {
    typeText(&box, QStringLiteral("夏"));
    backspace(&box);
  }
}

void TextEditorPreview(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) return state.SkipWithError(sc.error.toStdString().c_str());
  QTextEdit* box = sc.window->textBox();
  bool added = false;
  for (auto _ : state) {
    const qint64 shown = sc.itemPicture().cacheKey();
    if (added) backspace(box);
    else typeText(box, QStringLiteral("夏"));
    added = !added;
    if (!sc.settled() || sc.itemPicture().cacheKey() == shown) {
      return state.SkipWithError("the page did not follow the key");
    }
  }
}

void TextEditorPreviewFloor(benchmark::State& state) {
  Scene& sc = scene();
  if (!sc.error.isEmpty()) return state.SkipWithError(sc.error.toStdString().c_str());
  const wordart::TextItemSettings settings = sc.window->values();
  for (auto _ : state) {
    const wordart::RenderedTextItem item = wordart::RenderTextItem(settings, 1.0);
    if (!item.ok()) return state.SkipWithError("the title did not render");
    benchmark::DoNotOptimize(item.picture.constBits());
  }
}

}  // namespace

BENCHMARK(TextEditorKey)->Name("TextEditorKey/keystroke")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TextEditorKeyFloor)->Name("TextEditorKey/floor")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TextEditorPreview)->Name("TextEditorPreview/to_page")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TextEditorPreviewFloor)->Name("TextEditorPreview/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

// The window and the facade go before the application, so this program
// has its own main.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_scene.reset();
  return 0;
}
