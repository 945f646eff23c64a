#include "album/album_info_xml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "album/xml_helpers.h"

namespace vtl::album {
namespace {

const QString kSpreadPrefix = QStringLiteral("TempLateINDEX");

QString number(int value) { return QString::number(value); }

// The spread index named by an element, or -1: "TempLateINDEX" + the index
// as written (decimal, no leading zeros), below `count`.
int spreadIndexOf(const char* name, int count) {
  static const QByteArray prefix = kSpreadPrefix.toUtf8();
  if (std::strncmp(name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0) return -1;
  const char* digits = name + prefix.size();
  const size_t length = std::strlen(digits);
  if (length == 0 || length > 9 || (length > 1 && digits[0] == '0')) return -1;
  int index = 0;
  for (const char* c = digits; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
    index = index * 10 + (*c - '0');
  }
  return index < count ? index : -1;
}

QString& spreadField(SpreadEntry& entry, int field) {
  switch (field) {
    case 0: return entry.TemplateLeft;
    case 1: return entry.TemplateRight;
    case 2: return entry.PageFile;
    case 3: return entry.UsedFiles;
    default: return entry.CheckResult;
  }
}

// Fills the spreads in one walk over the document. Each spread is the first
// "TempLateINDEX" + i element in document order, and each of its values the
// first descendant of that name: the elements GetChildText would find. One
// search per spread would cost spreads x document size on a file whose spread
// elements nest, so the walk keeps the open spread elements on a stack instead,
// and takes a value element's own text (a value written by the program holds
// nothing else) so that nested values are not copied once per spread.
void readSpreads(const pugi::xml_document& document, std::vector<SpreadEntry>& pages) {
  static const char* const kFields[] = {"TemplateID0", "TemplateID1", "PagefileName",
                                        "PageUsedfile", "CheckResult"};
  constexpr int kFieldCount = 5;
  const int count = static_cast<int>(pages.size());
  std::vector<bool> seen(pages.size(), false);
  struct Open {
    pugi::xml_node node;
    int index;
  };
  std::vector<Open> open;
  // open[lacking[f]..] have no value f yet: a spread opened later than one
  // lacking f cannot have seen f either, so the lacking ones are the innermost.
  size_t lacking[kFieldCount] = {};

  auto enter = [&](const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return;
    for (int f = 0; f < kFieldCount; ++f) {
      if (lacking[f] >= open.size() || std::strcmp(node.name(), kFields[f]) != 0) continue;
      const QString text = OwnText(node);
      for (size_t k = lacking[f]; k < open.size(); ++k) {
        spreadField(pages[static_cast<size_t>(open[k].index)], f) = text;
      }
      lacking[f] = open.size();
    }
    const int index = spreadIndexOf(node.name(), count);
    if (index >= 0 && !seen[static_cast<size_t>(index)]) {
      seen[static_cast<size_t>(index)] = true;
      open.push_back({node, index});
    }
  };
  auto leave = [&](const pugi::xml_node& node) {
    if (open.empty() || open.back().node != node) return;
    open.pop_back();
    for (size_t& mark : lacking) mark = std::min(mark, open.size());
  };

  pugi::xml_node node = document.first_child();
  while (node) {
    enter(node);
    if (const pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    for (;;) {
      leave(node);
      if (const pugi::xml_node next = node.next_sibling()) {
        node = next;
        break;
      }
      node = node.parent();
      if (!node || node.type() == pugi::node_document) {
        node = pugi::xml_node();
        break;
      }
    }
  }
}

}  // namespace

int DescribedSpreadCount(const AlbumRecord& r) {
  // The document states the spreads it holds: a PageCount beyond the entries
  // there are (or below 0) must not promise spreads that are not written.
  return static_cast<int>(
      std::min<std::int64_t>(std::max(r.PageCount, 0), static_cast<std::int64_t>(r.Pages.size())));
}

QString BuildAlbumInfoXml(const AlbumRecord& r) {
  const int spreadCount = DescribedSpreadCount(r);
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

  read.Pages.assign(static_cast<size_t>(read.PageCount), SpreadEntry{});
  readSpreads(document, read.Pages);
  record = std::move(read);
  return true;
}

}  // namespace vtl::album
