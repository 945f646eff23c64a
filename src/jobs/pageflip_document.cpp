/*
 * Builds the page-flip XML with pugixml, wraps the same bytes as a JavaScript assignment, and
 * writes both files. WritePageflipDocument passes PageflipDocumentText's output to
 * PageflipScriptText, so pagedata.js and pagedata.xml carry the same text. The script is written
 * before the XML and is removed again if the XML cannot be written.
 */
#include "jobs/pageflip_document.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <pugixml.hpp>

#include <string>

namespace vtl::jobs {

namespace {

// The player's settings after the page size, in the order it reads them.
constexpr const char* kSettings[][2] = {
    {"AutoSize", "true"},
    {"StartPage", "1"},
    {"Hardcover", "true"},
    {"LargeCover", "true"},
    {"HcoverAngle", "-30"},
    {"ClickArea", "64"},
    {"AutoFlipArea", "56"},
    {"GotoPageSpeed", "2"},
    {"MousePursuitSpeed", "5"},
    {"OnReleaseSpeed", "3"},
    {"FlippingEnabled", "true"},
    {"TransparencyEnabled", "true"},
    {"BackgroundColour", "0XFFFFFF"},
    {"ZoomAreaWidth", "500"},
    {"ZoomAreaHeight", "500"},
    {"ThumbnailsEnabled", "true"},
    {"ThumbnailsOnEachSide", "false"},
    {"ThumbnailsOnFacingPages", "true"},
    {"ThumbnailMargin", "0"},
    {"ThumbnailPadding", "20"},
    {"ThumbnailBorderWidth", "0"},
    {"ThumbnailBorderColor", "0x000000"},
    {"ThumbnailBorderHoverColor", "0x000000"},
    {"MouseHandler", "true"},
    {"FlipBeforeLoaded", "false"},
    {"MinPagesBeforeFlip", "3"},
};

// Collects pugixml's output into a string so the document can be returned as bytes instead of
// being saved to a file.
struct ByteWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

// Leaves width and height untouched on false, so callers that preset them keep their own fallback
// size.
bool PageflipPageSize(int albumSize, int& width, int& height) {
  switch (albumSize) {
    case 0:
      width = 500, height = 367;
      return true;
    case 1:
      width = 500, height = 500;
      return true;
    case 2:
      width = 367, height = 500;
      return true;
    default:
      return false;
  }
}

QByteArray PageflipDocumentText(int albumSize, const std::vector<PageflipPage>& pages) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("PageflipDataSet");
  pugi::xml_node settings = root.append_child("Settings");
  int width = 0, height = 0;
  // An unknown size class writes no PageWidth or PageHeight, and Settings then starts with
  // AutoSize.
  if (PageflipPageSize(albumSize, width, height)) {
    settings.append_attribute("PageWidth") = std::to_string(width).c_str();
    settings.append_attribute("PageHeight") = std::to_string(height).c_str();
  }
  for (const auto& [name, value] : kSettings) settings.append_attribute(name) = value;
  pugi::xml_node order = root.append_child("PageOrder");
  for (const PageflipPage& page : pages) {
    pugi::xml_node data = order.append_child("PageData");
    // toStdString converts to UTF-8, matching the encoding the declaration names.
    data.append_attribute("PageFile") = page.file.toStdString().c_str();
    // TearOff is only ever written as false, and only for pages that set the flag.
    if (page.tearOff) data.append_attribute("TearOff") = "false";
  }
  ByteWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return QByteArray::fromStdString(writer.text);
}

QByteArray PageflipScriptText(const QByteArray& xml) {
  // A JSON array of one string gives the string's JSON literal between the brackets.
  const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(xml)})
                               .toJson(QJsonDocument::Compact);
  // For example, compact output ["<a/>"] loses its first and last bytes, leaving "<a/>" with its
  // quotes and escapes intact.
  const QByteArray literal = array.mid(1, array.size() - 2);
  return QByteArrayLiteral("window.folimoraPageData = ") + literal + QByteArrayLiteral(";\n");
}

QString PageflipScriptPath(const QString& xmlPath) {
  return QFileInfo(xmlPath).dir().filePath(QStringLiteral("pagedata.js"));
}

bool WritePageflipDocument(const QString& xmlPath, int albumSize,
                           const std::vector<PageflipPage>& pages, QString& error) {
  const QString folder = QFileInfo(xmlPath).absolutePath();
  // mkpath also succeeds when the folder already exists, so repeated runs do not fail here.
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(folder);
    return false;
  }
  const QByteArray xml = PageflipDocumentText(albumSize, pages);
  const QString scriptPath = PageflipScriptPath(xmlPath);
  // The script goes first, so a reader that finds the new XML can rely on the script beside it
  // matching it.
  if (!platform::writeFileAtomically(scriptPath, PageflipScriptText(xml))) {
    error = QStringLiteral("不能写入文件：") + QDir::toNativeSeparators(scriptPath) +
            QStringLiteral(" (") + platform::lastWriteError() + QLatin1Char(')');
    return false;
  }
  if (!platform::writeFileAtomically(xmlPath, xml)) {
    error = QStringLiteral("不能写入文件：") + QDir::toNativeSeparators(xmlPath) +
            QStringLiteral(" (") + platform::lastWriteError() + QLatin1Char(')');
    // Without this the script would describe pages that no XML lists.
    QFile::remove(scriptPath);
    return false;
  }
  return true;
}

}  // namespace vtl::jobs
