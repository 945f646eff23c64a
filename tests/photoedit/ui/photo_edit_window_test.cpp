// The photo editing window on real widgets: the views, the samples and each
// tool's controls, sliders moved by keys, the progress window and Esc, undo
// and restore, OK that applies the pending tool and puts the photo into its
// frame through the facade, and 取消 that keeps the frame as it was.
#include "photoedit/ui/photo_edit_window.h"

#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "editor/photo_pool.h"
#include "editor/tool_panel.h"
#include "photoedit/effects/effect_engine.h"
#include "photoedit/photo_edit_texts.h"
#include "photoedit/step_effect.h"
#include "photoedit/ui/colour_picker.h"
#include "photoedit/ui/image_process_window.h"
#include "photoedit/ui/picture_view.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vtl::photoedit::ui {
namespace {

// Each test gets an album whose frame holds a 640 × 480 photo, saved to disk and then opened
// through the facade the window works with.
class PhotoEditWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages go to a scripted prompter so tests can read them; TearDown removes it again.
    platform::setPrompter(&prompter);
    ASSERT_TRUE(album.ok());
    editor::AlbumSession& s = album.session;
    editor::PoolPhoto photo;
    photo.path = album.writeGradientPhoto(QStringLiteral("sea.jpg"), QSize(640, 480));
    ASSERT_TRUE(editor::AddPhotoToPool(s, photo));
    // The frame is 200 × 150 at (20, 20) and names sea.jpg as its photo.
    frame = test::AddTestFrame(s.canvas, QRect(20, 20, 200, 150), 0, QStringLiteral("sea.jpg"));
    ASSERT_TRUE(editor::RenderFramePhoto(s, frame, photo.path));
    ASSERT_TRUE(editor::SaveCurrentSpread(s));
    // The spread and the album file are saved before openAlbum, so the facade reads the frame from
    // disk.
    ASSERT_TRUE(editor::SaveAlbumFile(s, s.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
    facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
    // The frame's photo reference before editing; later tests compare against it to see whether OK
    // or close changed the frame.
    reference = record().photoReference();
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  editor::FrameRecord record() const { return editor::ReadFrame(album.session.canvas, frame); }
  QStringList imageFiles() const {
    return QDir(album.session.imageFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // Open means shown, exposed, the session open and no work running, all within 10 s.
  bool waitOpen(PhotoEditWindow& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window) &&
           QTest::qWaitFor([&] { return window.session().isOpen() && !window.session().isBusy(); },
                           10000);
  }
  bool waitIdle(PhotoEditWindow& window) {
    return QTest::qWaitFor([&] { return !window.session().isBusy(); }, 10000);
  }
  // Fails with the button's object name if the button is hidden or disabled.
  static void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // An album of four spreads.
  test::AlbumFixture album{{.spreads = 4}};
  platform::ScriptedPrompter prompter;
  editor::EditorFacade facade{album.session};
  int frame = 0;
  QString reference;
};

TEST_F(PhotoEditWindowTest, ShowsThePhotoTheSamplesAndEachToolsControls) {
  // QPointer, because the window deletes itself when closed.
  QPointer<PhotoEditWindow> window = OpenPhotoEditor(nullptr, facade, frame);
  ASSERT_TRUE(window);
  // The spy is made before waiting for the window to open, so samples that arrive early are
  // counted too.
  QSignalSpy samples(&window->session(), &PhotoEditSession::sampleReady);
  ASSERT_TRUE(waitOpen(*window));
  EXPECT_TRUE(window->isModal());
  EXPECT_EQ(window->originalView()->caption(), QStringLiteral("原图"));
  EXPECT_EQ(window->resultView()->caption(), QStringLiteral("结果"));
  EXPECT_FALSE(window->originalView()->picture().isNull());
  EXPECT_EQ(window->originalView()->picture(), window->session().displayPicture());
  // Every sample comes (in place of the blank it starts with), with the
  // tool's name under it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return samples.size() >= kEffectToolCount; }, 20000));
  // A short wait after the signals before the icons are read.
  QTest::qWait(50);
  for (int t = 0; t < kEffectToolCount; ++t) {
    QToolButton* button = window->sampleButton(t);
    const QImage shown = button->icon().pixmap(button->iconSize()).toImage();
    // 232 grey is the blank a sample button starts with.
    EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(232, 232, 232)) << t;
  }
  // Captions are listed in tool-number order.
  const QStringList captions = {"黑白效果", "旧照片", "胶片颗粒", "影楼风格", "反转片",   "油画",
                                "色彩叠加", "素描",   "印象画",   "美容",     "基本调整", "柔光镜"};
  for (int t = 0; t < kEffectToolCount; ++t) {
    EXPECT_EQ(window->sampleButton(t)->text(), captions[t]);
  }
  EXPECT_FALSE(window->applyButton()->isVisible());
  EXPECT_FALSE(window->cancelToolButton()->isVisible());
  EXPECT_FALSE(window->undoButton()->isEnabled());
  EXPECT_EQ(window->toneList()->currentIndex(), 0);
  EXPECT_EQ(window->toneList()->currentText(), QStringLiteral("复古"));

  // Choosing each tool must show exactly the sliders, tone list, colour button and adjustment
  // boxes that EffectToolControls lists for it.
  for (int t = 0; t < kEffectToolCount; ++t) {
    click(window->sampleButton(t));
    const EffectControls controls = EffectToolControls(EffectTool(t));
    EXPECT_EQ(window->toolCaption()->text(), captions[t]);
    EXPECT_TRUE(window->sampleButton(t)->isChecked());
    for (int i = 0; i < kEffectSliderCount; ++i) {
      const bool wanted = std::count(controls.sliders.begin(), controls.sliders.end(), i) > 0;
      EXPECT_EQ(window->slider(i)->isVisible(), wanted) << "tool " << t << " slider " << i;
      EXPECT_EQ(window->valueLabel(i)->text(),
                EffectSliderValueText(i, window->slider(i)->value()));
    }
    EXPECT_EQ(window->toneList()->isVisible(), controls.tone);
    EXPECT_EQ(window->colourButton()->isVisible(), controls.colour);
    for (QWidget* box :
         {static_cast<QWidget*>(window->mirrorBox()), static_cast<QWidget*>(window->flipBox()),
          static_cast<QWidget*>(window->autoColourBox()),
          static_cast<QWidget*>(window->skinSlider())}) {
      EXPECT_EQ(box->isVisible(), controls.adjustments) << "tool " << t;
    }
    EXPECT_TRUE(window->applyButton()->isVisible());
    EXPECT_TRUE(window->cancelToolButton()->isVisible());
  }
  EXPECT_EQ(window->mirrorBox()->text(), QStringLiteral("照片左右翻转"));
  EXPECT_EQ(window->flipBox()->text(), QStringLiteral("照片上下翻转"));
  EXPECT_EQ(window->autoColourBox()->text(), QStringLiteral("自动优化色彩"));

  // The overlay colour comes from the colour picker.
  click(window->sampleButton(int(EffectTool::ColourOverlay)));
  {
    // The scripted picks live only for this block, and the colour button's pick must use up the
    // one answer.
    ScriptedColourPicks picks;
    picks.answer(qRgb(10, 200, 30));
    click(window->colourButton());
    EXPECT_TRUE(picks.allAnswered());
  }
  EXPECT_EQ(window->session().settings().colour, qRgb(10, 200, 30));

  // 取消 of the tool: its panel goes, nothing is chosen.
  click(window->cancelToolButton());
  EXPECT_FALSE(window->applyButton()->isVisible());
  EXPECT_TRUE(window->toolCaption()->text().isEmpty());
  for (int t = 0; t < kEffectToolCount; ++t) EXPECT_FALSE(window->sampleButton(t)->isChecked());
  window->close();
  // Closing deletes the window, which waits for its previews.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 10000));
}

TEST_F(PhotoEditWindowTest, KeysChooseAToolAndMoveItsSliderAndThePreviewFollows) {
  PhotoEditWindow window(facade, frame, album.photoPath(QStringLiteral("sea.jpg")));
  ASSERT_TRUE(waitOpen(window));
  QSignalSpy previews(&window.session(), &PhotoEditSession::previewReady);
  window.sampleButton(int(EffectTool::BasicAdjustment))->setFocus();
  // Space on the focused sample button chooses the tool, as a click does.
  QTest::keyClick(window.sampleButton(int(EffectTool::BasicAdjustment)), Qt::Key_Space);
  ASSERT_EQ(window.session().currentTool(), EffectTool::BasicAdjustment);
  ASSERT_TRUE(previews.wait(10000));

  QSlider* brightness = window.slider(kSliderBrightness);
  ASSERT_TRUE(brightness->isVisible());
  brightness->setFocus();
  const int before = brightness->value();
  // PageUp must raise the value, update the label (a percentage) and the session setting.
  QTest::keyClick(brightness, Qt::Key_PageUp);
  EXPECT_GT(brightness->value(), before);
  EXPECT_EQ(window.valueLabel(kSliderBrightness)->text(),
            EffectSliderValueText(kSliderBrightness, brightness->value()));
  EXPECT_TRUE(window.valueLabel(kSliderBrightness)->text().endsWith(QLatin1Char('%')));
  EXPECT_EQ(window.session().settings().slider[kSliderBrightness], brightness->value());
  // Two previews: one on choosing the tool and one after the slider moved.
  ASSERT_TRUE(QTest::qWaitFor([&] { return previews.size() >= 2; }, 10000));
  // A brighter result than the photo.
  const QImage result = window.resultView()->picture();
  const QImage original = window.originalView()->picture();
  ASSERT_EQ(result.size(), original.size());
  EXPECT_GT(qGray(result.pixel(result.width() / 2, result.height() / 2)),
            qGray(original.pixel(original.width() / 2, original.height() / 2)));

  // The mirror box runs the basic adjustment at once.
  QSignalSpy more(&window.session(), &PhotoEditSession::previewReady);
  window.mirrorBox()->setFocus();
  QTest::keyClick(window.mirrorBox(), Qt::Key_Space);
  EXPECT_TRUE(window.session().settings().mirror);
  EXPECT_TRUE(more.wait(10000));
}

TEST_F(PhotoEditWindowTest, ApplyShowsTheProgressWindowAndEscThereStopsIt) {
  // StepEffect stands in for the effect tools, so a run can be held and its calls counted.
  test::StepEffect effect;
  PhotoEditWindow window(facade, frame, album.photoPath(QStringLiteral("sea.jpg")), nullptr,
                         effect.runner());
  ASSERT_TRUE(waitOpen(window));
  const QImage original = window.session().workingPicture();
  click(window.sampleButton(int(EffectTool::OldPhoto)));
  // Only runs on full-width pictures are held, so smaller preview runs pass through. runsOfWidth
  // later shows the apply run was the only one at that width.
  effect.holdAt(original.width(), 50);
  click(window.applyButton());
  ImageProcessWindow* process = window.processWindow();
  ASSERT_NE(process, nullptr);
  QPointer<ImageProcessWindow> watched = process;
  EXPECT_TRUE(process->isVisible());
  EXPECT_TRUE(process->isModal());
  // A second click while it runs starts nothing.
  QTest::mouseClick(window.applyButton(), Qt::LeftButton);
  EXPECT_EQ(window.processWindow(), process);

  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.isHeld(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The run waits inside report(50) before progress is told 50, so while it is held the last
        // value shown is 40%.
        return process->text()->text() ==
               QStringLiteral("40% 正在处理照片,请稍候... （按ESC键可以中止）");
      },
      10000))
      << process->text()->text().toStdString();
  EXPECT_EQ(process->bar()->value(), 40);

  // Esc in the editor does nothing; in the progress window it stops the work.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(process->isVisible());
  // Esc in the progress window asks for a stop; release lets the held run go on, see the stop at
  // its next report and record itself as stopped.
  QTest::keyClick(process, Qt::Key_Escape);
  effect.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 10000));
  ASSERT_TRUE(waitIdle(window));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(effect.runsOfWidth(original.width()), 1);
  for (const test::StepEffect::Call& call : effect.calls()) {
    if (call.width == original.width()) {
      EXPECT_TRUE(call.stopped);
    }
  }
  // The half-done picture is a step that 撤销上一步 removes.
  EXPECT_NE(window.session().workingPicture(), original);
  EXPECT_TRUE(window.applyButton()->isVisible());
  click(window.undoButton());
  ASSERT_TRUE(waitIdle(window));
  EXPECT_EQ(window.session().workingPicture(), original);
  // With that one step undone, nothing is left to undo.
  EXPECT_FALSE(window.undoButton()->isEnabled());
  // Esc with nothing running still does nothing here.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(PhotoEditWindowTest, UndoAndRestoreTakeTheStepsBack) {
  test::StepEffect effect;
  PhotoEditWindow window(facade, frame, album.photoPath(QStringLiteral("sea.jpg")), nullptr,
                         effect.runner());
  ASSERT_TRUE(waitOpen(window));
  const QImage original = window.originalView()->picture();
  for (EffectTool tool : {EffectTool::FilmGrain, EffectTool::Sketch}) {
    click(window.sampleButton(int(tool)));
    click(window.applyButton());
    // Each apply must close its progress window and go idle before the next tool is chosen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.processWindow(); }, 10000));
    ASSERT_TRUE(waitIdle(window));
  }
  const QRgb sketch = test::StepEffect::colourOf(EffectTool::Sketch, DefaultEffectSettings());
  // Pixel (5, 5) lies in the first band, so it shows the colour of the last tool applied, Sketch.
  EXPECT_EQ(window.originalView()->picture().pixel(5, 5), sketch);
  // Applying closes the tool's panel.
  EXPECT_FALSE(window.applyButton()->isVisible());

  click(window.undoButton());
  ASSERT_TRUE(waitIdle(window));
  // One undo goes back to the film grain colour and leaves a step still to undo.
  EXPECT_EQ(window.originalView()->picture().pixel(5, 5),
            test::StepEffect::colourOf(EffectTool::FilmGrain, DefaultEffectSettings()));
  EXPECT_TRUE(window.undoButton()->isEnabled());

  // Restore goes back to the photo as it was opened: no steps and not modified.
  click(window.restoreButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.originalView()->picture() == original; }, 10000));
  ASSERT_TRUE(waitIdle(window));
  EXPECT_FALSE(window.undoButton()->isEnabled());
  EXPECT_FALSE(window.session().isModified());
}

TEST_F(PhotoEditWindowTest, OkAppliesThePendingToolAndPutsTheNewPhotoIntoTheFrame) {
  const QStringList filesBefore = imageFiles();
  QPointer<PhotoEditWindow> window = OpenPhotoEditor(nullptr, facade, frame);
  ASSERT_TRUE(window);
  ASSERT_TRUE(waitOpen(*window));
  QSignalSpy saved(window.data(), &PhotoEditWindow::saved);
  click(window->sampleButton(int(EffectTool::BlackWhite)));
  click(window->okButton());
  // OK applies the chosen black and white tool, saves, and the window deletes itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 20000));
  EXPECT_EQ(saved.size(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !facade.isBusy(); }, 10000));

  const editor::FrameRecord now = record();
  EXPECT_NE(now.photoReference(), reference);
  const QString newName = editor::PhotoOfFrame(now.photoReference(), QStringLiteral("FILE"));
  // The edited photo is saved as a new file, sea.1.jpg, beside the old one; the image folder gains
  // exactly that file.
  EXPECT_EQ(newName, QStringLiteral("sea.1.jpg"));
  QStringList expected = QStringList(filesBefore) << newName;
  QStringList files = imageFiles();
  expected.sort();
  files.sort();
  EXPECT_EQ(files, expected);
  // The frame records the width of the new photo, 640.
  EXPECT_EQ(now.number(editor::kFramePhotoWidth), 640);
  // The new photo is black and white.
  const QImage placed = album.session.canvas.layer(editor::ContentLayer(frame)).picture;
  const QColor pixel = placed.pixelColor(placed.width() / 2, placed.height() / 2);
  // Near grey within 3 levels.
  EXPECT_NEAR(pixel.red(), pixel.green(), 3);
  EXPECT_NEAR(pixel.green(), pixel.blue(), 3);
  // The change is one undo step in the facade, and undoing it restores the old photo reference
  // with no message shown.
  EXPECT_EQ(facade.undoStack()->count(), 1);
  EXPECT_TRUE(facade.isModified());

  // Undo puts the old photo back.
  facade.undoStack()->undo();
  EXPECT_EQ(record().photoReference(), reference);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PhotoEditWindowTest, CloseKeepsTheFrameAsItWasAndOkWithoutChangesSavesNothing) {
  const QStringList filesBefore = imageFiles();
  test::StepEffect effect;
  {
    PhotoEditWindow window(facade, frame, album.photoPath(QStringLiteral("sea.jpg")), nullptr,
                           effect.runner());
    ASSERT_TRUE(waitOpen(window));
    click(window.sampleButton(int(EffectTool::Impressionist)));
    click(window.applyButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.processWindow(); }, 10000));
    ASSERT_TRUE(waitIdle(window));
    EXPECT_TRUE(window.session().isModified());
    // Closing after an applied step rejects the window; OK with nothing changed accepts it.
    // Neither writes a file or an undo step.
    click(window.closeButton());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
  }
  {
    PhotoEditWindow window(facade, frame, album.photoPath(QStringLiteral("sea.jpg")), nullptr,
                           effect.runner());
    ASSERT_TRUE(waitOpen(window));
    click(window.okButton());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
  }
  // A short wait for any queued work before the frame is checked.
  QTest::qWait(50);
  EXPECT_EQ(record().photoReference(), reference);
  EXPECT_EQ(imageFiles(), filesBefore);
  EXPECT_EQ(facade.undoStack()->count(), 0);
  EXPECT_TRUE(prompter.shown().empty());

  // A photo file that does not decode: told, and the window closes.
  const QString bad = album.photoPath(QStringLiteral("bad.jpg"));
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes that are not an image.
    file.write("not a picture");
  }
  {
    PhotoEditWindow window(facade, frame, bad, nullptr, effect.runner());
    window.show();
    // The window hides itself after telling the user why.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("照片无法打开：") + bad);
  }

  // A frame without a photo file opens no editor.
  const int empty = test::AddTestFrame(album.session.canvas, QRect(300, 20, 100, 100), 0);
  EXPECT_EQ(OpenPhotoEditor(nullptr, facade, empty), nullptr);
  EXPECT_EQ(OpenPhotoEditor(nullptr, facade, 99), nullptr);
}

TEST_F(PhotoEditWindowTest, WithoutThePixelWorkNoEditorOpensAndTheUserIsTold) {
  // No engine handed over, and no module beside this program.
  const EffectEngine linked = effectEngine();
  UseEffectEngine(nullptr);
  EXPECT_EQ(OpenPhotoEditor(nullptr, facade, frame), nullptr);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // With no engine the effect stops at once and leaves the picture red.
  EXPECT_EQ(ApplyEffect(picture, EffectTool::BlackWhite, DefaultEffectSettings()), EffectOutcome::Stopped);
  UseEffectEngine(linked);
  EXPECT_EQ(picture.pixel(3, 3), qRgb(255, 0, 0));
  ASSERT_EQ(prompter.shown().size(), 1u);
  // One message only, telling the user the installation is incomplete.
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("您的软件安装不完全，请重新安装沐朗乐相册书软件"));
  // No editor window may be left visible.
  const QWidgetList windows = QApplication::topLevelWidgets();
  EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
    return qobject_cast<PhotoEditWindow*>(w) && w->isVisible();
  }));
}

}  // namespace
}  // namespace vtl::photoedit::ui
