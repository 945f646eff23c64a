#pragma once
// The album information record: page geometry, product, cover, page range,
// name and the spreads of an album. It lives in the album file and in product
// album files as the AlbumInfo document (album_info_xml.h).
#include <QString>

#include <vector>

namespace vtl::album {

// One spread of the album, in book order.
struct SpreadEntry {
  QString PageFile;       // "page\" + number + ".pag", relative to the album folder
  QString UsedFiles;      // the photos the spread uses, as the page editor writes them
  QString TemplateLeft;   // template identifier of the left page
  QString TemplateRight;  // template identifier of the right page
  QString CheckResult;    // result of the album check; "OK" when it passed

  bool operator==(const SpreadEntry&) const = default;
};

struct AlbumRecord {
  int Width = 0;   // page canvas size in pixels
  int Height = 0;
  float RealWidth = 0;  // physical page size, in Unit
  float RealHeight = 0;
  int Size = 0;  // size class: 0 landscape, 1 square, 2 portrait
  int Unit = 0;
  int Res = 0;
  int PageCount = 0;  // number of entries of Pages in use
  int CoverType = 0;
  QString CoverId;
  int Type = 0;
  int ProductId = 0;
  QString Name;
  std::vector<SpreadEntry> Pages;
  int MaxPage = 0;  // most and fewest spreads the product allows
  int MinPage = 0;
  int PhotoCount = 0;  // photos the album is planned for
  int SourceId = 0;    // the product album the album was made from
  // Page size in pixels at output resolution. Not album metadata proper, but it
  // travels in the same document ("RealWidth", "RealHeight").
  int RealPixelWidth = 0;
  int RealPixelHeight = 0;

  bool operator==(const AlbumRecord&) const = default;
};

// Caption of a spread in the page strip: "封底 | 封面" for the cover, "扉页 | 2"
// for the flyleaf, then "3 | 4", "5 | 6", ... Empty for a negative index.
QString SpreadCaption(int index);

// Numbered pages of an album with `spreadCount` spreads: 2n - 1 (the cover
// counts once, the flyleaf's left side not at all). 0 when there are no spreads.
int NumberedPageCount(int spreadCount);

}  // namespace vtl::album
