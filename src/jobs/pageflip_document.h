#pragma once
// The page-flip document: "pagedata.xml" with its "Settings" and
// "PageOrder", and "pagedata.js", the same text as one script statement for a
// player opened from file://.
#include <QByteArray>
#include <QString>

#include <vector>

namespace vtl::jobs {

struct PageflipPage {
  QString file;          // the "PageFile" value, "/" separators
  bool tearOff = false;  // writes "TearOff" = "false" (album preview and exports)
};

// "PageWidth" and "PageHeight" of an album's size class: 0 -> 500 x 367,
// 1 -> 500 x 500, 2 -> 367 x 500; false (nothing written) for any other.
bool PageflipPageSize(int albumSize, int& width, int& height);

// The whole document, UTF-8 with the XML declaration.
QByteArray PageflipDocumentText(int albumSize, const std::vector<PageflipPage>& pages);

// The text of pagedata.js for `xml`: exactly one statement,
//   window.folimoraPageData = "<xml as a JSON string literal>";
QByteArray PageflipScriptText(const QByteArray& xml);

// Writes pagedata.js beside `xmlPath`, then the XML (each atomically; the XML
// last, so that it is there only when both are). Makes the folder when needed.
// False, with `error` set, when a write fails; neither file is then left.
bool WritePageflipDocument(const QString& xmlPath, int albumSize,
                           const std::vector<PageflipPage>& pages, QString& error);

// The path of pagedata.js beside `xmlPath`.
QString PageflipScriptPath(const QString& xmlPath);

}  // namespace vtl::jobs
