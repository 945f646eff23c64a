#pragma once
// The product window without its window: the product albums of one size
// class, the texts it shows, next, package installation and deletion.
#include "album/album_list_entry.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace vtl::shell {

// Panels 0..2 list the size classes; panel 3 is the service's sample page.
inline constexpr int kProductPanelCount = 4;
inline constexpr int kServicePanel = 3;

inline constexpr char kProductWindowTitle[] = "选择相册模版";
inline constexpr char kServicePanelCaption[] = "在线样册";
inline constexpr char kProcessingProductText[] = "正在处理数据，请稍候...";
// Shown in the book's place, followed by the file name.
inline constexpr char kProductUnreadableText[] = "无法读取相册模版：";
inline constexpr char kChooseProductFirst[] = "请先选择相册模版";
inline constexpr char kProductNoticeTitle[] = "提示";
inline constexpr char kChoosePackageTitle[] = "请选择您从网站下载的模版文件";
inline constexpr char kPackageFilter[] = "Tpk file(*.Tpk)|*.Tpk";
inline constexpr char kDeleteProductTitle[] = "删除相册";
inline constexpr char kInstallPackageCaption[] = "安装模版";
inline constexpr char kDeleteProductCaption[] = "删除";
inline constexpr char kNextCaption[] = "下一步";
inline constexpr char kCloseProductCaption[] = "关闭";

struct ProductAlbum {
  QString path;                 // the ".abm" file
  album::AlbumListEntry entry;  // name, size class, counts, stored thumbnail
  QImage thumbnail;             // the stored thumbnail decoded, within `thumbSide`; null when none
};

// A panel's caption: the size class's name, or the sample page's.
QString ProductPanelCaption(int panel);

// A list entry's caption: the product's name over the catalogue caption
// (size name, pages, photos), so products of one class tell apart.
QString ProductItemCaption(const album::AlbumListEntry& entry);

// ListProductAlbums's size class for the products of all three panels.
inline constexpr int kEverySizeClass = -1;

// Every "*.abm" file (extension in any case) of the application folder's
// "Data\Album\" whose "AlbumSize" is `sizeClass`, by file name; with
// kEverySizeClass those of classes 0, 1 and 2, by class, then by file name.
// Files whose document cannot be read are left out. Reads and decodes: call
// it off the user-interface thread.
std::vector<ProductAlbum> ListProductAlbums(int sizeClass, int thumbSide = 160);

// The player page of the template-set preview: "Data\flash\Flip.html".
QString ProductPlayerPage();

// Next: true when a product is chosen; otherwise "请先选择相册模版" ("提示").
bool ConfirmProductChosen(const QString& currentAlbumName);

// Install: the file choice "请选择您从网站下载的模版文件" with
// "Tpk file(*.Tpk)|*.Tpk", then the package installation (which tells its
// outcome). The installed product's size class and "AlbumID" on success.
struct InstalledProduct {
  int sizeClass = 0;
  QString albumId;
};
std::optional<InstalledProduct> InstallDownloadedPackage();

// Delete: "确定要删除样册相册 \"NAME\" 吗？" ("删除相册", Yes/No); on Yes the
// ".abm" file goes. A failure gets "删除相册 \"NAME\" 时发生错误，请稍候再试。"
// ("删除相册"). True when deleted.
bool DeleteProductAlbum(const ProductAlbum& product);

}  // namespace vtl::shell
