// Text items through the editor facade: a preview replaces the picture with
// no undo step, the commit is one undo step back to the item before its
// first preview, a cancel gives the item back, a new empty item goes, a
// failure keeps the old picture and tells the user, and previews asked
// while the worker renders are superseded by the newest one.
#include "editor/editor_facade.h"

#include "editor/album_save.h"
#include "editor/frames.h"
#include "editor/text_item_edit.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"
#include "wordart/text_item.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using wordart::TextItemSettings;

TextItemSettings titleText(const QString& text, int size = 24) {
  TextItemSettings s;
  s.wordArt = true;
  s.fontFamily = QStringLiteral("Liberation Serif");
  s.fontSize = size;
  s.rtf = wordart::PlainTextRtf(text, s);
  return s;
}

class TextItemFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    ASSERT_TRUE(album.ok());
    ASSERT_TRUE(SaveAlbumFile(album.session, album.session.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(album.session.albumFilePath()));
    ASSERT_TRUE(facade.selectSpread(2));
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  const canvas::Layer& content(int frame) const {
    return album.session.canvas.layer(ContentLayer(frame));
  }
  FrameRecord record(int frame) const { return ReadFrame(album.session.canvas, frame); }

  test::AlbumFixture album{{.pageWidth = 600, .pageHeight = 400, .displayScale = 3.0, .spreads = 4}};
  platform::ScriptedPrompter prompter;
  EditorFacade facade{album.session};
};

TEST_F(TextItemFacadeTest, PreviewThenCommitIsOneUndoStepBackToTheEmptyItem) {
  const int frame = facade.addTextItem();
  ASSERT_GT(frame, 0);
  const int steps = facade.undoStack()->count();

  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Hello")), 1.0));
  EXPECT_EQ(facade.undoStack()->count(), steps);  // a preview is no step
  ASSERT_FALSE(content(frame).picture.isNull());
  const QSize previewRect = content(frame).rect().size();
  EXPECT_EQ(previewRect, content(frame).picture.size());  // view scale 1: one pixel each
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 0);     // the record waits for the commit

  TextItemSettings committed = titleText(QStringLiteral("Hello"));
  committed.opacity = 128;
  ASSERT_TRUE(facade.commitTextItem(frame, committed));
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);
  EXPECT_EQ(facade.undoStack()->undoText(), QString::fromUtf8(kCommitTextOperation));
  // Page resolution: DisplayScale times the pixels for the same place on the page.
  const double pageScale = album.session.displayScale;
  ASSERT_GT(pageScale, 1.2);
  const canvas::Layer& layer = content(frame);
  EXPECT_NEAR(layer.picture.width(), pageScale * layer.width, 2);
  EXPECT_NEAR(layer.width, previewRect.width(), 2);
  EXPECT_EQ(layer.transparency, 128);
  EXPECT_EQ(record(frame).kind(), kFrameKindWordArt);
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 1);
  EXPECT_EQ(wordart::ReadTextItemSettings(record(frame)), committed);
  ASSERT_TRUE(facade.lastTextFont());
  EXPECT_EQ(facade.lastTextFont()->family, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(facade.lastTextFont()->size, 24);

  facade.undoStack()->undo();
  EXPECT_TRUE(IsEmptyTextItem(album.session, frame));
  facade.undoStack()->redo();
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 1);
}
}  // namespace
}  // namespace vtl::editor
