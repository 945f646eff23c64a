/*
 * Tests the shell's album workflow: checking a new album's name and folder, choosing page counts,
 * setting up a new album from a product, finding product files, listing, opening, deleting, and
 * closing with a save. Each test runs in the AppFolderTest fixture, which gives a scratch
 * application folder (`app`), the albums folder (`albums()`) and a scripted `prompter`. The
 * prompter records every notice, question and file dialog shown, and returns queued answers. Tests
 * check both what the prompter showed and what is left on disk, so every refusal is checked to
 * leave existing files alone.
 */
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_list_entry.h"
#include "album/album_record.h"
#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/page_file.h"
#include "editor/spreads.h"
#include "jobs/job_commands.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/album_workflow_create.h"
#include "shell/album_workflow_name.h"
#include "shell/album_workflow_open.h"
#include "shell/album_workflow_save.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::shell {
namespace {

using test::TestFolder;

using AlbumWorkflowTest = test::AppFolderTest;

// Each name must be refused with exactly one notice, and it must be the notice for the first rule
// that applies, so a blank name gets the empty-name message and not the illegal-folder one.
TEST_F(AlbumWorkflowTest, ANameIsRefusedWithTheFirstMessageThatApplies) {
  const QString notice = QString::fromUtf8(kNoticeTitle);
  const QString illegal = QString::fromUtf8(kCannotMakeFolderMessage);
  QDir().mkpath(app.path("outside"));
  app.write("outside/keep.txt", "x");
  struct Case {
    QString name;
    QString message;
  };
  // Both long names reach 256 bytes in UTF-8 with ".alb": 252 ASCII letters plus 4, and 84
  // characters of three bytes each (252) plus 4. This shows the limit is counted in encoded bytes,
  // not characters.
  const std::vector<Case> cases = {
      {"", QString::fromUtf8(kEmptyNameMessage)},
      {"   ", QString::fromUtf8(kEmptyNameMessage)},
      {"a/b", illegal},
      {"a\\b", illegal},
      {"..", illegal},
      {"../outside", illegal},
      {app.path("outside"), illegal},  // an absolute path
      {"C:trip", illegal},
      {QStringLiteral("tab\there"), illegal},
      // name + ".alb" longer than a file name may be, in bytes of the file system
      {QString(252, QLatin1Char('n')), QString::fromUtf8(kNameTooLongMessage)},
      {QString(84, QChar(0x957F)), QString::fromUtf8(kNameTooLongMessage)},
  };
  // The prompter is cleared for every case so shown() holds only that case's prompts. Yes is
  // queued so a refusal cannot come from a declined overwrite question; such a question would also
  // be a second shown item and fail the size check.
  for (const Case& c : cases) {
    prompter.clear();
    prompter.answerQuestions({true});  // an overwrite question would be answered Yes
    EXPECT_FALSE(ConfirmAlbumName(c.name, albums())) << c.name.toStdString();
    ASSERT_EQ(prompter.shown().size(), 1u) << c.name.toStdString();
    EXPECT_EQ(prompter.shown()[0].text, c.message) << c.name.toStdString();
    EXPECT_EQ(prompter.shown()[0].title, notice);
  }
  // A refused name, even one pointing outside, deletes neither the outside file nor the albums
  // folder.
  EXPECT_TRUE(QFileInfo::exists(app.path("outside/keep.txt")));
  EXPECT_TRUE(QFileInfo::exists(albums()));
}

TEST_F(AlbumWorkflowTest, AnExistingAlbumIsOverwrittenOnlyAfterYes) {
  // AlbumFolderPath joins the albums folder and the name; the album file inside it carries the
  // same name.
  const QString folder = AlbumFolderPath(albums(), QStringLiteral("家庭"));
  writeAlbumFile(QStringLiteral("家庭/家庭.alb"), QStringLiteral("家庭"));

  // Answering No to the one question leaves the existing album file in place.
  prompter.answerQuestions({false});
  EXPECT_FALSE(ConfirmAlbumName(QStringLiteral("家庭"), albums()));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("该相册已经存在，您是否要覆盖该相册"));
  EXPECT_TRUE(QFileInfo::exists(folder + "/家庭.alb"));

  // Nobody answers: No is the default.
  prompter.clear();
  EXPECT_FALSE(ConfirmAlbumName(QStringLiteral("家庭"), albums()));
  EXPECT_TRUE(QFileInfo::exists(folder + "/家庭.alb"));

  // Yes: the old album stays whole until the new one is written beside it
  // and takes its place.
  prompter.clear();
  prompter.answerQuestions({true});
  // The trailing "/" checks that the build folder still lands beside the final one. On Yes,
  // ConfirmAlbumName returns a NewAlbumFolder whose build folder is new, empty, and in the same
  // parent as the existing album folder.
  const std::unique_ptr<NewAlbumFolder> place = ConfirmAlbumName(QStringLiteral("家庭"), albums() + "/");
  ASSERT_TRUE(place);
  EXPECT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(folder + "/家庭.alb"));
  // Only the parent folders are compared, since the build folder's own name differs from the final
  // one.
  EXPECT_EQ(QFileInfo(place->buildFolder()).absolutePath(), QFileInfo(folder).absolutePath());
  EXPECT_TRUE(QDir(place->buildFolder()).isEmpty());
  // The listing of My Albums does not show the album being built.
  album::AlbumRecord building;
  building.Name = QStringLiteral("家庭");
  // A complete album file written into the build folder must still not show up in the listing: one
  // album, the existing one, is counted.
  ASSERT_TRUE(album::SaveAlbumFileFromParts(place->buildFolder() + "/家庭.alb", QString(),
                                            album::BuildAlbumInfoXml(building)));
  EXPECT_EQ(ListMyAlbums(albums()).size(), 1u);
}

// Even with Yes queued, a plain folder without an album file and a plain file are refused after
// the question with the cannot-overwrite notice. Their contents survive.
TEST_F(AlbumWorkflowTest, AFolderThatIsNoAlbumIsNeverDeletedByAnOverwrite) {
  app.write("My Albums/Photos/holiday.jpg", "jpeg");
  app.write("My Albums/notes", "a file, not a folder");
  for (const char* name : {"Photos", "notes"}) {
    prompter.clear();
    prompter.answerQuestions({true});
    EXPECT_FALSE(ConfirmAlbumName(QString::fromUtf8(name), albums())) << name;
    EXPECT_EQ(prompter.texts(), QStringList({QString::fromUtf8(kAlbumExistsQuestion),
                                             QString::fromUtf8(kCannotOverwriteMessage)}))
        << name;
  }
  EXPECT_TRUE(QFileInfo::exists(app.path("My Albums/Photos/holiday.jpg")));
  EXPECT_TRUE(QFileInfo(app.path("My Albums/notes")).isFile());
}

TEST_F(AlbumWorkflowTest, AFolderThatCannotBeMadeIsReported) {
  app.write("blocker", "a file where the folder box points");
  // The folder box points at a file, so no album folder can be made under it and one notice is
  // shown.
  EXPECT_FALSE(ConfirmAlbumName(QStringLiteral("新相册"), app.path("blocker")));
  EXPECT_EQ(prompter.texts(), QStringList({QString::fromUtf8(kCannotMakeFolderMessage)}));
  // A new folder path is made as a whole.
  prompter.clear();
  // "deep/er" does not exist yet. Both levels are created, the build folder is a real directory,
  // the final folder is deep/er/新相册, and nothing is shown.
  const std::unique_ptr<NewAlbumFolder> place = ConfirmAlbumName(QStringLiteral("新相册"), app.path("deep/er"));
  ASSERT_TRUE(place);
  EXPECT_TRUE(QFileInfo(place->buildFolder()).isDir());
  EXPECT_EQ(place->finalFolder(), app.path("deep/er/新相册"));
  EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(AlbumWorkflowTest, TheFolderBoxTakesTheBrowserResultCutAtItsFirstNul) {
  // Everything from the first NUL on is dropped, and so is a trailing separator, whether "/" or
  // "\\".
  EXPECT_EQ(FolderFromBrowser(QStringLiteral("/home/a/books/") + QChar(0) + QStringLiteral("junk")),
            QStringLiteral("/home/a/books"));
  EXPECT_EQ(FolderFromBrowser(QStringLiteral("D:\\books\\")), QStringLiteral("D:\\books"));
  // A trailing "/" on the parent does not become a doubled separator.
  EXPECT_EQ(AlbumFolderPath(QStringLiteral("/x/"), QStringLiteral("n")), QStringLiteral("/x/n"));
  EXPECT_EQ(DefaultAlbumsFolder(), app.path("My Albums"));
}

// Two templates are written: one.tpt with one frame and three.tpt with three.
TEST_F(AlbumWorkflowTest, ThePhotoPromptAddsTheFramesOfAsManyTemplatesAsPages) {
  const QString templates = app.path("Data/template");
  ASSERT_TRUE(test::WriteTestTemplate(templates + "/one.tpt", QSize(100, 80), {QRect(1, 1, 9, 9)}));
  ASSERT_TRUE(test::WriteTestTemplate(templates + "/three.tpt", QSize(100, 80),
                                      {QRect(1, 1, 9, 9), QRect(20, 1, 9, 9), QRect(40, 1, 9, 9)}));
  album::AlbumRecord product;
  product.PageCount = 3;
  product.Pages = {{{}, {}, "three", "one", {}}, {{}, {}, "", "one", {}}, {{}, {}, "missing", "three", {}}};
  // Files: three one _ one missing three.
  EXPECT_EQ(PhotosForPages(product, 1), 3);
  EXPECT_EQ(PhotosForPages(product, 4), 5);
  EXPECT_EQ(PhotosForPages(product, 6), 8);
  // Eleven pages go past the six template slots, so the count stays at the full 8.
  EXPECT_EQ(PhotosForPages(product, 11), 8);
  EXPECT_EQ(PhotoPrompt(11, 8), QStringLiteral("您选择的相册模板共 11 页，大概需照片 8 张"));
}

// One product, one page count: what the product list says, what the name
// dialog offers first, what the album made from that offer has (in the
// editor's "共 n 页" and the preview's count, both 2n - 1 for n spreads).
TEST_F(AlbumWorkflowTest, EveryCountOfOneProductsAlbumAgrees) {
  // `fewest`, `most` and `preset` are the expected PageRange. A product of n spreads has 2n-1
  // numbered pages. For example, 11 spreads give 21, within 11..50, where the even 50 rounds
  // inward to 49.
  struct Case {
    const char* what;
    int spreads;       // the product's PageCount
    int minPages, maxPages;  // as the name dialog is given them (pages; 0: none)
    int fewest, most, preset;
  };
  // Traces: 12..40 becomes 13..39, and 8 spreads give 15. With 40 spreads, 79 is above 51, so 51
  // is offered. With 3 spreads, 5 is below 15, so 15. Reversed limits (60..20), or none, fall back
  // to 11..101. Both 6 spreads and no spreads preset 11.
  const std::vector<Case> cases = {
      {"the product's own count in its range", 11, 11, 50, 11, 49, 21},
      {"no limits: the whole range", 11, 0, 0, 11, 101, 21},
      {"even limits round inward to counts a book can have", 8, 12, 40, 13, 39, 15},
      {"a product larger than its limits offers the most", 40, 11, 51, 11, 51, 51},
      {"a product smaller than its limits offers the fewest", 3, 15, 51, 15, 51, 15},
      {"limits that make no range", 6, 60, 20, 11, 101, 11},
      {"a product without spreads", 0, 0, 0, 11, 101, 11},
  };
  for (const Case& c : cases) {
    album::AlbumRecord product;
    product.Size = 1;
    product.PageCount = c.spreads;
    product.Pages.resize(c.spreads);
    product.MinPage = c.minPages;
    product.MaxPage = c.maxPages;
    const PageRange range = NewAlbumPageRange(product);
    EXPECT_EQ(range.fewest, c.fewest) << c.what;
    EXPECT_EQ(range.most, c.most) << c.what;
    EXPECT_EQ(range.preset, c.preset) << c.what;

    // Within its limits, the offer is what the product list says of it.
    album::AlbumListEntry entry;
    entry.name = QStringLiteral("P");
    entry.pageCount = c.spreads;
    // The caption is compared only when the preset was not clamped, i.e. it equals the product's
    // own 2n-1. For example, 11 spreads give "P(21页)".
    if (c.spreads > 0 && c.preset == album::NumberedPageCount(c.spreads)) {
      EXPECT_EQ(album::ProductListCaption(entry), QStringLiteral("P(%1页)").arg(c.preset))
          << c.what;
    }
    // Every count the box offers is the count of the album made from it.
    for (int pages = range.fewest; pages <= range.most; pages += 2) {
      editor::AlbumSession s;
      ASSERT_TRUE(SetUpNewAlbum(s, product, QStringLiteral("a"), albums(), pages)) << c.what;
      EXPECT_EQ(album::NumberedPageCount(s.record.PageCount), pages) << c.what << " " << pages;
      EXPECT_EQ(AlbumPagesForChosen(pages), pages) << c.what;
    }
  }
  // A typed even count becomes the count the album will have.
  for (const auto& [typed, made] :
       {std::pair{12, 11}, std::pair{14, 15}, std::pair{20, 19}, std::pair{21, 21}}) {
    EXPECT_EQ(AlbumPagesForChosen(typed), made) << typed;
    EXPECT_EQ(album::NumberedPageCount(SpreadsForChosenPages(typed)), made) << typed;
  }
}

TEST_F(AlbumWorkflowTest, TheCreateStepSizesTheAlbumBySizeClass) {
  struct Case {
    int size;
    int pixelWidth, pixelHeight, width, height;
    double scale;
  };
  // Size class 0 is landscape, 1 square and 2 portrait. The shorter display side is 500, and the
  // scale is that side's pixels over 500. For example, 2210/500 = 4.42 and 2960/500 = 5.92.
  const std::vector<Case> cases = {
      {0, 3010, 2210, 681, 500, 4.42},
      {1, 2960, 2960, 500, 500, 5.92},
      {2, 2210, 3010, 500, 681, 4.42},
  };
  for (const Case& c : cases) {
    album::AlbumRecord product;
    product.Size = c.size;
    product.Name = QStringLiteral("样册");
    product.MaxPage = 30;
    product.MinPage = 6;
    product.Res = 300;
    product.Unit = 5;
    product.Type = 3;
    product.PageCount = 2;
    product.Pages = {{{}, {}, "a", "b", {}}, {{}, {}, "c", "d", {}}};
    editor::AlbumSession s;
    s.currentSpread = 3;
    s.pool.store.push_back({QStringLiteral("/old.jpg")});
    ASSERT_TRUE(SetUpNewAlbum(s, product, QStringLiteral("我的书"), app.path("books"), 20));
    const album::AlbumRecord& r = s.record;
    EXPECT_EQ(r.Name, QStringLiteral("我的书"));
    EXPECT_EQ(r.Res, 254);
    EXPECT_EQ(r.RealPixelWidth, c.pixelWidth) << c.size;
    EXPECT_EQ(r.RealPixelHeight, c.pixelHeight) << c.size;
    EXPECT_EQ(r.Width, c.width) << c.size;
    EXPECT_EQ(r.Height, c.height) << c.size;
    EXPECT_NEAR(s.displayScale, c.scale, 1e-9) << c.size;
    EXPECT_FLOAT_EQ(r.RealWidth, static_cast<float>(PageMillimetres(c.size).width()));
    EXPECT_FLOAT_EQ(r.RealHeight, static_cast<float>(PageMillimetres(c.size).height()));
    EXPECT_EQ(r.Unit, 1);
    EXPECT_EQ(r.Type, 0);
    EXPECT_EQ(r.MaxPage, 30);  // the product's range stays
    EXPECT_EQ(r.PageCount, 10);  // (20 + 1) / 2 = 10.5, to the even 10
    // The product's two spread entries are kept and the list is extended to 10 with default
    // entries.
    ASSERT_EQ(r.Pages.size(), 10u);
    EXPECT_EQ(r.Pages[1].TemplateLeft, QStringLiteral("c"));  // entries kept
    EXPECT_EQ(r.Pages[9], album::SpreadEntry());
    EXPECT_EQ(s.albumFolder, app.path("books/我的书"));
    EXPECT_EQ(s.currentSpread, -1);
    EXPECT_TRUE(s.pool.store.empty());
  }
  EXPECT_EQ(SpreadsForChosenPages(21), 11);
  EXPECT_EQ(SpreadsForChosenPages(22), 12);  // 11.5 to the even 12
  EXPECT_EQ(SpreadsForChosenPages(101), 51);
}

// Size 7 is none of the known classes. Setup is refused with a notice and leaves the already open
// record untouched.
TEST_F(AlbumWorkflowTest, AProductOfUnknownSizeIsRefusedInsteadOfGivingACanvasOfNoSize) {
  album::AlbumRecord product;
  product.Size = 7;
  editor::AlbumSession s;
  s.record.Name = QStringLiteral("open one");
  EXPECT_FALSE(SetUpNewAlbum(s, product, QStringLiteral("x"), app.path(), 11));
  EXPECT_EQ(prompter.texts(), QStringList({QString::fromUtf8(kUnknownSizeMessage)}));
  EXPECT_EQ(s.record.Name, QStringLiteral("open one"));
}

TEST_F(AlbumWorkflowTest, AProductIsFoundByFileOrByIdentifierInTheAlbumTypeFolder) {
  album::AlbumRecord r;
  r.Name = QStringLiteral("样册");
  r.Size = 1;
  const QString document =
      album::BuildAlbumInfoXml(r).replace("<ALbumPhotoCount>0<", "<ALbumPhotoCount>42<");
  const QString abm = app.path("Data/Album/7001.abm");
  ASSERT_TRUE(album::SaveAlbumFileFromParts(abm, QString(), document));
  // A bare identifier resolves to Data/Album/<id>.abm, and a full path to an existing file is
  // returned as is.
  EXPECT_EQ(ProductAlbumFile(QStringLiteral("7001")), abm);
  EXPECT_EQ(ProductAlbumFile(abm), abm);
  // A relative path that leaves the album type folder, or an identifier with no file, gives an
  // empty string.
  EXPECT_EQ(ProductAlbumFile(QStringLiteral("../Album/7001")), QString());
  EXPECT_EQ(ProductAlbumFile(QStringLiteral("7002")), QString());
  const auto product = ReadProductAlbum(abm);
  ASSERT_TRUE(product.has_value());
  EXPECT_EQ(product->Name, QStringLiteral("样册"));
  EXPECT_EQ(product->PhotoCount, 42);
  // A file of only a few bytes is not read as a product.
  EXPECT_FALSE(ReadProductAlbum(app.write("bad.abm", "ABUMxx")).has_value());
}

TEST_F(AlbumWorkflowTest, MyAlbumsAreListedDepthFirstLeavingOutUnreadableFiles) {
  writeAlbumFile("b/b.alb", "B");
  writeAlbumFile("a/a.alb", "A");
  writeAlbumFile("a/inner/deep.ALB", "Deep");
  writeAlbumFile("top.alb", "Top");
  app.write("My Albums/c/broken.alb", "ABUM");
  // A link back to the albums folder would recurse forever if followed.
  QFile::link(albums(), albums() + "/a/loop");  // never followed

  QStringList names;
  for (const MyAlbum& a : ListMyAlbums(albums())) names << a.entry.name;
  // Names come from the files' own records. The loose top-level file comes first, then folder a
  // and its inner folder before b, although b was written first. The upper-case extension is found
  // and the broken file is left out.
  EXPECT_EQ(names, QStringList({"Top", "A", "Deep", "B"}));
  EXPECT_TRUE(ListMyAlbums(albums()).front().entry.modified.isValid());

  struct Cancelled : platform::Progress {
    bool cancelRequested() const override { return true; }
  } cancelled;
  // When cancellation is requested, the listing returns nothing.
  EXPECT_TRUE(ListMyAlbums(albums(), &cancelled).empty());
}

TEST_F(AlbumWorkflowTest, OpeningAMissingFileSaysSoAndRunsNoJob) {
  editor::AlbumSession s;
  jobs::JobRunner runner(s, {});
  // A missing file is reported before any job is started, so no job command is recorded.
  const jobs::JobResult result = OpenAlbumFile(runner, app.path("gone.alb"), nullptr);
  EXPECT_EQ(result.outcome, jobs::JobOutcome::NotRun);
  EXPECT_TRUE(runner.CurrentJobCommand.isEmpty());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("指定的相册文件不存在,请重新指定"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("提示"));

  test::AlbumFixture album({.spreads = 3});
  ASSERT_TRUE(editor::SaveAlbumFile(album.session, album.session.albumFilePath()));
  // A saved fixture album opens through the OPENALBUM job into the runner's session `s`, which
  // then holds its 3 spreads.
  EXPECT_EQ(OpenAlbumFile(runner, album.session.albumFilePath(), nullptr).outcome,
            jobs::JobOutcome::Done);
  EXPECT_EQ(runner.CurrentJobCommand, QStringLiteral("OPENALBUM"));
  EXPECT_EQ(s.record.PageCount, 3);

  prompter.answerFiles({album.session.albumFilePath()});
  EXPECT_EQ(ChooseAlbumFile(), album.session.albumFilePath());
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("开启相册"));
  // With no folder given, the file dialog starts in the default albums folder.
  EXPECT_EQ(prompter.shown().back().start, DefaultAlbumsFolder());
  // The folder last chosen from, while it is there.
  ChooseAlbumFile(album.folder.path());
  EXPECT_EQ(prompter.shown().back().start, album.folder.path());
  // A last folder that no longer exists falls back to the default start.
  ChooseAlbumFile(album.folder.path(QStringLiteral("gone")));
  EXPECT_EQ(prompter.shown().back().start, DefaultAlbumsFolder());
}

TEST_F(AlbumWorkflowTest, DeletingAnAlbumAsksThenTakesItsFolderButNeverAnotherAlbum) {
  const QString trip = writeAlbumFile("trip/trip.alb", "旅行");
  app.write("My Albums/trip/image/a.jpg", "jpeg");
  const QString loose = writeAlbumFile("loose.alb", "散");
  const QString outer = writeAlbumFile("outer/outer.alb", "外");
  writeAlbumFile("outer/inner/inner.alb", "内");
  // Builds the listing entry from the file's own record, as the album list would.
  const auto entry = [&](const QString& path) { return MyAlbum{path, *album::ReadAlbumListEntry(path)}; };

  // With no answer queued, the question defaults to No and nothing is deleted.
  EXPECT_FALSE(DeleteMyAlbum(entry(trip), albums()));  // No by default
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除相册 \"旅行\" 吗？"}));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("删除相册"));
  EXPECT_TRUE(QFileInfo::exists(trip));

  // One Yes is queued for each of the three deletions that follow.
  prompter.answerQuestions({true, true, true});
  // The album's whole folder goes, image subfolder included.
  EXPECT_TRUE(DeleteMyAlbum(entry(trip), albums()));
  EXPECT_FALSE(QFileInfo::exists(app.path("My Albums/trip")));
  // An album file straight in My Albums, or one whose folder holds another
  // album: only the album file goes.
  EXPECT_TRUE(DeleteMyAlbum(entry(loose), albums()));
  EXPECT_FALSE(QFileInfo::exists(loose));
  EXPECT_TRUE(DeleteMyAlbum(entry(outer), albums()));
  EXPECT_FALSE(QFileInfo::exists(outer));
  EXPECT_TRUE(QFileInfo::exists(albums() + "/outer/inner/inner.alb"));
  // Deletions never remove the albums folder itself.
  EXPECT_TRUE(QFileInfo::exists(albums()));

  // The file is gone already: the deletion fails and says so.
  prompter.clear();
  prompter.answerQuestions({true});
  // The question is answered Yes, but the file is already gone, so the error notice follows it.
  EXPECT_FALSE(DeleteMyAlbum(MyAlbum{loose, {QStringLiteral("散")}}, albums()));
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("删除相册 \"散\" 时发生错误，请稍候再试。"));
  EXPECT_EQ(prompter.shown().back().title, QStringLiteral("删除相册"));
}

TEST_F(AlbumWorkflowTest, ClosingAsksUnlessQuietAndSavesTheSpreadAndTheAlbum) {
  test::AlbumFixture album({.spreads = 3, .currentSpread = 1});
  editor::AlbumSession& s = album.session;
  // A frame is added to the current spread (1) after the fixture is set up, so the saved page
  // shows whether the spread was saved on close.
  test::AddTestFrame(s.canvas, QRect(510, 10, 100, 100), 1);
  const QString albumFile = s.albumFilePath();

  // A non-quiet close asks first. No, also the default, returns false and writes no album file.
  EXPECT_FALSE(CloseWithSave(s, false));  // No by default: nothing saved
  EXPECT_EQ(prompter.texts(), QStringList({"确定要保存相册书并退出沐朗乐软件吗?"}));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("退出"));
  EXPECT_FALSE(QFileInfo::exists(albumFile));

  prompter.clear();
  prompter.answerQuestions({true});
  EXPECT_TRUE(CloseWithSave(s, false));
  ASSERT_TRUE(album::IsAlbumFile(albumFile));
  editor::AlbumSession reopened;
  ASSERT_TRUE(editor::ReadAlbum(reopened, albumFile, nullptr));
  // The reopened album carries the check result for the added frame, so the current spread was
  // saved before the album file.
  EXPECT_EQ(reopened.record.Pages[1].CheckResult, QStringLiteral("空白图框"));  // the spread was saved

  prompter.clear();
  QFile::remove(albumFile);
  // A quiet close shows nothing and writes the album file again.
  EXPECT_TRUE(CloseWithSave(s, true));
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_TRUE(album::IsAlbumFile(albumFile));

  // With no album open there is nothing to save.
  editor::AlbumSession none;
  // With no album open there is nothing to save, and that counts as success.
  EXPECT_TRUE(SaveOpenAlbum(none));
}

TEST_F(AlbumWorkflowTest, AFailedSaveKeepsTheProgramOpenUnlessTheExitIsQuiet) {
  test::AlbumFixture album({.spreads = 2, .currentSpread = 0});
  editor::AlbumSession& s = album.session;
  // The album file's place is taken by a folder: it cannot be written.
  ASSERT_TRUE(QDir().mkpath(s.albumFilePath()));
  prompter.answerQuestions({true});
  EXPECT_FALSE(CloseWithSave(s, false));
  EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("保存相册失败：")));
  EXPECT_TRUE(CloseWithSave(s, true));
}

TEST_F(AlbumWorkflowTest, ASpreadThatCannotBeSavedStopsTheAlbumFileOnlyWhenAsked) {
  struct Case {
    PageSaveFailure onPageFailure;
    bool albumWritten;
  };
  for (const Case& c :
       {Case{PageSaveFailure::StillSaveAlbum, true}, Case{PageSaveFailure::Stop, false}}) {
    test::AlbumFixture album({.spreads = 2, .currentSpread = 1});
    editor::AlbumSession& s = album.session;
    // The spread's page file is taken by a folder: it cannot be written.
    const QString page = editor::SafePageFilePath(s, 1);
    ASSERT_TRUE(QFile::remove(page));
    ASSERT_TRUE(QDir().mkpath(page));
    const QString albumFile = album.folder.path(QStringLiteral("elsewhere.alb"));
    // Both policies report PageFailed. Only StillSaveAlbum goes on to write the album file.
    EXPECT_EQ(SaveAlbumTo(s, albumFile, c.onPageFailure), AlbumSaveResult::PageFailed);
    EXPECT_EQ(QFileInfo::exists(albumFile), c.albumWritten);
  }
  test::AlbumFixture album({.spreads = 2, .currentSpread = 0});
  const QString albumFile = album.folder.path(QStringLiteral("elsewhere.alb"));
  // With spread 0 current and no page file blocked, the same Stop policy saves, and the result is
  // a valid album file.
  EXPECT_EQ(SaveAlbumTo(album.session, albumFile, PageSaveFailure::Stop), AlbumSaveResult::Saved);
  EXPECT_TRUE(album::IsAlbumFile(albumFile));
}

}  // namespace
}  // namespace vtl::shell
