#pragma once
// Naming a new album (the album-name dialog): the folder box's default and
// browse result, the checks made when the user confirms, in the order the
// user meets them, and the photo estimate handed on to the photo selection.
#include "album/album_record.h"
#include "shell/new_album_folder.h"

#include <QString>

#include <memory>

namespace vtl::shell {

inline constexpr char kNoticeTitle[] = "提示";
inline constexpr char kEmptyNameMessage[] = "请为您的相册命名";
inline constexpr char kAlbumExistsQuestion[] = "该相册已经存在，您是否要覆盖该相册";
inline constexpr char kCannotOverwriteMessage[] = "该相册不能被覆盖，请您重新命名相册";
inline constexpr char kCannotMakeFolderMessage[] =
    "不能创建相册保存路径，请确定您的相册名不包含非法字符";
inline constexpr char kNameTooLongMessage[] = "相册名太长，请使用较短的名称";
inline constexpr char kCannotWriteFolderMessage[] = "不能写入该文件夹，请选择其他文件夹";

// The folder box's default: the application folder's "My Albums".
QString DefaultAlbumsFolder();

// A folder chosen in the folder browser: cut at its first NUL and without a
// trailing separator.
QString FolderFromBrowser(const QString& chosen);

// The album folder for a name and a folder box: folder + "/" + name (the line
// the dialog shows under the boxes).
QString AlbumFolderPath(const QString& folder, const QString& name);

// The dialog's OK, through the program's prompter. In order:
//  1. an empty (or blank) name: "请为您的相册命名";
//  2. a name that is not a plain file name (a separator, "..", a drive or a
//     control character would put the album outside the folder box, or make
//     a replacement take some other folder): "不能创建相册保存路径，请确定您的
//     相册名不包含非法字符";
//  3. a name that makes one of the album's files too long for the file
//     system (its name, or its whole path): "相册名太长，请使用较短的名称";
//  4. the album folder exists: the question "该相册已经存在，您是否要覆盖该相册"
//     (No by default); No stays. Yes is taken only for an album folder (it
//     holds an ".alb" file, or nothing); for anything else:
//     "该相册不能被覆盖，请您重新命名相册". The old album is not touched here:
//     the new one replaces it when it is written (NewAlbumFolder::commit);
//  5. the folder box's path is made and a fresh build folder beside the
//     album's place; a folder that cannot be written (no permission, a
//     read-only disk): "不能写入该文件夹，请选择其他文件夹"; any other failure:
//     the message of step 2.
// All messages are titled "提示". The build folder where the album is to be
// made, or null when the dialog stays open.
std::unique_ptr<NewAlbumFolder> ConfirmAlbumName(const QString& name, const QString& folder);

// The photos a new album needs about: the frame counts (template headers) of
// the first `pages` template files of the product's spreads, two per spread
// (left, right). Missing templates count 0.
int PhotosForPages(const album::AlbumRecord& product, int pages);

// The pages an album made from `chosen` pages in the page box has: a book
// of n spreads has 2n - 1 pages (album::NumberedPageCount), the count the
// product list, the editor and the preview show. Odd counts stay as chosen;
// an even one becomes the album's odd count (SpreadsForChosenPages).
int AlbumPagesForChosen(int chosen);

// The page box for a product: the product's own fewest and most pages
// (MinPage, MaxPage, in pages) where it names them, never outside what a new
// album can have (kFewestNewAlbumPages to kMostNewAlbumPages), both pages an
// album can have (odd: the fewest rounds up, the most down); a product whose
// limits are missing or make no range gets the whole range. `preset` is the
// product's own page count (its PageCount spreads as pages) within the range,
// the fewest when the product has no spreads.
struct PageRange {
  int fewest = 0;
  int most = 0;
  int preset = 0;
};
PageRange NewAlbumPageRange(const album::AlbumRecord& product);

// "您选择的相册模板共 " + pages + " 页" + "，大概需照片 " + photos + " 张".
QString PhotoPrompt(int pages, int photos);

}  // namespace vtl::shell
