#pragma once
// The way to a new album in windows: the product window, the album-name
// dialog over it, then the photo selection, whose "创建相册" builds the album
// (CREATEALBUM) in the progress window. The album is built in a session of
// its own, in a folder beside its place, and put in place only once its file
// is written; the album that is open stays untouched the whole way, so
// stopping anywhere leaves everything as it was.
#include <QString>

#include <functional>

class QWidget;

namespace vtl::album {
struct AlbumRecord;
}

namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::shell::ui {

struct NewAlbumRoad {
  // The product window's first panel (the sample page unless a package was
  // just installed).
  int panel = -1;
  // The photo selection's remembered folder and the service host; null:
  // the defaults.
  ProgramSettings* settings = nullptr;
  // A "vtl://" link followed on the product window's sample page.
  std::function<void(const QString& rest)> download;
  // The service's product catalogue with the page limits the name dialog
  // offers; "" for online::CatalogueCacheFile().
  QString catalogueFile;
};

// The product as the name dialog offers it, its MinPage/MaxPage in numbered
// pages as the dialog's page box counts them: those the catalogue at
// `catalogueFile` names for its ProductId (the catalogue counts pages), else
// the product's own limits, which count spreads, as pages (2n - 1, as the
// host's catalogue gives them). Only the dialog sees these; the album is
// built from the product as it stands.
album::AlbumRecord WithCataloguePageLimits(const album::AlbumRecord& product, const QString& catalogueFile);

// The name dialog's price link: the price window, modal over `over`, on the
// no-album price page of the product's size class and `pages`.
void OpenNoAlbumPrice(QWidget* over, const ProgramSettings& settings, const album::AlbumRecord& product,
                      int pages);

// The new album's file, or "" when the user stopped on the way or the album
// could not be written (the user has been told why).
QString RunNewAlbumRoad(QWidget* parent, const NewAlbumRoad& road);

}  // namespace vtl::shell::ui
