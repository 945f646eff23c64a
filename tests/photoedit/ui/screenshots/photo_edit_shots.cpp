// Screenshots of the photo editing window on a real photo (the studio-style
// tool chosen, its slider moved; the basic adjustment with its boxes) and of
// the progress window while a tool is applied.
//   vtl_photoedit_screenshots OUT_FOLDER SUFFIX [PHOTO.jpg]
// Writes OUT_FOLDER/photo-editor-SUFFIX.png, photo-editor-adjust-SUFFIX.png
// and photo-process-SUFFIX.png. Without PHOTO a wallpaper of the desktop's
// package is used when installed, else a drawn gradient.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/frame_photo.h"
#include "editor/photo_pool.h"
#include "editor/tool_panel.h"
#include "photoedit/ui/image_process_window.h"
#include "photoedit/ui/photo_edit_window.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/album_fixture.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <cstdio>

using namespace vtl;

namespace {

// The window's session has told all twelve samples since `spy` began.
bool waitSamples(photoedit::ui::PhotoEditWindow& window, QSignalSpy& spy) {
  return QTest::qWaitFor(
      [&] {
        return window.session().isOpen() && !window.session().isBusy() &&
               spy.size() >= photoedit::kEffectToolCount;
      },
      30000);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  if (argc < 3) {
    std::fprintf(stderr, "usage: vtl_photoedit_screenshots OUT_FOLDER SUFFIX [PHOTO.jpg]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  QString source =
      argc > 3 ? QString::fromLocal8Bit(argv[3])
               : QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/1920x1080.jpg");
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);

  test::AlbumFixture album({.spreads = 4});
  editor::AlbumSession& s = album.session;
  const QString photoPath = album.photoPath(QStringLiteral("autumn.jpg"));
  if (!QFile::exists(source) || !QFile::copy(source, photoPath)) {
    test::WriteJpeg(photoPath, test::GradientImage(QSize(1600, 1067)));
  }
  editor::PoolPhoto photo;
  photo.path = photoPath;
  editor::AddPhotoToPool(s, photo);
  const int frame =
      test::AddTestFrame(s.canvas, QRect(20, 20, 300, 200), 0, QStringLiteral("autumn.jpg"));
  editor::RenderFramePhoto(s, frame, photoPath);
  editor::SaveCurrentSpread(s);
  editor::SaveAlbumFile(s, s.albumFilePath());
  editor::EditorFacade facade(s);
  facade.openAlbum(s.albumFilePath());
  facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);

  bool ok = true;
  {
    photoedit::ui::PhotoEditWindow window(facade, frame, photoPath);
    QSignalSpy samples(&window.session(), &photoedit::PhotoEditSession::sampleReady);
    window.show();
    ok = waitSamples(window, samples) && ok;
    QTest::mouseClick(window.sampleButton(int(photoedit::EffectTool::StudioStyle)), Qt::LeftButton);
    window.toneList()->setCurrentIndex(1);
    QSlider* strength = window.slider(photoedit::kSliderStudioStyle);
    strength->setValue(strength->minimum() + (strength->maximum() - strength->minimum()) * 3 / 4);
    QTest::qWait(1500);
    ok = test::GrabWindowTo(window, out + QStringLiteral("/photo-editor-%1.png").arg(suffix)) && ok;

    QTest::mouseClick(window.sampleButton(int(photoedit::EffectTool::BasicAdjustment)),
                      Qt::LeftButton);
    window.slider(photoedit::kSliderBrightness)->setValue(20);
    QTest::qWait(1500);
    ok = test::GrabWindowTo(window, out + QStringLiteral("/photo-editor-adjust-%1.png").arg(suffix)) && ok;
    window.close();
  }
  {
    // The apply (the full photo; previews and samples are smaller) waits at
    // 40 % until the progress window has been taken.
    std::atomic_bool taken = false;
    const int fullWidth = QImage(photoPath).width();
    photoedit::EffectRunner held = [&taken, fullWidth](QImage& picture, photoedit::EffectTool tool,
                                                       const photoedit::EffectSettings& settings,
                                                       double sizeZoom,
                                                       const photoedit::EffectProgress& progress) {
      const bool full = picture.width() == fullWidth;
      return photoedit::ApplyEffect(picture, tool, settings, sizeZoom, [&](int percent) {
        while (full && percent >= 40 && !taken.load()) QThread::msleep(20);
        return progress(percent);
      });
    };
    photoedit::ui::PhotoEditWindow window(facade, frame, photoPath, nullptr, held);
    QSignalSpy samples(&window.session(), &photoedit::PhotoEditSession::sampleReady);
    window.show();
    ok = waitSamples(window, samples) && ok;
    QTest::mouseClick(window.sampleButton(int(photoedit::EffectTool::OilPainting)), Qt::LeftButton);
    QTest::qWait(500);
    QTest::mouseClick(window.applyButton(), Qt::LeftButton);
    if (photoedit::ui::ImageProcessWindow* process = window.processWindow()) {
      // Taken either way: at worst it shows 0 %.
      (void)QTest::qWaitFor([&] { return !process->text()->text().startsWith(QLatin1String("0%")); },
                            10000);
      ok = test::GrabWindowTo(*process, out + QStringLiteral("/photo-process-%1.png").arg(suffix)) && ok;
      // The editor behind it, for the look of the two together.
      ok = test::GrabWindowTo(window, out + QStringLiteral("/photo-process-editor-%1.png").arg(suffix)) && ok;
    } else {
      ok = false;
    }
    taken = true;
    ok = QTest::qWaitFor([&] { return !window.session().isBusy(); }, 30000) && ok;
    window.close();
  }
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
