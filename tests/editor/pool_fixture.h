#pragma once
// An open album with a photo pool for the pool, auto-fill and check tests:
// photos written to the image folder and listed in the pool, spreads written
// to their page files with the frames a test needs.
#include "editor/album_session.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "editor/photo_pool.h"
#include "editor/used_files.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QStringList>

#include <vector>

namespace vtl::test {

// A frame of a spread written by PoolFixture::writeSpread.
struct SpreadFrame {
  int side = 0;
  QString photo;  // "" for an empty frame
  int kind = editor::kFrameKindPhoto;
};

class PoolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(album.ok());
    platform::setPrompter(&prompter);
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  // Photos in the image folder, appended to the pool in this order.
  void addPhotos(const QStringList& names) {
    for (const QString& name : names) {
      const QString path = album.writePhoto(name, QSize(64, 48));
      ASSERT_FALSE(path.isEmpty());
      editor::PoolPhoto photo;
      photo.path = path;
      photo.caption = name;
      ASSERT_TRUE(editor::AddPhotoToPool(s, photo));
    }
  }

  // Spread k with one frame per entry (left frames on the left page, right
  // ones on the right), saved to its page file; its used-photo list and
  // check text as saving leaves them. The canvas keeps the spread open.
  void writeSpread(int k, const std::vector<SpreadFrame>& frames) {
    s.currentSpread = k;
    editor::SetBlankSpread(s);
    int x = 10;
    for (const SpreadFrame& f : frames) {
      const QRect box(f.side * s.pageWidth() + x, 20, 60, 50);
      const QImage picture = f.photo.isEmpty() ? QImage() : SolidImage(QSize(8, 8), Qt::blue);
      AddTestFrame(s.canvas, box, f.side, f.photo, picture, {}, f.kind);
      x += 70;
    }
    s.record.Pages[k].UsedFiles = editor::UsedFilesOfCanvas(s.canvas);
    ASSERT_TRUE(editor::SavePageFile(s, s.pageFilePath(k)));
  }

  // The spread as its page file holds it now.
  canvas::LayeredImage saved(int k) {
    editor::AlbumSession other = s;
    EXPECT_TRUE(editor::LoadPageFile(other, s.pageFilePath(k)));
    return other.canvas;
  }

  // The photo file names the frames of `image` show, frame 1 first ("" for
  // an empty photo frame, "-" for any other frame).
  static QStringList framePhotos(const canvas::LayeredImage& image) {
    QStringList names;
    for (int n = 1; n <= editor::FrameCount(image); ++n) {
      const editor::FrameRecord r = editor::ReadFrame(image, n);
      names << (r.kind() == editor::kFrameKindPhoto
                    ? editor::PhotoOfFrame(r.photoReference(), QStringLiteral("FILE"))
                    : QStringLiteral("-"));
    }
    return names;
  }

  // Visible photos by caption, in list order.
  QStringList visibleCaptions() const {
    QStringList captions;
    for (int i : s.pool.visible) captions << s.pool.store[i].caption;
    return captions;
  }

  AlbumFixture album{{.pageWidth = 300, .pageHeight = 200, .spreads = 5, .currentSpread = 0}};
  editor::AlbumSession& s = album.session;
  platform::ScriptedPrompter prompter;
};

}  // namespace vtl::test
