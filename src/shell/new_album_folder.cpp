/*
 * Owns a build folder until commit swaps it into the album's final place; the destructor removes a
 * build that never committed. After a successful swap, commit moves the session's album folder and
 * pool photo paths from the build prefix to the final one.
 */
#include "shell/new_album_folder.h"

#include "platform/folder_swap.h"
#include "platform/prompter.h"
#include "shell/album_workflow_name.h"

#include <QDir>

namespace vtl::shell {

NewAlbumFolder::NewAlbumFolder(QString buildFolder, QString finalFolder)
    : m_build(std::move(buildFolder)), m_final(std::move(finalFolder)) {}

NewAlbumFolder::~NewAlbumFolder() {
  if (!m_committed && !m_build.isEmpty()) QDir(m_build).removeRecursively();
}

bool NewAlbumFolder::commit(editor::AlbumSession& s) {
  // A repeated commit does nothing and reports success.
  if (m_committed) return true;
  if (!platform::SwapFolderIn(m_build, m_final)) {
    platform::prompter().info(QString::fromUtf8(kCannotOverwriteMessage),
                              QString::fromUtf8(kNoticeTitle));
    return false;
  }
  // Set right after the swap so the destructor no longer removes the build path.
  m_committed = true;
  // The trailing "/" makes the prefix match whole folder names: "/a/b-new/p.jpg" becomes
  // "/a/b/p.jpg", while "/a/b-newer/p.jpg" is left alone.
  const QString from = QDir::cleanPath(m_build) + QLatin1Char('/');
  const QString to = QDir::cleanPath(m_final) + QLatin1Char('/');
  if (QDir::cleanPath(s.albumFolder) == QDir::cleanPath(m_build)) s.albumFolder = QDir::cleanPath(m_final);
  for (editor::PoolPhoto& photo : s.pool.store) {
    if (photo.path.startsWith(from)) photo.path = to + photo.path.mid(from.size());
  }
  return true;
}

}  // namespace vtl::shell
