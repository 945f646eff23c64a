#pragma once
// Where a new album is built: a fresh folder beside its place, which the
// album takes only once its album file is written. An album of the same name
// that it replaces stays whole until then and is deleted last, so a failure
// or a kill leaves the old album or the new one, never neither.
#include "editor/album_session.h"

#include <QString>

namespace vtl::shell {

class NewAlbumFolder {
 public:
  NewAlbumFolder(QString buildFolder, QString finalFolder);
  // Removes the build folder unless it was put in place.
  ~NewAlbumFolder();
  NewAlbumFolder(const NewAlbumFolder&) = delete;
  NewAlbumFolder& operator=(const NewAlbumFolder&) = delete;

  const QString& buildFolder() const { return m_build; }
  const QString& finalFolder() const { return m_final; }

  // Puts the built album in place of whatever album had its name; the
  // session's album folder and its pool's photo paths follow. When that
  // cannot be done the old album stays as it was, the user is told
  // ("该相册不能被覆盖，请您重新命名相册") and false comes back.
  bool commit(editor::AlbumSession& s);

 private:
  QString m_build;
  QString m_final;
  bool m_committed = false;
};

}  // namespace vtl::shell
