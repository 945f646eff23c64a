/*
 * Leads from the product window, through the album-name dialog and the photo selection, to a new
 * album file. RunNewAlbumRoad loops on the product chooser, and each chosen product goes to
 * AlbumNameDialog with page limits from WithCataloguePageLimits; the dialog's price link goes
 * through OpenNoAlbumPrice. An accepted name yields a NewAlbumFolder, and a fresh AlbumSession is
 * set up there. A JobRunner with its own PhotoSelection then drives the photo window. The path is
 * returned only when the album file exists and the folder commits.
 */
#include "shell/ui/new_album_road.h"

#include "album/album_record.h"
#include "editor/album_session.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_selection.h"
#include "jobs/ui/photo_select_window.h"
#include "online/catalogue_lookup.h"
#include "shell/album_workflow_create.h"
#include "shell/price_pages.h"
#include "shell/product_catalogue.h"
#include "shell/program_settings.h"
#include "shell/ui/album_name_dialog.h"
#include "shell/ui/web_windows.h"

#include <QFileInfo>

namespace vtl::shell::ui {

album::AlbumRecord WithCataloguePageLimits(const album::AlbumRecord& product, const QString& catalogueFile) {
  album::AlbumRecord offered = product;
  // Spread limits become numbered pages through album::NumberedPageCount; a limit of zero or below
  // stays 0.
  const auto pagesOf = [](int spreads) { return spreads > 0 ? album::NumberedPageCount(spreads) : 0; };
  online::PageLimits limits{pagesOf(product.MinPage), pagesOf(product.MaxPage)};
  // Not found: the product's own stay.
  online::LookupPageLimits(catalogueFile.isEmpty() ? online::CatalogueCacheFile() : catalogueFile,
                           product.ProductId, limits);
  // limits now holds the catalogue's counts when the product was found, else the spread-derived
  // counts set above; only the copy changes.
  offered.MinPage = limits.fewest;
  offered.MaxPage = limits.most;
  return offered;
}

void OpenNoAlbumPrice(QWidget* over, const ProgramSettings& settings, const album::AlbumRecord& product,
                      int pages) {
  WebWindows* windows = webWindows();
  // Without the web windows there is no price window, and the link does nothing.
  if (!windows) return;
  windows->runPrice(settings, {ServicePageUrl(settings, NoAlbumPricePath(product.Size, pages)), {}}, over);
}

QString RunNewAlbumRoad(QWidget* parent, const NewAlbumRoad& road) {
  WebWindows* windows = webWindows();
  // Without the web windows the road ends at once with "", as when the user stops.
  if (!windows) return {};
  // A negative panel picks kServicePanel; a null road.settings passes a default ProgramSettings
  // built for this call.
  const std::unique_ptr<ProductChooser> products = windows->newProductWindow(
      road.panel < 0 ? kServicePanel : road.panel, parent, road.settings ? *road.settings : ProgramSettings(),
      road.download);
  // Cancelling the name brings the products back, as the name dialog opens
  // over them.
  while (products->choose()) {
    AlbumNameDialog naming(WithCataloguePageLimits(products->chosenProduct(), road.catalogueFile), parent);
    naming.setPriceOpener([&road](QWidget* over, const album::AlbumRecord& product, int pages) {
      OpenNoAlbumPrice(over, road.settings ? *road.settings : ProgramSettings(), product, pages);
    });
    // A rejected name, or one that yields no folder, goes back round to the product chooser
    // instead of ending the road.
    if (naming.exec() != QDialog::Accepted) continue;
    const std::unique_ptr<NewAlbumFolder> place = naming.takeAlbumFolder();
    if (!place) continue;

    editor::AlbumSession fresh;
    // A failed set-up ends the whole road with "" rather than returning to the products.
    if (!SetUpNewAlbum(fresh, products->chosenProduct(), naming.name(), naming.folder(),
                       naming.pages()))
      return {};
    fresh.albumFolder = place->buildFolder();
    jobs::PhotoSelection selection;
    // The runner and selection are local, so the photo window works only on fresh and never on the
    // open album's session.
    jobs::JobRunner runner(fresh, jobs::StandardJobWorkers(selection));
    jobs::ui::PhotoSelectWindow photos(selection, runner,
                                       jobs::ui::PhotoSelectWindow::Purpose::CreateAlbum, parent);
    photos.setPrompt(naming.photoPrompt());
    photos.setProgramSettings(road.settings);
    // Cancelling the photo window ends the road, unlike cancelling the name.
    if (photos.exec() != QDialog::Accepted) return {};
    // A cancelled build still wrote what it had; a failed one wrote nothing.
    if (!QFileInfo(fresh.albumFilePath()).isFile() || !place->commit(fresh)) return {};
    return fresh.albumFilePath();
  }
  return {};
}

}  // namespace vtl::shell::ui
