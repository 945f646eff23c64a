#pragma once
// The page strip as a model: which spread is open, the rules of the page set
// (cover and flyleaf fixed, PageCount between MinPage and MaxPage) with their
// messages, reordering, captions, thumbnail colours and the add-pages dialog.
// The strip window only shows this.
#include "editor/album_session.h"
#include "editor/spreads.h"
#include "platform/user_decision.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vtl::editor {

// Thumbnail background of the open spread and of the others ("r,g,b").
inline constexpr char kCurrentThumbnailColour[] = "153,204,51";
inline constexpr char kOtherThumbnailColour[] = "245,245,245";
QString ThumbnailColour(const AlbumSession& s, int index);

// "页码：" + the strip caption of the open spread; "" when none is open.
QString PageNumberCaption(const AlbumSession& s);

// Makes spread `index` current and loads it, without saving the open one;
// its CheckResult is renewed. False when the page file could not be read (a
// blank spread is then shown).
bool OpenSpread(AlbumSession& s, int index);

// The user picked a thumbnail: nothing when it is the open spread, out of
// range or no album is open; otherwise the open spread is saved and the
// picked one opened. False when nothing changed or a save failed (the
// open spread then stays, so no edit is lost).
bool SelectSpread(AlbumSession& s, int index);

// Why "Addpage" refuses: "相册页数已经达到最大数量" when PageCount >= MaxPage
// (tested first), "封面和扉页之间不能加页" on the cover spread, titled "提示";
// nothing when a spread may be added.
std::optional<platform::Notice> AddpageRefusal(const AlbumSession& s);

// Why "Subpage" refuses spread k: "封底和封面不能删除" for k = 0, "扉页不能删除"
// for k = 1, "相册页数已经达到最小数量，不能再删除页面" when PageCount <= MinPage,
// titled "提示"; nothing when it may be deleted after SubpageQuestion.
std::optional<platform::Notice> SubpageRefusal(const AlbumSession& s, int k);
// "确定要删除页面 " + (2k - 1) + " 和 " + 2k + " 吗?", titled "提示", No by default.
platform::Question SubpageQuestion(int k);

// For a front end without a facade: AddpageRefusal shown through the
// prompter, otherwise AddSpread. True when a spread was added (and, with
// `saveAlbumFile`, listed by the album file).
bool Addpage(AlbumSession& s, const SaveAlbumFileFn& saveAlbumFile = {});

// For a front end without a facade: SubpageRefusal shown, otherwise
// SubpageQuestion asked and on Yes DeleteSpread(k, saveAlbumFile). True when
// the spread was deleted.
bool Subpage(AlbumSession& s, int k, const SaveAlbumFileFn& saveAlbumFile = {});

// Whether dragging spread `from` to stand before spread `to` moves anything
// (also whether the insertion marker shows): the cover and the flyleaf never
// move and nothing goes before or between them (to >= 2, from >= 2); dropping
// a spread before or just after itself changes nothing. `to` == spreadCount
// means after the last spread.
bool CanMoveSpread(int from, int to, int spreadCount);

// Moves spread `from` to stand before the spread that was at `to`: the entry
// and its strip item move, CurrentSpread follows, captions are renewed, then
// `saveAlbumFile` (the caller's album-file writer, may be empty) is run.
// False when CanMoveSpread refuses.
bool MoveSpread(AlbumSession& s, int from, int to,
                const std::function<bool(AlbumSession&)>& saveAlbumFile);

// The add-pages dialog ("新增页面").
struct AddPagesDialog {
  QString title = QStringLiteral("新增页面");
  QString text = QStringLiteral("您的相册还可以再添加页数，是否要继续加页");
  QString autoTemplatesText = QStringLiteral("自动选择模版填充页面");
  QString dontShowAgainText = QStringLiteral("以后不再显示该提示");
  QList<int> pageCounts;  // 2, 3, 4 ... MaxPage - 2 x PageCount
  int selected = 0;       // index into pageCounts
  bool autoTemplates = false;
  bool dontShowAgain = false;
};

AddPagesDialog MakeAddPagesDialog(const AlbumSession& s);
// Spreads added for a chosen number of pages: one per two pages, an odd
// count rounded up (a spread cannot be half added).
int SpreadsForPages(int pages);
// The dialog was confirmed: stores "do not show again", then adds
// SpreadsForPages of the chosen count with AddSpread after the open spread,
// never beyond MaxPage and never between the cover and the flyleaf (the
// "Addpage" messages apply), laid out with the album's own templates when
// the dialog's autoTemplates is set. Returns the number of spreads added.
int ConfirmAddPages(AlbumSession& s, const AddPagesDialog& dialog);
// True when the user chose not to see the dialog again; kept in the
// program's settings file.
bool AddPagesPromptHidden();
// Stores that choice; false when the settings file could not be written.
bool SetAddPagesPromptHidden(bool hidden);

}  // namespace vtl::editor
