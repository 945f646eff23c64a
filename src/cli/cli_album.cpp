#include "cli/cli_album.h"

#include "album/album_file.h"
#include "cli/cli_job.h"
#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/page_file.h"
#include "editor/spreads.h"

namespace vtl::cli {

bool OpenAlbumForCommand(const QString& command, const QString& path, editor::AlbumSession& s,
                         CliContext& ctx) {
  if (editor::ReadAlbum(s, path, nullptr)) {
    ReportOrphanPageFiles(command, s, ctx);
    return true;
  }
  ctx.err << "vtl " << command << ": " << path << ": "
          << (album::IsAlbumFile(path) ? "its album document cannot be read" : "not an album file")
          << Qt::endl;
  return false;
}

std::optional<int> ParseIndex(const QString& command, const QString& what, const QString& text,
                              int last, CliContext& ctx) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (ok && value >= 0 && value <= last) return value;
  if (last < 0) {
    ctx.err << "vtl " << command << ": " << what << " " << text << ": the album has no spreads"
            << Qt::endl;
  } else {
    ctx.err << "vtl " << command << ": " << what << " must be a number from 0 to " << last
            << ", not " << text << Qt::endl;
  }
  return std::nullopt;
}

bool SaveOpenAlbum(const QString& command, editor::AlbumSession& s, const QString& path,
                   CliContext& ctx) {
  if (s.currentSpread >= 0) {
    const QString page = editor::SafePageFilePath(s, s.currentSpread);
    if (page.isEmpty()) {
      ctx.err << "vtl " << command << ": spread " << s.currentSpread
              << " has no page file inside the album folder" << Qt::endl;
      return false;
    }
    if (!editor::SavePageFile(s, page)) return false;
  }
  return editor::SaveAlbumFile(s, path);
}

QString SpreadLabel(const editor::AlbumSession& s, int index) {
  const QString caption =
      index >= 0 && index < static_cast<int>(s.strip.size()) ? s.strip[index].caption : QString();
  return QString::number(index) + QStringLiteral(" (") + caption + QLatin1Char(')');
}

}  // namespace vtl::cli
