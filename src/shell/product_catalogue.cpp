/*
 * Lists the product albums kept as ".abm" files in the application's album folder and turns them
 * into what the product window shows, along with the window's next, install and delete steps.
 * ListProductAlbums reads each file's list entry, keeps those of the wanted size class, decodes
 * and shrinks the stored thumbnail, then orders the result by class. The caption helpers shape the
 * panel and item texts. The remaining functions each wrap one user step and speak through
 * platform::prompter().
 */
#include "shell/product_catalogue.h"

#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "template/template_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vtl::shell {
namespace {

// Wraps an album name in double quotes for the delete messages, so an empty name still shows as
// "".
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

QString ProductPanelCaption(int panel) {
  if (panel == kServicePanel) return QString::fromUtf8(kServicePanelCaption);
  // Any panel other than kServicePanel is taken as a size class number.
  return album::SizeClassName(panel);
}

QString ProductItemCaption(const album::AlbumListEntry& entry) {
  const QString counts = album::CatalogueCaption(entry);
  // An unnamed entry shows only the counts line; otherwise the name sits on its own line above
  // them.
  return entry.name.isEmpty() ? counts : entry.name + QLatin1Char('\n') + counts;
}

std::vector<ProductAlbum> ListProductAlbums(int sizeClass, int thumbSide) {
  std::vector<ProductAlbum> out;
  const QDir folder(platform::appPath(QString::fromUtf8(platform::kAlbumTypeFolder)));
  const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.abm")},
                                                   QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& file : files) {
    std::optional<album::AlbumListEntry> entry = album::ReadAlbumListEntry(file.filePath());
    if (!entry) continue;
    // With kEverySizeClass (-1) only classes 0, 1 and 2 pass, so an entry of class 3 or of a
    // negative class is dropped; otherwise the class must match exactly.
    const bool wanted = sizeClass == kEverySizeClass ? entry->size >= 0 && entry->size < kServicePanel
                                                     : entry->size == sizeClass;
    if (!wanted) continue;
    ProductAlbum product{file.filePath(), *entry, {}};
    if (!entry->thumbnail.isEmpty()) {
      QImage picture = QImage::fromData(entry->thumbnail);
      if (!picture.isNull()) {
        // Only a picture larger than thumbSide on either side is shrunk, and it keeps its shape:
        // 320 by 240 with thumbSide 160 becomes 160 by 120, while 100 by 80 stays as it is.
        product.thumbnail = picture.width() > thumbSide || picture.height() > thumbSide
                                ? picture.scaled(thumbSide, thumbSide, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation)
                                : picture;
      }
    }
    product.entry.thumbnail.clear();  // decoded above; the bytes are not needed again
    out.push_back(std::move(product));
  }
  // By class, each class still by file name.
  std::stable_sort(out.begin(), out.end(), [](const ProductAlbum& a, const ProductAlbum& b) {
    return a.entry.size < b.entry.size;
  });
  return out;
}

QString ProductPlayerPage() {
  return platform::appPath(QString::fromLatin1(platform::kFlashFolder) + QStringLiteral("\\Flip.html"));
}

bool ConfirmProductChosen(const QString& currentAlbumName) {
  if (!currentAlbumName.isEmpty()) return true;
  platform::prompter().info(QString::fromUtf8(kChooseProductFirst),
                            QString::fromUtf8(kProductNoticeTitle));
  return false;
}

std::optional<InstalledProduct> InstallDownloadedPackage() {
  const QString file = platform::prompter().chooseFile(QString::fromUtf8(kChoosePackageTitle),
                                                       QString::fromUtf8(kPackageFilter), QString());
  if (file.isEmpty()) return std::nullopt;
  InstalledProduct installed;
  // The package step fills albumId and sizeClass through its reference arguments, and they are
  // returned only when it reports success.
  if (!templates::InstallTemplatePackage(file, installed.albumId, installed.sizeClass)) {
    return std::nullopt;
  }
  return installed;
}

bool DeleteProductAlbum(const ProductAlbum& product) {
  const QString title = QString::fromUtf8(kDeleteProductTitle);
  const QString name = product.entry.name;
  if (!platform::prompter().question(
          QStringLiteral("确定要删除样册相册 ") + quoted(name) + QStringLiteral(" 吗？"), title, false)) {
    return false;
  }
  const bool deleted = QFile::remove(product.path) && !QFileInfo::exists(product.path);
  if (!deleted) {
    platform::prompter().info(
        QStringLiteral("删除相册 ") + quoted(name) + QStringLiteral(" 时发生错误，请稍候再试。"), title);
  }
  return deleted;
}

}  // namespace vtl::shell
