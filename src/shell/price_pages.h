#pragma once
// The service host's price and cart pages as the program asks for them: the
// album's price (its cover mock-up POSTed), the price of a book not made yet
// (from the name dialog's page count) and the cart an upload goes into.
#include <QString>

namespace vtl::shell {

inline constexpr char kAlbumPricePath[] = "/Pro_Price.aspx?size=";
inline constexpr char kNoAlbumPricePath[] = "/Pro_Pricenoparam.aspx?size=";
inline constexpr char kAddToCartPath[] = "/Upload_ASHX/AddProToCart.ashx?sf=1";
inline constexpr char kPriceWindowTitle[] = "价格与订购";
inline constexpr char kPriceLinkCaption[] = "查看价格";

// The page value of a page count: (pages + 1) / 2 not rounded, so 21 gives
// "11" and 20 gives "10.5".
QString PriceSpreadsText(int pages);

// "/Pro_Price.aspx?size=" + size + "&page=" + spreads (the album's PageCount).
QString AlbumPricePath(int sizeClass, int spreads);
// "/Pro_Pricenoparam.aspx?size=" + size + "&page=" + PriceSpreadsText(pages).
QString NoAlbumPricePath(int sizeClass, int pages);

}  // namespace vtl::shell
