#include "album/album_info_xml.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "album/xml_helpers.h"

namespace vtl::album {
namespace {

const QString kSpreadPrefix = QStringLiteral("TempLateINDEX");

QString number(int value) { return QString::number(value); }

// The first element of each "TempLateINDEX" + n name, in document order: the
// same element GetChildText would find, but one walk for all spreads instead
// of one per spread.
QHash<QString, pugi::xml_node> firstSpreadElements(const pugi::xml_document& document) {
  QHash<QString, pugi::xml_node> found;
  const QByteArray prefix = kSpreadPrefix.toUtf8();
  for (pugi::xml_node node = document.first_child(); node;) {
    if (node.type() == pugi::node_element &&
        std::strncmp(node.name(), prefix.constData(), static_cast<size_t>(prefix.size())) == 0) {
      const QString name = QString::fromUtf8(node.name());
      if (!found.contains(name)) found.insert(name, node);
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return found;
}

}  // namespace

QString BuildAlbumInfoXml(const AlbumRecord& r) {
  // The document states the spreads it holds: a PageCount beyond the entries
  // there are (or below 0) must not promise spreads that are not written.
  const int spreadCount = static_cast<int>(
      std::min<std::int64_t>(std::max(r.PageCount, 0), static_cast<std::int64_t>(r.Pages.size())));
  pugi::xml_document document;
  pugi::xml_node info = document.append_child("AlbumInfo");
  AddTextElement(info, QStringLiteral("AlbumWidth"), number(r.Width));
  AddTextElement(info, QStringLiteral("AlbumHeight"), number(r.Height));
  AddTextElement(info, QStringLiteral("RealWidth"), number(r.RealPixelWidth));
  AddTextElement(info, QStringLiteral("RealHeight"), number(r.RealPixelHeight));
  AddTextElement(info, QStringLiteral("AlbumRealWidth"), DecimalText(r.RealWidth));
  AddTextElement(info, QStringLiteral("AlbumRealHeight"), DecimalText(r.RealHeight));
  AddTextElement(info, QStringLiteral("AlbumUnit"), number(r.Unit));
  // For readers outside the program; never read back.
  AddTextElement(info, QStringLiteral("AlbumPreviewWidth"), number(r.Width));
  AddTextElement(info, QStringLiteral("AlbumPreviewHeight"), number(r.Height));
  AddTextElement(info, QStringLiteral("AlbumSize"), number(r.Size));
  AddTextElement(info, QStringLiteral("AlbumRes"), number(r.Res));
  AddTextElement(info, QStringLiteral("AlbumCoverType"), number(r.CoverType));
  AddTextElement(info, QStringLiteral("AlbumCOVERID"), r.CoverId);
  AddTextElement(info, QStringLiteral("AlbumType"), number(r.Type));
  AddTextElement(info, QStringLiteral("AlbumProductID"), number(r.ProductId));
  AddTextElement(info, QStringLiteral("AlbumMaxPage"), number(r.MaxPage));
  AddTextElement(info, QStringLiteral("AlbumMinPage"), number(r.MinPage));
  AddTextElement(info, QStringLiteral("AlbumName"), r.Name);
  AddTextElement(info, QStringLiteral("ALbumPageCount"), number(spreadCount));
  AddTextElement(info, QStringLiteral("ALbumPhotoCount"), number(r.PhotoCount));
  AddTextElement(info, QStringLiteral("ALbumSourceID"), number(r.SourceId));
  pugi::xml_node spreads = info.append_child("TempLates");
  for (int i = 0; i < spreadCount; ++i) {
    const SpreadEntry& entry = r.Pages[static_cast<size_t>(i)];
    pugi::xml_node spread =
        spreads.append_child((kSpreadPrefix + QString::number(i)).toUtf8().constData());
    AddTextElement(spread, QStringLiteral("TemplateID0"), entry.TemplateLeft);
    AddTextElement(spread, QStringLiteral("TemplateID1"), entry.TemplateRight);
    AddTextElement(spread, QStringLiteral("PagefileName"), entry.PageFile);
    AddTextElement(spread, QStringLiteral("PageUsedfile"), entry.UsedFiles);
    AddTextElement(spread, QStringLiteral("CheckResult"), entry.CheckResult);
  }
  return XmlDocumentText(document);
}

bool ReadAlbumInfo(const QString& xmlText, AlbumRecord& record) {
  pugi::xml_document document;
  if (!LoadXmlText(document, xmlText)) return false;
  auto integer = [&](const char* name) {
    return LeadingInteger(GetChildText(document, QString::fromLatin1(name), QStringLiteral("0")));
  };
  auto decimal = [&](const char* name) {
    return LeadingDecimal(GetChildText(document, QString::fromLatin1(name), QStringLiteral("0")));
  };
  AlbumRecord read = record;
  read.Width = integer("AlbumWidth");
  read.Height = integer("AlbumHeight");
  read.RealPixelWidth = integer("RealWidth");
  read.RealPixelHeight = integer("RealHeight");
  read.RealWidth = decimal("AlbumRealWidth");
  read.RealHeight = decimal("AlbumRealHeight");
  read.Unit = integer("AlbumUnit");
  read.Size = integer("AlbumSize");
  read.Res = integer("AlbumRes");
  read.CoverType = integer("AlbumCoverType");
  read.CoverId = GetChildText(document, QStringLiteral("AlbumCOVERID"), QStringLiteral("0"));
  read.Type = integer("AlbumType");
  read.ProductId = integer("AlbumProductID");
  read.MaxPage = integer("AlbumMaxPage");
  read.MinPage = integer("AlbumMinPage");
  read.Name = GetChildText(document, QStringLiteral("AlbumName"), QString());
  read.PageCount = std::clamp(integer("ALbumPageCount"), 0, kMaxSpreadCount);
  read.SourceId = integer("ALbumSourceID");

  const QHash<QString, pugi::xml_node> spreads = firstSpreadElements(document);
  read.Pages.assign(static_cast<size_t>(read.PageCount), SpreadEntry{});
  for (int i = 0; i < read.PageCount; ++i) {
    const pugi::xml_node spread = spreads.value(kSpreadPrefix + QString::number(i));
    if (!spread) continue;
    SpreadEntry& entry = read.Pages[static_cast<size_t>(i)];
    entry.TemplateLeft = GetChildText(spread, QStringLiteral("TemplateID0"), QString());
    entry.TemplateRight = GetChildText(spread, QStringLiteral("TemplateID1"), QString());
    entry.PageFile = GetChildText(spread, QStringLiteral("PagefileName"), QString());
    entry.UsedFiles = GetChildText(spread, QStringLiteral("PageUsedfile"), QString());
    entry.CheckResult = GetChildText(spread, QStringLiteral("CheckResult"), QString());
  }
  record = std::move(read);
  return true;
}

}  // namespace vtl::album
