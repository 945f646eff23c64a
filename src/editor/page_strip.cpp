/*
 * Runs the page strip's model: opening and selecting spreads, the add and delete rules with their
 * notices, reordering, and the add-pages dialog with its stored setting. SelectSpread saves the
 * open spread before OpenSpread loads the next one. OpenSpread moves an unreadable file aside and
 * renews CheckResult. Addpage, Subpage and ConfirmAddPages check first, speak to the user through
 * platform::tell or ask, then hand the work to AddSpread, AddSpreads or DeleteSpread. MoveSpread
 * keeps record.Pages and strip in step and corrects currentSpread.
 */
#include "editor/page_strip.h"

#include "editor/page_file.h"
#include "editor/spreads.h"
#include "platform/app_folders.h"
#include "platform/ini_file.h"
#include "platform/user_decision.h"

#include <QFile>
#include <QFileInfo>

namespace vtl::editor {

namespace {

const QString kNotice = QStringLiteral("提示");
const QString kSettingSection = QStringLiteral("SETTING");
const QString kHideAddPagesKey = QStringLiteral("HideAddPagePrompt");

// The range is that of record.Pages, not of the strip.
bool isValidSpread(const AlbumSession& s, int index) {
  return index >= 0 && index < static_cast<int>(s.record.Pages.size());
}

// The checks of "Addpage", their message shown; true when a spread may be added.
bool mayAddSpread(const AlbumSession& s) {
  const std::optional<platform::Notice> refusal = AddpageRefusal(s);
  if (refusal) platform::tell(*refusal);
  return !refusal;
}

template <typename T>
void moveItem(std::vector<T>& items, int from, int to) {
  // Only the upper bound is tested. The item is erased before it is inserted, so `to` is its final
  // index: {A,B,C,D} with from 1 and to 3 becomes {A,C,D,B}.
  if (from >= static_cast<int>(items.size()) || to >= static_cast<int>(items.size())) return;
  T item = std::move(items[from]);
  items.erase(items.begin() + from);
  items.insert(items.begin() + to, std::move(item));
}

}  // namespace

QString ThumbnailColour(const AlbumSession& s, int index) {
  return QString::fromLatin1(index == s.currentSpread ? kCurrentThumbnailColour
                                                      : kOtherThumbnailColour);
}

QString PageNumberCaption(const AlbumSession& s) {
  if (s.currentSpread < 0 || s.currentSpread >= static_cast<int>(s.strip.size())) return {};
  return QStringLiteral("页码：") + album::SpreadCaption(s.currentSpread);
}

namespace {

// A page file that exists but cannot be read is moved aside ("3.pag" ->
// "3.pag.damaged", numbered when taken) before its spread is shown blank, so
// that leaving the spread, which saves it, never writes over what might still
// be recovered from it.
void keepDamagedPageFile(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QString aside = path + QStringLiteral(".damaged");
  // Example: if "3.pag.damaged" exists, the next tries are "3.pag.damaged2", then
  // "3.pag.damaged3".
  for (int n = 2; QFileInfo::exists(aside); ++n) {
    aside = path + QStringLiteral(".damaged") + QString::number(n);
  }
  QFile::rename(path, aside);
}

}  // namespace

bool OpenSpread(AlbumSession& s, int index) {
  if (!isValidSpread(s, index)) return false;
  s.currentSpread = index;
  const QString path = SafePageFilePath(s, index);
  const bool loaded = LoadPageFile(s, path);
  // The failed path is renamed, so the next save of this spread writes a fresh file at that path.
  if (!loaded) keepDamagedPageFile(path);
  // The check is taken from the canvas just loaded, which is the blank spread when the load
  // failed.
  s.record.Pages[index].CheckResult = ComputeCheckResult(s);
  return loaded;
}

bool SelectSpread(AlbumSession& s, int index) {
  if (!s.isOpen() || index == s.currentSpread || !isValidSpread(s, index)) return false;
  // A current index out of range, as before any spread is open, skips the save. A failed save
  // returns before the canvas is touched.
  if (isValidSpread(s, s.currentSpread) && !SavePageFile(s, SafePageFilePath(s, s.currentSpread))) {
    return false;
  }
  // A load failure still counts as a change, since the picked spread is now current, though blank.
  OpenSpread(s, index);
  return true;
}

std::optional<platform::Notice> AddpageRefusal(const AlbumSession& s) {
  // This is tested before the cover rule, so on the cover at the maximum the maximum message is
  // shown.
  if (s.record.PageCount >= s.record.MaxPage) {
    return platform::Notice{QStringLiteral("相册页数已经达到最大数量"), kNotice};
  }
  if (s.currentSpread == 0) return platform::Notice{QStringLiteral("封面和扉页之间不能加页"), kNotice};
  return std::nullopt;
}

std::optional<platform::Notice> SubpageRefusal(const AlbumSession& s, int k) {
  if (k == 0) return platform::Notice{QStringLiteral("封底和封面不能删除"), kNotice};
  if (k == 1) return platform::Notice{QStringLiteral("扉页不能删除"), kNotice};
  if (s.record.PageCount <= s.record.MinPage) {
    return platform::Notice{QStringLiteral("相册页数已经达到最小数量，不能再删除页面"), kNotice};
  }
  return std::nullopt;
}

platform::Question SubpageQuestion(int k) {
  // Example: k = 3 asks about pages 5 and 6.
  return {QStringLiteral("确定要删除页面 %1 和 %2 吗?").arg(2 * k - 1).arg(2 * k), kNotice, false};
}

bool Addpage(AlbumSession& s, const SaveAlbumFileFn& saveAlbumFile) {
  if (!s.isOpen() || !mayAddSpread(s)) return false;
  return AddSpread(s, saveAlbumFile);
}

bool Subpage(AlbumSession& s, int k, const SaveAlbumFileFn& saveAlbumFile) {
  if (!s.isOpen() || !isValidSpread(s, k)) return false;
  if (const std::optional<platform::Notice> refusal = SubpageRefusal(s, k)) {
    platform::tell(*refusal);
    return false;
  }
  if (!platform::ask(SubpageQuestion(k))) return false;
  return DeleteSpread(s, k, saveAlbumFile);
}

bool CanMoveSpread(int from, int to, int spreadCount) {
  // Example with 6 spreads: from 3 to 3 or to 4 is refused, from 2 to 6 moves spread 2 to the end,
  // and any `to` below 2 is refused.
  return from >= 2 && from < spreadCount && to >= 2 && to <= spreadCount && to != from &&
         to != from + 1;
}

bool MoveSpread(AlbumSession& s, int from, int to,
                const std::function<bool(AlbumSession&)>& saveAlbumFile) {
  if (!CanMoveSpread(from, to, static_cast<int>(s.record.Pages.size()))) return false;
  // A forward move's erase shifts the target down one place. From 2 to 5 gives landing 4, so
  // [0,1,2,3,4,5] becomes [0,1,3,4,2,5], with 2 standing before 5.
  const int landing = from < to ? to - 1 : to;
  moveItem(s.record.Pages, from, landing);
  moveItem(s.strip, from, landing);

  int& current = s.currentSpread;
  if (current == from) {
    current = landing;
  } else if (from < to && current > from && current < to) {
    --current;
  } else if (to < from && current >= to && current < from) {
    ++current;
  }
  // The writer's result is not used, so the move reports true once the entries have moved.
  if (saveAlbumFile) saveAlbumFile(s);
  return true;
}

AddPagesDialog MakeAddPagesDialog(const AlbumSession& s) {
  AddPagesDialog dialog;
  // Example: MaxPage 40 and PageCount 15 offer 2 to 10. A bound below 2 leaves the list empty.
  for (int pages = 2; pages <= s.record.MaxPage - 2 * s.record.PageCount; ++pages) {
    dialog.pageCounts.append(pages);
  }
  return dialog;
}

// An odd count rounds up, so 5 pages make 3 spreads. Zero or negative makes none.
int SpreadsForPages(int pages) { return pages > 0 ? (pages + 1) / 2 : 0; }

int ConfirmAddPages(AlbumSession& s, const AddPagesDialog& dialog) {
  // The choice is stored before any check, so it holds even when nothing is added.
  if (dialog.dontShowAgain) SetAddPagesPromptHidden(true);
  if (dialog.selected < 0 || dialog.selected >= dialog.pageCounts.size()) return 0;
  if (!s.isOpen() || !mayAddSpread(s)) return 0;
  const int wanted = SpreadsForPages(dialog.pageCounts[dialog.selected]);
  return AddSpreads(s, wanted, dialog.autoTemplates);
}

bool AddPagesPromptHidden() {
  // Only the exact text "1" hides the dialog. A missing key or any other value shows it.
  return platform::ReadIniString(kSettingSection, kHideAddPagesKey, platform::settingsFile()) ==
         QLatin1String("1");
}

bool SetAddPagesPromptHidden(bool hidden) {
  return platform::WriteIniString(kSettingSection, kHideAddPagesKey,
                                  hidden ? QStringLiteral("1") : QStringLiteral("0"),
                                  platform::settingsFile());
}

}  // namespace vtl::editor
