/*
 * Builds the template browser's listing and its preview pictures. ListTemplates keeps only ".tpt"
 * files, sorts them, reads each header, applies TemplatePassesFilter, and loads each kept file's
 * preview bytes. DecodeTemplatePreview later turns those bytes into a picture that fits a square
 * box, decoding at a reduced size where it can.
 */
#include "template/template_listing.h"

#include "canvas/photo_decoder.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QFileInfo>

#include <algorithm>

namespace vtl::templates {

// The version check comes first, so even a negative filter needs version 3. Filter 2 keeps the
// requested kind with exactly 2 frames. Filter 11 keeps 11 or more. Filter 10 keeps only exactly
// 10, because the "or more" rule starts above 10.
bool TemplatePassesFilter(const TemplateHeader& header, int kind, int frameFilter) {
  if (header.version != kListedTemplateVersion) return false;
  if (frameFilter < 0) return true;
  if (header.kind != kind) return false;
  return header.frameCount == frameFilter || (frameFilter > 10 && header.frameCount >= frameFilter);
}

std::vector<TemplateListEntry> ListTemplates(const QString& folder, int kind, int frameFilter) {
  // NoSort, because the list is sorted below once non-templates are removed.
  QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const QFileInfo& file) {
                               return !file.fileName().endsWith(QLatin1String(".tpt"),
                                                                Qt::CaseInsensitive);
                             }),
              files.end());
  // A fixed order that does not depend on the locale or the file system.
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    // Names are compared case-insensitively first. Only names that differ in case alone fall back
    // to the case-sensitive order, which puts "A.tpt" before "a.tpt".
    const int folded = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.fileName() < b.fileName();
  });

  std::vector<TemplateListEntry> entries;
  for (const QFileInfo& file : files) {
    TemplateListEntry entry;
    entry.path = file.filePath();
    // A file whose header cannot be read is skipped without a message.
    if (!ReadTemplateHeader(entry.path, entry.header)) continue;
    if (!TemplatePassesFilter(entry.header, kind, frameFilter)) continue;
    // The result is ignored: a template with no readable preview is still listed, with an empty
    // `preview`.
    ReadTemplateSection(entry.path, QStringLiteral("PRE"), entry.preview);
    entries.push_back(std::move(entry));
  }
  return entries;
}

QImage DecodeTemplatePreview(const QByteArray& preview, int side) {
  // The box the picture fits into decides the decode scale: a page preview
  // twice the icon's size is decoded at half size, with nothing to scale.
  QBuffer buffer;
  buffer.setData(preview);
  QImageReader reader(&buffer);
  // The reader reads only the picture's header to learn its size. An unknown size makes the decode
  // target the full side x side box.
  const QSize full = reader.size();
  // For example, an 800x600 preview with side 200 is decoded toward 200x150.
  const QSize fitted = full.isValid() ? full.scaled(side, side, Qt::KeepAspectRatio) : QSize(side, side);
  QImage image = canvas::decodePhotoData(preview, fitted);
  // The decoder may return more than the fitted size, so only a picture still larger than the box
  // is scaled down, smoothly. A picture that already fits is returned as it is, never scaled up.
  if (image.isNull() || (image.width() <= side && image.height() <= side)) return image;
  return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vtl::templates
