#include "cli/file_kind.h"

#include "canvas/layer_stream_signature.h"

#include <QFile>

#include <algorithm>

namespace vtl::cli {

FileKind DetectFileKind(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return FileKind::Unknown;
  const QByteArray head = file.read(std::max<qint64>(canvas::kLayerStreamSignatureSize, 18));
  if (head.startsWith("ABUM")) return FileKind::AlbumFile;
  if (head.startsWith("TPLT")) return FileKind::TemplateFile;
  if (head.startsWith("MRES")) return FileKind::ResourceFile;
  if (head.left(6).toUpper() == "VTLTPK") return FileKind::TemplatePackage;
  if (head.left(canvas::kLayerStreamSignatureSize) == canvas::layerStreamSignature()) return FileKind::LayerStream;
  // "ALBM" alone could be a page file whose size begins with 'M': the
  // information document right after the length tells them apart.
  if (head.startsWith("ALBM") && head.mid(8, 10) == "<AlbumInfo") return FileKind::UploadFile;
  // A page file's magic is only three bytes; what follows is a size.
  if (head.startsWith("ALB")) return FileKind::PageFile;
  return FileKind::Unknown;
}

QString FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::AlbumFile: return QStringLiteral("album file");
    case FileKind::PageFile: return QStringLiteral("page file");
    case FileKind::TemplateFile: return QStringLiteral("template file");
    case FileKind::ResourceFile: return QStringLiteral("resource container");
    case FileKind::TemplatePackage: return QStringLiteral("template package");
    case FileKind::LayerStream: return QStringLiteral("layered image");
    case FileKind::UploadFile: return QStringLiteral("upload file");
    case FileKind::Unknown: break;
  }
  return QStringLiteral("unknown");
}

}  // namespace vtl::cli
