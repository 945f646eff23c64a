/*
 * Implements extract. readPart picks a reader from the kind DetectFileKind reports and from the
 * part name, and returns the part's bytes or a reason. The command then writes those bytes to OUT
 * with writeFileAtomically. Each kind accepts only its own part names; any other name leaves ok
 * false and ends in the generic "no part" message.
 */
#include "album/album_file.h"
#include "album/page_file_container.h"
#include "album/resource_file.h"
#include "cli/cli.h"
#include "cli/file_kind.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "template/template_file.h"
#include "template/template_package.h"

namespace vtl::cli {
namespace {

// The bytes of `part` of the file, or nothing with the reason.
std::optional<QByteArray> readPart(const QString& path, const QString& part, QString* error) {
  // Part names compare in upper case, so "thumb" and "THUMB" select the same reader; template
  // package entries compare without case further down.
  const QString name = part.toUpper();
  QByteArray bytes;
  QString text;
  bool ok = false;
  switch (DetectFileKind(path)) {
    case FileKind::AlbumFile:
      if (name == QLatin1String("THUMB") || name == QLatin1String("XML")) {
        ok = album::ReadAlbumPart(path, name, bytes, text);
        // The document is read as text and handed out as UTF-8 bytes.
        if (ok && name == QLatin1String("XML")) bytes = text.toUtf8();
      }
      break;
    case FileKind::PageFile:
      if (name == QLatin1String("THUMB") || name == QLatin1String("PRE")) {
        // THUMB and PRE are the same part of a page file: both read its THUMB section.
        ok = album::ReadPagePart(path, QStringLiteral("THUMB"), bytes);
      } else if (name == QLatin1String("LYR")) {
        // An empty layer stream counts as a missing part.
        ok = album::ReadPageLayerStream(path, bytes) && !bytes.isEmpty();
      }
      break;
    case FileKind::TemplateFile:
      if (name == QLatin1String("PRE")) {
        ok = templates::ReadTemplateSection(path, name, bytes);
      } else if (name == QLatin1String("LYR")) {
        ok = templates::ReadTemplateLayerStream(path, bytes);
      }
      break;
    case FileKind::ResourceFile:
      if (name == QLatin1String("PAYLOAD")) ok = album::ReadResourcePayload(path, bytes);
      break;
    case FileKind::TemplatePackage: {
      const auto package = templates::ReadTemplatePackage(path, error);
      // Here the package reader's own reason is returned as it stands.
      if (!package) return std::nullopt;
      if (name == QLatin1String("XML")) {
        bytes = package->description.toUtf8();
        ok = true;
        break;
      }
      platform::BinaryReader reader(path);
      for (const auto& entry : package->entries) {
        // The first entry whose name matches ends the loop, whether or not its bytes could be
        // read.
        if (entry.name.compare(part, Qt::CaseInsensitive) != 0) continue;
        // When bytesAt gives nothing, ok stays false and the generic message follows.
        if (const auto data = reader.bytesAt(entry.dataOffset, entry.dataSize)) {
          bytes = *data;
          ok = true;
        }
        break;
      }
      break;
    }
    case FileKind::LayerStream:
    case FileKind::UploadFile:
    case FileKind::Unknown:
      // These kinds hold no named parts, so any PART is refused with this reason.
      if (error) *error = QStringLiteral("not a container with parts");
      return std::nullopt;
  }
  if (!ok) {
    // A reason already set by a reader, such as the package reader's, is kept instead of this
    // generic one.
    if (error && error->isEmpty()) {
      *error = QStringLiteral("no part %1 (missing, empty or damaged)").arg(part);
    }
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// `vtl extract FILE PART OUT`: one part of a container into a file.
CliCommand makeExtractCommand() {
  CliCommand c;
  c.name = QStringLiteral("extract");
  c.summary = QStringLiteral("write one part of a container file to a file");
  c.usage = QStringLiteral(
      "usage: vtl extract FILE PART OUT\n\n"
      "Parts by kind of file:\n"
      "  album file (.alb, .abm)   THUMB (the thumbnail picture), XML (the document, UTF-8)\n"
      "  page file (.pag)          THUMB or PRE (the JPEG preview), LYR (the layer stream)\n"
      "  template (.tpt)           PRE (the preview), LYR (the layer stream)\n"
      "  resource container (.MRS) PAYLOAD (the picture)\n"
      "  template package (.TPK)   XML (the product description, UTF-8), or a template's name\n"
      "A layer stream is written ready to decode, with its signature in place.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 3) {
      return UsageError(QStringLiteral("extract"), QStringLiteral("FILE PART OUT"), ctx);
    }
    QString error;
    const auto bytes = readPart(args[0], args[1], &error);
    if (!bytes) {
      ctx.err << "vtl extract: " << args[0] << ": " << error << Qt::endl;
      // Both an unreadable part and a failed write give exit 1, each with its own stderr line.
      return 1;
    }
    if (!platform::writeFileAtomically(args[2], *bytes)) {
      ctx.err << "vtl extract: cannot write " << args[2] << Qt::endl;
      return 1;
    }
    ctx.out << "wrote " << bytes->size() << " bytes to " << args[2] << "\n";
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
