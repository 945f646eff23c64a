#include "shell/price_pages.h"

namespace vtl::shell {

QString PriceSpreadsText(int pages) {
  const int whole = (pages + 1) / 2;
  // An even count leaves a half; integer arithmetic keeps it exact.
  return pages % 2 == 0 ? QString::number(pages / 2) + QStringLiteral(".5") : QString::number(whole);
}

QString AlbumPricePath(int sizeClass, int spreads) {
  return QString::fromLatin1(kAlbumPricePath) + QString::number(sizeClass) + QStringLiteral("&page=") +
         QString::number(spreads);
}

QString NoAlbumPricePath(int sizeClass, int pages) {
  return QString::fromLatin1(kNoAlbumPricePath) + QString::number(sizeClass) + QStringLiteral("&page=") +
         PriceSpreadsText(pages);
}

}  // namespace vtl::shell
