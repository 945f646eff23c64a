// The photo editor's session without a window: the photo at display size and
// its samples made off the calling thread, previews that supersede each
// other, the apply (once, however often asked; stopped where the effect
// stood), undo, restore, OK with a pending tool, and the size tools' zoom.
#include "photoedit/photo_edit_session.h"

#include "photoedit/step_effect.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"
#include "support/test_folder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace vtl::photoedit {
namespace {

constexpr QSize kPhoto(800, 600);
constexpr QSize kDisplay(400, 300);

class PhotoEditSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    photoPath = folder.path(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(test::WriteJpeg(photoPath, test::GradientImage(kPhoto), 95));
    session.setDisplayBox(kDisplay);
    session.setSampleBox(QSize(80, 60));
  }

  bool openAndWait(PhotoEditSession& s) {
    QSignalSpy opened(&s, &PhotoEditSession::opened);
    if (!s.open(photoPath)) return false;
    return opened.wait(10000) && opened[0][0].toBool();
  }
  bool waitIdle(PhotoEditSession& s) {
    return QTest::qWaitFor([&] { return !s.isBusy(); }, 10000);
  }
  // Applies the current tool and waits for its end; the outcome.
  bool applyAndWait(PhotoEditSession& s) {
    QSignalSpy applied(&s, &PhotoEditSession::applied);
    if (!s.apply() || !applied.wait(10000)) return false;
    return applied[0][0].toBool();
  }

  test::TestFolder folder;
  QString photoPath;
  test::StepEffect effect;
  PhotoEditSession session{effect.runner()};
};

TEST_F(PhotoEditSessionTest, OpensAtDisplaySizeAndMakesTheTwelveSamplesOffThisThread) {
  QSignalSpy samples(&session, &PhotoEditSession::sampleReady);
  ASSERT_TRUE(openAndWait(session));
  EXPECT_EQ(session.workingPicture().size(), kPhoto);
  EXPECT_EQ(session.displayPicture().size(), kDisplay);
  EXPECT_DOUBLE_EQ(session.zoom(), 0.5);
  EXPECT_FALSE(session.hasPendingTool());
  EXPECT_FALSE(session.isModified());

  ASSERT_TRUE(QTest::qWaitFor([&] { return samples.size() == kEffectToolCount; }, 10000));
  for (int t = 0; t < kEffectToolCount; ++t) {
    EXPECT_EQ(samples[t][0].toInt(), t);
    const QImage sample = samples[t][1].value<QImage>();
    EXPECT_EQ(sample.size(), QSize(80, 60));
    // Each sample is its own tool's effect.
    EXPECT_EQ(sample.pixel(40, 30), test::StepEffect::colourOf(EffectTool(t), session.settings()));
  }
  for (const test::StepEffect::Call& call : effect.calls()) {
    EXPECT_NE(call.thread, QThread::currentThreadId());
    // The samples' sizes count from the display copy, 5 times their width.
    EXPECT_DOUBLE_EQ(call.sizeZoom, 5.0);
  }

  // A file that is not a photo: nothing is opened.
  PhotoEditSession other(effect.runner());
  QSignalSpy opened(&other, &PhotoEditSession::opened);
  ASSERT_TRUE(other.open(folder.write(QStringLiteral("bad.jpg"), "not a picture")));
  ASSERT_TRUE(opened.wait(10000));
  EXPECT_FALSE(opened[0][0].toBool());
  EXPECT_FALSE(other.isOpen());
  EXPECT_FALSE(other.apply());
}

TEST_F(PhotoEditSessionTest, ANewerPreviewSupersedesTheOneUnderWay) {
  ASSERT_TRUE(openAndWait(session));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return effect.calls().size() >= size_t(kEffectToolCount); }, 10000));
  const QImage original = session.workingPicture();
  QSignalSpy previews(&session, &PhotoEditSession::previewReady);
  effect.holdAt(kDisplay.width(), 50);
  session.selectTool(EffectTool::BasicAdjustment);
  EXPECT_TRUE(session.hasPendingTool());
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.isHeld(); }, 10000));

  EffectSettings settings = session.settings();
  settings.slider[kSliderBrightness] = 33;
  session.setSettings(settings);
  effect.release();
  ASSERT_TRUE(previews.wait(10000));
  QTest::qWait(50);
  // Only the newer one is shown; the older stopped at its next band.
  EXPECT_EQ(previews.size(), 1);
  EXPECT_EQ(session.resultPicture().pixel(10, 10),
            test::StepEffect::colourOf(EffectTool::BasicAdjustment, settings));
  EXPECT_EQ(session.resultPicture().size(), kDisplay);
  // The full picture is not touched by a preview.
  EXPECT_EQ(session.workingPicture(), original);
  EXPECT_FALSE(session.isModified());

  // Cancel drops the tool and its preview.
  session.cancelTool();
  EXPECT_FALSE(session.hasPendingTool());
  EXPECT_EQ(session.resultPicture(), session.displayPicture());
  EXPECT_EQ(session.settings().slider[kSliderBrightness],
            DefaultEffectSettings().slider[kSliderBrightness]);
}

TEST_F(PhotoEditSessionTest, TwoAppliesInQuickSuccessionRunOnceAndUndoTakesTheStepBack) {
  ASSERT_TRUE(openAndWait(session));
  const QImage original = session.workingPicture();
  // Undo with an empty list does nothing.
  QSignalSpy changed(&session, &PhotoEditSession::pictureChanged);
  EXPECT_FALSE(session.undo());
  EXPECT_FALSE(session.isBusy());
  EXPECT_EQ(changed.size(), 0);
  EXPECT_EQ(session.workingPicture(), original);

  // No tool: nothing to apply.
  EXPECT_FALSE(session.apply());
  session.selectTool(EffectTool::OldPhoto);
  QSignalSpy applied(&session, &PhotoEditSession::applied);
  ASSERT_TRUE(session.apply());
  EXPECT_FALSE(session.apply());
  EXPECT_FALSE(session.undo());
  EXPECT_FALSE(session.restore());
  ASSERT_TRUE(applied.wait(10000));
  QTest::qWait(50);
  EXPECT_EQ(applied.size(), 1);
  EXPECT_EQ(effect.runsOfWidth(kPhoto.width()), 1);
  EXPECT_EQ(session.undoCount(), 1);
  EXPECT_TRUE(session.isModified());
  EXPECT_FALSE(session.hasPendingTool());  // the panels start again
  const QRgb painted = test::StepEffect::colourOf(EffectTool::OldPhoto, DefaultEffectSettings());
  EXPECT_EQ(session.workingPicture().pixel(799, 599), painted);
  EXPECT_EQ(session.displayPicture().size(), kDisplay);
  EXPECT_EQ(session.displayPicture().pixel(0, 0), painted);

  ASSERT_TRUE(session.undo());
  ASSERT_TRUE(waitIdle(session));
  EXPECT_EQ(session.workingPicture(), original);
  EXPECT_EQ(session.undoCount(), 0);
  EXPECT_FALSE(session.isModified());
  EXPECT_FALSE(session.undo());
}

TEST_F(PhotoEditSessionTest, AStoppedApplyLeavesThePictureAsTheEffectLeftIt) {
  ASSERT_TRUE(openAndWait(session));
  const QImage original = session.workingPicture();
  session.selectTool(EffectTool::Sketch);
  QSignalSpy progress(&session, &PhotoEditSession::applyProgress);
  effect.holdAt(kPhoto.width(), 50);
  QSignalSpy applied(&session, &PhotoEditSession::applied);
  ASSERT_TRUE(session.apply());
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.isHeld(); }, 10000));
  session.stopApply();
  effect.release();
  ASSERT_TRUE(applied.wait(10000));
  EXPECT_FALSE(applied[0][0].toBool());
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last()[0].toInt(), 50);  // the effect said 50, then heard the stop

  // Five bands were painted: that is the picture now, a step undo removes.
  const QRgb painted = test::StepEffect::colourOf(EffectTool::Sketch, DefaultEffectSettings());
  const QImage& working = session.workingPicture();
  EXPECT_EQ(working.pixel(400, 0), painted);
  EXPECT_EQ(working.pixel(400, 299), painted);
  EXPECT_EQ(working.pixel(400, 300), original.pixel(400, 300));
  EXPECT_EQ(session.undoCount(), 1);
  EXPECT_TRUE(session.hasPendingTool());  // the tool stays for another try
  ASSERT_TRUE(session.undo());
  ASSERT_TRUE(waitIdle(session));
  EXPECT_EQ(session.workingPicture(), original);

  // Stopped before the first band: the picture is as it was, no step.
  effect.holdAt(kPhoto.width(), 0);
  QSignalSpy again(&session, &PhotoEditSession::applied);
  ASSERT_TRUE(session.apply());
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.isHeld(); }, 10000));
  session.stopApply();
  effect.release();
  ASSERT_TRUE(again.wait(10000));
  EXPECT_FALSE(again[0][0].toBool());
  EXPECT_EQ(session.undoCount(), 0);
  EXPECT_FALSE(session.isModified());
  EXPECT_EQ(session.workingPicture(), original);
}

TEST_F(PhotoEditSessionTest, SizeToolsAreAppliedAtTheViewZoom) {
  ASSERT_TRUE(openAndWait(session));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return effect.calls().size() >= size_t(kEffectToolCount); }, 10000));
  QSignalSpy previews(&session, &PhotoEditSession::previewReady);
  session.selectTool(EffectTool::OilPainting);
  EffectSettings settings = session.settings();
  settings.slider[kSliderOilPainting] = 5;
  session.setSettings(settings);
  ASSERT_TRUE(previews.wait(10000));
  ASSERT_TRUE(applyAndWait(session));
  bool sawPreview = false, sawApply = false;
  for (const test::StepEffect::Call& call : effect.calls()) {
    if (call.tool != EffectTool::OilPainting) continue;
    if (call.width == kDisplay.width()) {
      sawPreview = true;
      EXPECT_DOUBLE_EQ(call.sizeZoom, 1.0);
    }
    if (call.width == kPhoto.width()) {
      sawApply = true;
      EXPECT_DOUBLE_EQ(call.sizeZoom, 0.5);
    }
  }
  EXPECT_TRUE(sawPreview);
  EXPECT_TRUE(sawApply);
  // With the view at 50 %, an oil-painting size of 5 seen in the preview is 10
  // on the full picture.
  EXPECT_EQ(EffectSizeAtZoom(5, session.zoom()), 10);
}

TEST_F(PhotoEditSessionTest, RestoreGoesBackToThePhotoFile) {
  ASSERT_TRUE(openAndWait(session));
  const QImage original = session.workingPicture();
  for (EffectTool tool : {EffectTool::BlackWhite, EffectTool::FilmGrain}) {
    session.selectTool(tool);
    ASSERT_TRUE(applyAndWait(session));
  }
  EXPECT_EQ(session.undoCount(), 2);
  session.selectTool(EffectTool::SoftFocus);
  QSignalSpy changed(&session, &PhotoEditSession::pictureChanged);
  ASSERT_TRUE(session.restore());
  ASSERT_TRUE(changed.wait(10000));
  EXPECT_EQ(session.workingPicture(), original);
  EXPECT_EQ(session.undoCount(), 0);
  EXPECT_FALSE(session.isModified());
  EXPECT_FALSE(session.hasPendingTool());
  EXPECT_EQ(session.displayPicture().size(), kDisplay);

  // The file gone meanwhile: told, and the edits stay.
  session.selectTool(EffectTool::Beautify);
  ASSERT_TRUE(applyAndWait(session));
  const QImage edited = session.workingPicture();
  ASSERT_TRUE(QFile::remove(photoPath));
  QSignalSpy failed(&session, &PhotoEditSession::restoreFailed);
  ASSERT_TRUE(session.restore());
  ASSERT_TRUE(failed.wait(10000));
  EXPECT_EQ(session.workingPicture(), edited);
  EXPECT_EQ(session.undoCount(), 1);
  EXPECT_TRUE(session.isModified());
}

TEST_F(PhotoEditSessionTest, OkAppliesAPendingToolFirst) {
  // The real effect tools here.
  PhotoEditSession real;
  real.setDisplayBox(kDisplay);
  ASSERT_TRUE(openAndWait(real));
  QSignalSpy finished(&real, &PhotoEditSession::finished);
  // Nothing done: OK finishes at once, not modified.
  ASSERT_TRUE(real.finish());
  ASSERT_EQ(finished.size(), 1);
  EXPECT_FALSE(finished[0][0].toBool());

  real.selectTool(EffectTool::BlackWhite);
  ASSERT_TRUE(real.finish());
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_TRUE(finished[1][0].toBool());
  EXPECT_EQ(real.undoCount(), 1);
  const QColor pixel = real.workingPicture().pixelColor(700, 100);
  EXPECT_EQ(pixel.red(), pixel.green());
  EXPECT_EQ(pixel.green(), pixel.blue());

  // OK whose apply is stopped finishes nothing: the window stays.
  effect.holdAt(kPhoto.width(), 50);
  ASSERT_TRUE(openAndWait(session));
  QSignalSpy stepFinished(&session, &PhotoEditSession::finished);
  QSignalSpy applied(&session, &PhotoEditSession::applied);
  session.selectTool(EffectTool::Beautify);
  ASSERT_TRUE(session.finish());
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.isHeld(); }, 10000));
  session.stopApply();
  effect.release();
  ASSERT_TRUE(applied.wait(10000));
  QTest::qWait(50);
  EXPECT_TRUE(stepFinished.isEmpty());
}

}  // namespace
}  // namespace vtl::photoedit
