#pragma once
// What the album lists show for a container file (product albums on the start
// page, the open-album dialog, the product catalogue): read from the container
// alone, never from the album's page files.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vtl::album {

struct AlbumListEntry {
  QString name;
  int size = 0;        // size class, "AlbumSize"
  int pageCount = 0;   // spreads, "ALbumPageCount"
  int photoCount = 0;  // "ALbumPhotoCount"
  QByteArray thumbnail;  // empty when the file has none
  QDateTime modified;    // the file's last modification
};

// Reads the entry of one container. Element names are matched without regard
// to case below the root element; a missing number is 0. A file without a
// readable thumbnail still gives an entry. Nothing when the "XML" part cannot
// be read or does not parse: such a file is left out of the lists.
std::optional<AlbumListEntry> ReadAlbumListEntry(const QString& path);

// "横册", "方册", "竖册" for size classes 0, 1, 2; empty for any other value.
QString SizeClassName(int size);

// Start page: name + "(" + numbered pages + "页)".
QString ProductListCaption(const AlbumListEntry& entry);

// Open-album dialog: the name (shown bold by the window) and the modification
// time "yyyy-MM-dd hh:mm" (empty when the time is unknown).
struct OpenAlbumCaptionParts {
  QString name;
  QString time;
};
OpenAlbumCaptionParts OpenAlbumCaption(const AlbumListEntry& entry);

// Product catalogue: size name + two blanks + numbered pages + " 页" + "/" +
// photos + " 张". An unknown size class has no name, so the caption then starts
// with the page count, without the blanks.
QString CatalogueCaption(const AlbumListEntry& entry);

}  // namespace vtl::album
