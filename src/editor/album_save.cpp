#include "editor/album_save.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/album_cover.h"
#include "platform/prompter.h"
#include "platform/temp_files.h"

namespace vtl::editor {

bool SaveAlbumFile(AlbumSession& s, const QString& path) {
  const platform::ScopedTempFile thumbnail;
  // An album without a drawable cover is still saved, with an empty thumbnail.
  // The thumbnail is for album lists on screen: the cover as the page strip
  // shows it.
  if (thumbnail.ok()) {
    DrawAlbumCover(s, thumbnail.path(), kCoverThumbnail, false, kCoverOutputBest,
                   Placeholders::Drawn);
  }
  const QString document = album::BuildAlbumInfoXml(s.record);
  if (album::SaveAlbumFileFromParts(path, thumbnail.path(), document)) return true;
  platform::prompter().info(QStringLiteral("保存相册失败：") + path, QStringLiteral("错误"));
  return false;
}

}  // namespace vtl::editor
