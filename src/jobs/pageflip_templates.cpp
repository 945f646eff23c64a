// The template-set preview of a product: each page is the stored preview
// picture of the template the product names for it.
#include "jobs/pageflip_data.h"

#include "canvas/photo_decoder.h"
#include "editor/template_set.h"
#include "jobs/pageflip_document.h"
#include "jobs/pageflip_folder.h"
#include "jobs/pageflip_halves.h"
#include "jobs/pageflip_pictures.h"
#include "template/template_file.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace vtl::jobs {

namespace {

// Right of the cover, left and right of every later spread, left of the cover.
std::vector<QString> templateOrder(const album::AlbumRecord& product) {
  const int spreads = std::min(product.PageCount, static_cast<int>(product.Pages.size()));
  std::vector<QString> order;
  if (spreads < 1) return order;
  order.push_back(product.Pages[0].TemplateRight);
  for (int i = 1; i < spreads; ++i) {
    order.push_back(product.Pages[i].TemplateLeft);
    order.push_back(product.Pages[i].TemplateRight);
  }
  order.push_back(product.Pages[0].TemplateLeft);
  return order;
}

// The stored preview, when it is a picture that decodes.
QByteArray templatePreview(const QString& identifier) {
  const QString path = editor::TemplatePathOfId(identifier);
  QByteArray bytes;
  if (path.isEmpty() || !templates::ReadTemplateSection(path, QStringLiteral("PRE"), bytes)) {
    return {};
  }
  if (canvas::decodePhotoData(bytes).isNull()) return {};
  return bytes;
}

}  // namespace

PageflipOutcome WritePageflipTemplates(const album::AlbumRecord& product, const QString& xmlPath,
                                       platform::Progress& progress) {
  PageflipOutcome outcome;
  QFile::remove(PageflipScriptPath(xmlPath));
  QFile::remove(xmlPath);

  const std::vector<QString> order = templateOrder(product);
  if (order.empty()) {
    outcome.error = QStringLiteral("产品中没有页面");
    return outcome;
  }
  const QString folder = PageflipPreviewFolder();
  PictureFolderRenewal renewal;
  if (!renewal.renew(folder, true, outcome.error)) return outcome;
  PageflipPictureFolder pictures(folder, true, QString());
  int blankWidth = 500, blankHeight = 500;
  PageflipPageSize(product.Size, blankWidth, blankHeight);
  const QSize blankSize = product.Width > 0 && product.Height > 0
                              ? QSize(product.Width, product.Height)
                              : QSize(blankWidth, blankHeight);

  const PageflipRun run = RunPageflipTasks(
      static_cast<int>(order.size()),
      [&](int page) {
        PageflipTaskResult result;
        QByteArray picture = templatePreview(order[page]);
        // A page the product leaves without template (the flyleaf's left,
        // the inside of the cover) is a blank page; a named template that
        // cannot be read is one too, and is reported.
        if (picture.isEmpty()) {
          result.blank = !order[page].isEmpty();
          picture = BlankPagePicture(blankSize);
        }
        result.pageFiles << pictures.write(picture, result.error);
        return result;
      },
      progress, QString());
  pictures.removeReservations();
  if (run.cancelled || !run.error.isEmpty()) {
    RemovePictureFolder(folder);
    outcome.cancelled = run.cancelled;
    outcome.error = run.error;
    return outcome;
  }
  std::vector<PageflipPage> pages;
  QStringList missing;
  for (int page = 0; page < static_cast<int>(run.results.size()); ++page) {
    pages.push_back({run.results[page].pageFiles.value(0), false});
    if (run.results[page].blank) {
      outcome.blankSpreads << page;
      missing << order[page];
    }
  }
  if (!WritePageflipDocument(xmlPath, product.Size, pages, outcome.error)) {
    RemovePictureFolder(folder);
    return outcome;
  }
  outcome.pageCount = static_cast<int>(pages.size());
  outcome.ok = missing.isEmpty();
  if (!outcome.ok) {
    outcome.error = QStringLiteral("模版文件已损坏，已用空白页代替：") +
                    missing.join(QStringLiteral(", "));
  }
  progress.setPercent(100);
  return outcome;
}

}  // namespace vtl::jobs
