// Text items through the editor facade: a preview replaces the picture with
// no undo step, the commit is one undo step back to the item before its
// first preview, a cancel gives the item back, a new empty item goes, a
// failure keeps the old picture and tells the user, and previews asked
// while the worker renders are superseded by the newest one.
#include "editor/editor_facade.h"

#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/frames.h"
#include "editor/page_strip.h"
#include "editor/spread_render.h"
#include "editor/text_item_edit.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/golden_picture.h"
#include "support/gui_application.h"
#include "wordart/text_item.h"
#include "wordart/text_layout.h"
#include "wordart/wordart_messages.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using wordart::ReadTextItemSettings;
using wordart::TextItemSettings;

// Builds word-art settings in a fixed font; the size defaults to 24, which the commit test reads
// back through lastTextFont.
TextItemSettings titleText(const QString& text, int size = 24) {
  TextItemSettings s;
  s.wordArt = true;
  s.fontFamily = QStringLiteral("Liberation Serif");
  s.fontSize = size;
  // PlainTextRtf is given the whole settings, so family and size must already be set when the rtf
  // is built.
  s.rtf = wordart::PlainTextRtf(text, s);
  return s;
}

// Each test saves the fixture album, opens it through the facade and works on spread 2; the
// ScriptedPrompter records every message shown, so tests can count the messages and check their
// text.
class TextItemFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    platform::setPrompter(&prompter);
    ASSERT_TRUE(album.ok());
    // The album is saved first so that openAlbum reads a file that exists.
    ASSERT_TRUE(SaveAlbumFile(album.session, album.session.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(album.session.albumFilePath()));
    ASSERT_TRUE(facade.selectSpread(2));
  }
  // The prompter is unset so that later tests cannot reach this fixture's prompter after it is
  // destroyed.
  void TearDown() override { platform::setPrompter(nullptr); }

  // This is the frame's picture layer in the session's canvas, which the facade edits in place.
  const canvas::Layer& content(int frame) const {
    return album.session.canvas.layer(ContentLayer(frame));
  }
  FrameRecord record(int frame) const { return ReadFrame(album.session.canvas, frame); }

  // A displayScale of 3.0 makes page resolution three times the view's pixels, which the commit
  // test checks against the picture width.
  test::AlbumFixture album{{.pageWidth = 600, .pageHeight = 400, .displayScale = 3.0, .spreads = 4}};
  platform::ScriptedPrompter prompter;
  // The facade is declared after album, and members are initialised in declaration order, so the
  // session it is given is already built.
  EditorFacade facade{album.session};
};

TEST_F(TextItemFacadeTest, PreviewThenCommitIsOneUndoStepBackToTheEmptyItem) {
  const int frame = facade.addTextItem();
  ASSERT_GT(frame, 0);
  // This count is taken after the add, so every later comparison counts only the preview and the
  // commit.
  const int steps = facade.undoStack()->count();

  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Hello")), 1.0));
  EXPECT_EQ(facade.undoStack()->count(), steps);  // a preview is no step
  ASSERT_FALSE(content(frame).picture.isNull());
  const QSize previewRect = content(frame).rect().size();
  EXPECT_EQ(previewRect, content(frame).picture.size());  // view scale 1: one pixel each
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 0);     // the record waits for the commit

  TextItemSettings committed = titleText(QStringLiteral("Hello"));
  committed.opacity = 128;
  // The opacity differs from the preview's to show that the commit renders from its own settings.
  ASSERT_TRUE(facade.commitTextItem(frame, committed));
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);
  EXPECT_EQ(facade.undoStack()->undoText(), QString::fromUtf8(kCommitTextOperation));
  // Page resolution: DisplayScale times the pixels for the same place on the page.
  const double pageScale = album.session.displayScale;
  // This guards that the scale is far enough from 1 for the width check below to tell page
  // resolution from view resolution.
  ASSERT_GT(pageScale, 1.2);
  const canvas::Layer& layer = content(frame);
  // With a scale of 3.0, a layer 100 wide has a picture about 300 wide; a tolerance of 2 pixels
  // allows for rounding.
  EXPECT_NEAR(layer.picture.width(), pageScale * layer.width, 2);
  EXPECT_NEAR(layer.width, previewRect.width(), 2);
  EXPECT_EQ(layer.transparency, 128);
  EXPECT_EQ(record(frame).kind(), kFrameKindWordArt);
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 1);
  EXPECT_EQ(wordart::ReadTextItemSettings(record(frame)), committed);
  ASSERT_TRUE(facade.lastTextFont());
  EXPECT_EQ(facade.lastTextFont()->family, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(facade.lastTextFont()->size, 24);

  // Undo goes back past the preview to the empty item that was added at the start.
  facade.undoStack()->undo();
  EXPECT_TRUE(IsEmptyTextItem(album.session, frame));
  facade.undoStack()->redo();
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 1);
}
TEST_F(TextItemFacadeTest, CancelGivesTheItemBackAsItWasBeforeTheFirstPreview) {
  const int frame = facade.addTextItem();
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QStringLiteral("Kept"))));
  const canvas::Layer before = content(frame);
  const FrameRecord beforeRecord = record(frame);
  const int steps = facade.undoStack()->count();

  // Esc in the text editor after two previews.
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Changed")), 1.0));
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Changed again"), 40), 1.0));
  // The previews replaced the picture, so its cacheKey changed, and the equality checks that
  // follow show that cancel restored it.
  EXPECT_NE(content(frame).picture.cacheKey(), before.picture.cacheKey());
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  ASSERT_TRUE(facade.cancelTextItem(frame));
  // A cancel finishes exactly one operation.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(content(frame).picture, before.picture);
  EXPECT_EQ(content(frame).rect(), before.rect());
  EXPECT_EQ(record(frame), beforeRecord);
  EXPECT_EQ(facade.undoStack()->count(), steps);

  // A commit after previews is one step back to what the first preview replaced.
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("One")), 1.0));
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Two")), 1.0));
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QStringLiteral("Three"))));
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);
  EXPECT_EQ(ReadTextItemSettings(record(frame)).plainText(), QStringLiteral("Three"));
  // Undo returns to "Kept", not to "One" or "Two".
  facade.undoStack()->undo();
  EXPECT_EQ(content(frame).picture, before.picture);
  EXPECT_EQ(record(frame), beforeRecord);
}

TEST_F(TextItemFacadeTest, ANewEmptyItemGoesOnCancel) {
  // The frame count and undo index are taken before the add, so a cancel that undoes the add
  // brings both back.
  const int frames = FrameCount(album.session.canvas);
  const int steps = facade.undoStack()->count();
  const int frame = facade.addTextItem();
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("typed, then Esc")), 1.0));
  ASSERT_TRUE(facade.cancelTextItem(frame));
  EXPECT_EQ(FrameCount(album.session.canvas), frames);
  EXPECT_EQ(album.session.selectedFrame, 0);
  EXPECT_EQ(facade.undoStack()->index(), steps);  // the add is undone, not left behind

  // An empty item that was not just added (added, then committed empty).
  const int later = facade.addTextItem();
  // Committing empty text leaves no picture and no photo flag, so the item is empty even though a
  // commit now lies behind it.
  ASSERT_TRUE(facade.commitTextItem(later, titleText(QString())));
  EXPECT_TRUE(content(later).picture.isNull());
  EXPECT_EQ(record(later).number(kFrameHasPhoto), 0);
  // This time the cancel deletes the item as an undo step of its own, named 删除文字, instead of
  // undoing the add, and undoing that step brings the frame back.
  ASSERT_TRUE(facade.cancelTextItem(later));
  EXPECT_EQ(FrameCount(album.session.canvas), frames);
  EXPECT_EQ(facade.undoStack()->undoText(), QStringLiteral("删除文字"));
  facade.undoStack()->undo();
  EXPECT_EQ(FrameCount(album.session.canvas), frames + 1);

  // An item with text stays on cancel.
  const int kept = facade.addTextItem();
  ASSERT_TRUE(facade.commitTextItem(kept, titleText(QStringLiteral("text"))));
  ASSERT_TRUE(facade.cancelTextItem(kept));
  // A committed item with text is still a text item after the cancel.
  EXPECT_TRUE(IsTextItem(album.session, kept));
}

TEST_F(TextItemFacadeTest, EmptyTextEmptiesTheContentLayer) {
  // Both a preview and a commit of empty text leave the content layer with no picture.
  const int frame = facade.addTextItem();
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QStringLiteral("Words"))));
  ASSERT_FALSE(content(frame).picture.isNull());
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QString()), 1.0));
  EXPECT_TRUE(content(frame).picture.isNull());
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QString())));
  EXPECT_TRUE(content(frame).picture.isNull());
  EXPECT_EQ(record(frame).number(kFrameHasPhoto), 0);
}

TEST_F(TextItemFacadeTest, AFailureKeepsTheOldPictureAndTellsTheUser) {
  const int frame = facade.addTextItem();
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QStringLiteral("Good"))));
  const QImage good = content(frame).picture;
  const FrameRecord goodRecord = record(frame);
  const int steps = facade.undoStack()->count();
  // The text is one character over the word-art limit, so every render of it fails.
  const TextItemSettings tooMuch = titleText(QString(wordart::kMaxWordArtCharacters + 1, QLatin1Char('x')));

  EXPECT_FALSE(facade.previewTextItem(frame, tooMuch, 1.0));
  EXPECT_FALSE(facade.previewTextItem(frame, tooMuch, 1.0));  // told once per edit
  // The commit is a new edit, so the user is told again, which makes two messages in all.
  EXPECT_FALSE(facade.commitTextItem(frame, tooMuch));
  EXPECT_EQ(content(frame).picture, good);
  EXPECT_EQ(record(frame), goodRecord);
  EXPECT_EQ(facade.undoStack()->count(), steps);
  // Each message uses the render failure text under the title 错误.
  ASSERT_EQ(prompter.shown().size(), 2u);
  for (const auto& shown : prompter.shown()) {
    EXPECT_EQ(shown.text, TextRenderFailureMessage());
    EXPECT_EQ(shown.title, QStringLiteral("错误"));
  }
}

TEST_F(TextItemFacadeTest, AWordArtStatusIsToldWithItsOwnMessage) {
  const int frame = facade.addTextItem();
  // A zero-width space: text, but nothing the font can outline.
  EXPECT_FALSE(facade.commitTextItem(frame, titleText(QString(QChar(0x200B)))));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, wordart::StatusMessage(wordart::kLayoutNoOutlines));
  // A status from the word-art layout has its own text and the title "Error", unlike the render
  // failure's 错误.
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Error"));
  // The failed commit leaves the item empty.
  EXPECT_TRUE(IsEmptyTextItem(album.session, frame));
}

TEST_F(TextItemFacadeTest, OnlyTextItemsAreRendered) {
  // Frame 0 and frame 99 are not text items, so both are refused without any message.
  EXPECT_FALSE(facade.previewTextItem(0, titleText(QStringLiteral("x")), 1.0));
  EXPECT_FALSE(facade.commitTextItem(99, titleText(QStringLiteral("x"))));
  const int frame = facade.addTextItem();
  // A view scale of 0 is refused too, again without telling the user.
  EXPECT_FALSE(facade.previewTextItem(frame, titleText(QStringLiteral("x")), 0.0));  // no scale
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(TextItemFacadeTest, AWordArtItemSurvivesSaveReopenAndPrintAtPageResolution) {
  const int frame = facade.addTextItem();
  TextItemSettings s = titleText(QStringLiteral("Folimora 相册"), 20);
  // Every setting differs from the defaults, so that the comparison after reopening covers them
  // all.
  s.textColour = wordart::WindowsColour(30, 60, 200);
  s.outlineColour = wordart::WindowsColour(250, 200, 0);
  s.outlineWidth = 1;
  s.shadowWidth = 3;
  s.shadowColour = wordart::WindowsColour(60, 60, 60);
  s.style = 4;
  s.opacity = 200;
  ASSERT_TRUE(facade.commitTextItem(frame, s));
  const canvas::Layer committed = content(frame);
  // Saving writes the committed item to the album files before another session reads them.
  ASSERT_TRUE(facade.save());

  AlbumSession reopened;
  // A fresh session reads the saved album, so nothing comes from the editing session's memory.
  ASSERT_TRUE(ReadAlbum(reopened, album.session.albumFilePath(), nullptr));
  ASSERT_TRUE(SelectSpread(reopened, 2));
  const canvas::Layer& back = reopened.canvas.layer(ContentLayer(frame));
  EXPECT_EQ(back.rect(), committed.rect());
  EXPECT_EQ(back.transparency, 200);
  // Kept without loss (a picture with transparency is stored as PNG).
  EXPECT_EQ(back.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            committed.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  EXPECT_EQ(ReadTextItemSettings(ReadFrame(reopened.canvas, frame)), s);

  // Printed at page resolution: the item's place on the print picture.
  const double scale = reopened.displayScale;
  const QImage print = RenderSpread(reopened, scale, true, Placeholders::Omitted);
  const QRect place(qRound(back.left * scale), qRound(back.top * scale), back.picture.width(),
                    back.picture.height());
  const QImage item = print.copy(place);
  const auto golden = test::CompareWithGolden(item, QStringLiteral("editor/golden/word_art_item.png"));
  ASSERT_TRUE(golden.error.isEmpty()) << golden.error.toStdString();
  // When the golden file has just been rewritten there is nothing to compare against.
  if (golden.updated) return;
  // The word-art goldens' tolerance.
  EXPECT_LE(golden.difference.mean, 0.5);
  EXPECT_LE(golden.difference.farShare, 0.01);
}

// Runs the same fixture with the work done in the background; the current thread is marked as the
// user interface thread, which the failure message is later expected to arrive on.
class TextItemFacadeInBackgroundTest : public TextItemFacadeTest {
 protected:
  void SetUp() override {
    TextItemFacadeTest::SetUp();
    platform::setUserInterfaceThread(QThread::currentThreadId());
    facade.setWorkMode(EditorFacade::WorkMode::InBackground);
  }
  void TearDown() override {
    // This undoes SetUp in reverse order before the base fixture clears the prompter.
    platform::setUserInterfaceThread(nullptr);
    TextItemFacadeTest::TearDown();
  }
  // Waits until at least count operationFinished signals have arrived, waiting up to 20 seconds
  // each time. It returns false on a timeout, and otherwise reports whether the facade has gone
  // idle.
  bool waitForOperations(QSignalSpy& finished, int count) {
    while (finished.count() < count) {
      if (!finished.wait(20000)) return false;
    }
    return !facade.isBusy();
  }
};

TEST_F(TextItemFacadeInBackgroundTest, OnlyTheNewestPreviewAskedWhileOneRendersIsRendered) {
  QSignalSpy finished(&facade, &EditorFacade::operationFinished);
  // In background mode addTextItem returns -1 at once, so the frame number is read from the
  // selection after the add has finished.
  ASSERT_EQ(facade.addTextItem(), -1);
  ASSERT_TRUE(waitForOperations(finished, 1));
  const int frame = album.session.selectedFrame;
  ASSERT_TRUE(IsTextItem(album.session, frame));
  const int steps = facade.undoStack()->count();

  // Keystrokes faster than the worker: the first renders, the last waits,
  // those between are superseded.
  QStringList typed;
  // Five previews are asked in a row, faster than the worker can render them.
  for (const char* text : {"T", "Ty", "Typ", "Type", "Typed"}) {
    ASSERT_TRUE(facade.previewTextItem(frame, titleText(QString::fromUtf8(text)), 1.0));
  }
  EXPECT_TRUE(facade.isBusy());
  // Three operations finish: the add, the first preview and the last; the three in between never
  // run.
  ASSERT_TRUE(waitForOperations(finished, 3));
  EXPECT_EQ(finished.count(), 3);
  EXPECT_EQ(finished.at(1), QVariantList({QString::fromUtf8(kPreviewTextOperation), true}));
  // The picture equals a direct render of the last text, which shows that "Typed" and no earlier
  // text was rendered last.
  const wordart::RenderedTextItem expected = wordart::RenderTextItem(titleText(QStringLiteral("Typed")), 1.0);
  EXPECT_EQ(content(frame).picture, expected.picture);
  EXPECT_EQ(facade.undoStack()->count(), steps);

  // OK while a preview renders: the commit waits and follows it.
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("Typed!")), 1.0));
  // This commit is asked while the "Typed!" preview may still be rendering.
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QStringLiteral("Final"))));
  ASSERT_TRUE(facade.previewTextItem(frame, titleText(QStringLiteral("late")), 1.0));  // after OK: dropped
  ASSERT_TRUE(waitForOperations(finished, 5));
  // A short extra wait lets any operation that should not run, such as the late preview, show up
  // in the count.
  QTest::qWait(50);
  // Five operations: the three before, the "Typed!" preview and the commit.
  EXPECT_EQ(finished.count(), 5);
  EXPECT_EQ(finished.at(4), QVariantList({QString::fromUtf8(kCommitTextOperation), true}));
  EXPECT_EQ(facade.undoStack()->count(), steps + 1);
  EXPECT_EQ(ReadTextItemSettings(record(frame)).plainText(), QStringLiteral("Final"));

  // A failure is told on this thread, after the work.
  ASSERT_TRUE(facade.commitTextItem(frame, titleText(QString(wordart::kMaxWordArtCharacters + 1, QLatin1Char('x')))));
  ASSERT_TRUE(waitForOperations(finished, 6));
  ASSERT_EQ(prompter.shown().size(), 1u);
  // The message is shown on the test's own thread, the one marked as the user interface thread.
  EXPECT_EQ(prompter.shown()[0].thread, QThread::currentThreadId());
  EXPECT_EQ(ReadTextItemSettings(record(frame)).plainText(), QStringLiteral("Final"));
}

}  // namespace
}  // namespace vtl::editor
