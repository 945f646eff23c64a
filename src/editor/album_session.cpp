/*
 * Builds native paths under the album folder: a spread's page file from its stored name, and the
 * album file from the record's name.
 */
#include "editor/album_session.h"

#include "platform/stored_path.h"

namespace vtl::editor {

QString AlbumDocument::pageFilePath(int spread) const {
  if (spread < 0 || spread >= static_cast<int>(record.Pages.size())) return {};
  QString relative = platform::nativeFromStored(record.Pages[spread].PageFile);
  while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
  return albumFolder + QLatin1Char('/') + relative;
}

QString AlbumDocument::albumFilePath() const {
  return albumFolder + QLatin1Char('/') + record.Name + QStringLiteral(".alb");
}

}  // namespace vtl::editor
