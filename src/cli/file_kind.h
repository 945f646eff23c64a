#pragma once
// Recognises every container of the program by its magic.
#include <QString>

namespace vtl::cli {

enum class FileKind {
  Unknown,
  AlbumFile,        // "ABUM": album and product album files (.alb, .abm)
  PageFile,         // "ALB": page files (.pag)
  TemplateFile,     // "TPLT": page templates (.tpt)
  ResourceFile,     // "MRES": decoration pictures (.MRS)
  TemplatePackage,  // "VTLTPK" (any case): template packages (.TPK)
  LayerStream,      // our layered-image stream (book mock-ups, .abt)
  UploadFile,       // "ALBM" + info length + "<AlbumInfo": upload files and cart packages
};

// Looks at the first bytes only. Unknown for a missing or unreadable file.
FileKind DetectFileKind(const QString& path);
QString FileKindName(FileKind kind);

}  // namespace vtl::cli
