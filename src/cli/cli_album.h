#pragma once
// What the album commands of `vtl` share: opening an album file into a
// session, reading spread numbers, saving the album back.
#include "cli/cli.h"
#include "editor/album_session.h"

#include <QString>

#include <optional>

namespace vtl::cli {

// Opens `path` into `s` with ReadAlbum. Prints one line ("vtl COMMAND: PATH:
// not an album file", or that its document cannot be read) and returns false
// when it cannot be opened.
bool OpenAlbumForCommand(const QString& command, const QString& path, editor::AlbumSession& s,
                         CliContext& ctx);

// `text` as a whole number from 0 to `last`; otherwise prints one line naming
// `what` and the allowed range, and returns nothing.
std::optional<int> ParseIndex(const QString& command, const QString& what, const QString& text,
                              int last, CliContext& ctx);

// Saves the spread on the canvas to its page file, then the album file to
// `path`. Failures are shown by the savers; false when one failed.
bool SaveOpenAlbum(const QString& command, editor::AlbumSession& s, const QString& path,
                   CliContext& ctx);

// "0  封底 | 封面" etc.: the number and caption of a spread, for messages.
QString SpreadLabel(const editor::AlbumSession& s, int index);

}  // namespace vtl::cli
