/*
 * Passes each request a later start hands over to the matching handler. While that handler is
 * unset, it logs the request and holds it until deliverPending runs.
 */
#include "shell/startup_router.h"

#include "platform/startup_command.h"

#include <cstdio>
#include <utility>

namespace vtl::shell {

void StartupRouter::note(int code, const QString& text) {
  // Each unhandled request is kept and printed as its code, a space and its text.
  const QString line = QString::number(code) + QLatin1Char(' ') + text;
  m_unhandled << line;
  std::fprintf(stderr, "folimora: request not handled yet: %s\n", line.toLocal8Bit().constData());
}

void StartupRouter::bringToFront() {
  if (onFront) onFront();
}

void StartupRouter::download(const QString& rest) {
  if (onDownload) {
    onDownload(rest);
  } else {
    note(platform::kDownloadRequestCode, rest);
    m_pendingDownloads << rest;
  }
}

void StartupRouter::uploadFinished(const QString& file) {
  if (onUploadFinished) {
    onUploadFinished(file);
  } else {
    note(platform::kUploadDoneCode, file);
    m_pendingUploads << file;
  }
}

void StartupRouter::openAlbum(const QString& rest) {
  if (onOpenAlbum) {
    onOpenAlbum(rest);
  } else {
    note(platform::kOpenAlbumRequestCode, rest);
    m_pendingAlbums << rest;
  }
}

void StartupRouter::closeRequested() {
  if (onClose) {
    onClose();
  } else {
    note(platform::kCloseRequestCode, QString());
    // A flag rather than a list, so several closes that come before the handlers exist are
    // delivered as one.
    m_closePending = true;
  }
}

void StartupRouter::deliverPending() {
  // Each held list is emptied before its handler runs, so a request that arrives during delivery
  // is not delivered twice; a kind whose handler is still unset is emptied without being
  // delivered.
  const QStringList downloads = std::exchange(m_pendingDownloads, {});
  if (onDownload) {
    for (const QString& rest : downloads) onDownload(rest);
  }
  const QStringList albums = std::exchange(m_pendingAlbums, {});
  if (onOpenAlbum) {
    for (const QString& album : albums) onOpenAlbum(album);
  }
  const QStringList uploads = std::exchange(m_pendingUploads, {});
  if (onUploadFinished) {
    for (const QString& file : uploads) onUploadFinished(file);
  }
  if (std::exchange(m_closePending, false) && onClose) onClose();
}

}  // namespace vtl::shell
