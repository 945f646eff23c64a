/*
 * Builds one PNG image of a set of template files for a person to review. The folder overload
 * lists the .tpt files and passes their paths on. The path overload reads each file into an Entry
 * (header, preview decoded for the preview box, problems found), stable-sorts the entries with
 * sheetOrder, counts those with problems, draws them with drawSheet and writes the image through
 * replaceFileAtomically. LayoutContactSheet and the three ContactSheetLayout methods turn a count
 * and a cell index into pixel rectangles built from the constants below. Drawing places things
 * only through those rectangles, so changing a constant moves both the layout and what is drawn.
 */
#include "authoring/contact_sheet.h"

#include "canvas/photo_decoder.h"
#include "platform/atomic_file.h"
#include "template/template_file.h"
#include "template/template_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vtl::authoring {

namespace {

constexpr int kMargin = 40;
constexpr int kTitleHeight = 86;
constexpr int kGap = 18;
constexpr int kCellWidth = 236;
constexpr int kCellPadding = 10;
constexpr int kPreviewHeight = 170;
constexpr int kCaptionHeight = 62;
// 10 + 170 + 8 + 62 = 250 pixels; the 8 is the gap between preview box and caption that caption()
// also adds, so the two must change together.
constexpr int kCellHeight = kCellPadding + kPreviewHeight + 8 + kCaptionHeight;
constexpr int kMaxColumns = 10;
// A narrow grid is smaller than this: one column is 236 + 2 * 40 = 316 wide, and cell() centres it
// in the wider sheet.
constexpr int kMinWidth = 720;  // room for the title

const QColor kPaper(244, 243, 239);
const QColor kCard(255, 255, 255);
const QColor kInk(38, 38, 40);
const QColor kQuiet(110, 110, 116);
const QColor kWarning(176, 36, 36);

// One template as the sheet shows it.
struct Entry {
  QString fileName;
  bool isTemplate = false;  // its header could be read
  templates::TemplateHeader header;
  QString name;
  QImage preview;  // null when there is none to show
  QStringList problems;
};

// A file whose header cannot be read becomes a non-template entry with one problem and no preview.
// Otherwise the preview and the version are checked independently, so one entry can collect
// several problems, such as an undecodable preview and an unlisted version.
Entry readEntry(const QString& path, QSize box) {
  Entry entry;
  entry.fileName = QFileInfo(path).fileName();
  entry.name = entry.fileName;
  if (!templates::ReadTemplateHeader(path, entry.header)) {
    entry.problems << (QFileInfo(path).isFile() ? QStringLiteral("not a template file")
                                                : QStringLiteral("file not found"));
    return entry;
  }
  entry.isTemplate = true;
  const QString name = entry.header.displayName();
  // An empty display name leaves the file name as the name, which is why drawCell compares the two
  // before showing the file name again.
  if (!name.isEmpty()) entry.name = name;
  QByteArray bytes;
  if (!templates::ReadTemplateSection(path, QStringLiteral("PRE"), bytes)) {
    entry.problems << QStringLiteral("no readable preview");
  } else {
    entry.preview = canvas::decodePhotoData(bytes, box);
    if (entry.preview.isNull()) entry.problems << QStringLiteral("preview cannot be decoded");
  }
  if (entry.header.version != templates::kListedTemplateVersion) {
    // The program would not list it; the designer should know.
    entry.problems << QStringLiteral("version %1, only %2 is listed")
                          .arg(entry.header.version)
                          .arg(templates::kListedTemplateVersion);
  }
  return entry;
}

// Templates by kind, then name; files that are no templates last, by file name.
bool sheetOrder(const Entry& a, const Entry& b) {
  if (a.isTemplate != b.isTemplate) return a.isTemplate;
  if (a.isTemplate) {
    if (a.header.kind != b.header.kind) return a.header.kind < b.header.kind;
    // Equal names fall through to the file name, so only duplicate paths leave the result to the
    // input order.
    if (const int c = a.name.compare(b.name, Qt::CaseInsensitive); c != 0) return c < 0;
  }
  return a.fileName.compare(b.fileName, Qt::CaseInsensitive) < 0;
}

QFont sheetFont(int pixelSize, bool bold) {
  QFont font;
  // Chinese names fall to the CJK face; its simplified-Chinese shapes are the right ones.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void drawText(QPainter& p, const QRect& line, const QString& text, const QFont& font,
              QColor colour) {
  p.setFont(font);
  p.setPen(colour);
  // Cut to the line's width with an ellipsis, so a long name stays inside its own cell.
  const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, line.width());
  p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// A struck-out box where a preview should be.
void drawMissingPreview(QPainter& p, const QRect& box, bool notATemplate) {
  // Inset by a sixth of the width and an eighth of the height on each side: the 216 by 170 preview
  // box gives a 144 by 128 box.
  const QRect r = box.adjusted(box.width() / 6, box.height() / 8, -box.width() / 6,
                               -box.height() / 8);
  // Red for a file that is no template, grey for a template that only lacks a usable preview.
  p.setPen(QPen(notATemplate ? kWarning : kQuiet, 1.5, Qt::DashLine));
  p.setBrush(notATemplate ? QColor(252, 236, 236) : QColor(238, 238, 238));
  p.drawRect(r);
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void drawPreview(QPainter& p, const QRect& box, const QImage& preview) {
  // Fitted and centred: a 400 by 300 preview in the 216 by 170 box becomes 216 by 162, placed 4
  // pixels down.
  const QSize fitted = preview.size().scaled(box.size(), Qt::KeepAspectRatio);
  const QRect at(box.x() + (box.width() - fitted.width()) / 2,
                 box.y() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
  // A soft edge under the page, as if it lay on the sheet.
  p.setPen(Qt::NoPen);
  // The three faint rectangles, offset by 3, 2 and 1 pixels, overlap most next to the page, so the
  // shade darkens towards its edge.
  for (int i = 3; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRect(at.translated(i, i));
  }
  p.drawImage(at, preview.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  p.setPen(QPen(QColor(0, 0, 0, 50), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(at.adjusted(0, 0, -1, -1));
}

void drawCell(QPainter& p, const ContactSheetLayout& layout, int index, const Entry& entry) {
  const QRect cell = layout.cell(index);
  p.setPen(QPen(QColor(222, 220, 214), 1));
  p.setBrush(kCard);
  p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  const QRect box = layout.previewBox(index);
  if (entry.preview.isNull()) {
    drawMissingPreview(p, box, !entry.isTemplate);
  } else {
    drawPreview(p, box, entry.preview);
  }

  const QRect caption = layout.caption(index);
  // The caption is 57 pixels high, which gives three lines of 19: name, counts, then file name or
  // problems.
  const int lineHeight = caption.height() / 3;
  const auto line = [&](int n) {
    return QRect(caption.x(), caption.y() + n * lineHeight, caption.width(), lineHeight);
  };
  drawText(p, line(0), entry.name, sheetFont(15, true), kInk);
  if (entry.isTemplate) {
    const int frames = entry.header.frameCount;
    const QString counts = (frames == 1 ? QStringLiteral("1 frame")
                                        : QStringLiteral("%1 frames").arg(frames)) +
                           QStringLiteral("  \u00b7  kind %1").arg(entry.header.kind);
    drawText(p, line(1), counts, sheetFont(13, false), kQuiet);
    if (entry.name != entry.fileName && entry.problems.isEmpty()) {
      drawText(p, line(2), entry.fileName, sheetFont(12, false), kQuiet);
    }
  } else {
    drawText(p, line(1), QStringLiteral("unreadable"), sheetFont(13, true), kWarning);
  }
  if (!entry.problems.isEmpty()) {
    // The file name too, so the template can be found.
    QString text = entry.problems.join(QStringLiteral("; "));
    if (entry.name != entry.fileName) text = entry.fileName + QStringLiteral(": ") + text;
    drawText(p, line(2), text, sheetFont(12, false), kWarning);
  }
}

QImage drawSheet(const std::vector<Entry>& entries, const QString& title, int problemCount) {
  // Computed again from the entry count; its preview boxes match the one DrawContactSheet decoded
  // for, because every cell has the same size.
  const ContactSheetLayout layout = LayoutContactSheet(static_cast<int>(entries.size()));
  QImage sheet(layout.size, QImage::Format_RGB32);
  // QImage is null when its pixels cannot be allocated; the caller reports that as a sheet too
  // large to draw.
  if (sheet.isNull()) return {};
  sheet.fill(kPaper);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const int textWidth = layout.size.width() - 2 * kMargin;
  drawText(p, QRect(kMargin, kMargin - 6, textWidth, 38), title, sheetFont(28, true), kInk);
  QString subtitle = entries.size() == 1 ? QStringLiteral("1 template")
                                         : QStringLiteral("%1 templates").arg(entries.size());
  subtitle += QStringLiteral(", by kind, then name");
  if (problemCount > 0) subtitle += QStringLiteral("  \u00b7  %1 with problems").arg(problemCount);
  drawText(p, QRect(kMargin, kMargin + 34, textWidth, 22), subtitle, sheetFont(15, false),
           problemCount > 0 ? kWarning : kQuiet);

  for (size_t i = 0; i < entries.size(); ++i) drawCell(p, layout, static_cast<int>(i), entries[i]);
  return sheet;
}

// Stores the reason only when the caller gave somewhere to put it and returns false, so each check
// can return its result directly.
bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

ContactSheetLayout LayoutContactSheet(int count) {
  ContactSheetLayout layout;
  if (count <= 0) return layout;
  // About four columns to three rows of cells, which are near square.
  layout.columns = std::clamp(static_cast<int>(std::ceil(std::sqrt(count * 4.0 / 3.0))), 1,
                              std::min(count, kMaxColumns));
  layout.rows = (count + layout.columns - 1) / layout.columns;
  const int gridWidth = layout.columns * kCellWidth + (layout.columns - 1) * kGap;
  layout.size = QSize(std::max(kMinWidth, gridWidth + 2 * kMargin),
                      kMargin + kTitleHeight + layout.rows * kCellHeight +
                          (layout.rows - 1) * kGap + kMargin);
  return layout;
}

QRect ContactSheetLayout::cell(int index) const {
  if (columns <= 0) return {};
  const int gridWidth = columns * kCellWidth + (columns - 1) * kGap;
  // Centres the grid; for a single template on the 720-pixel sheet the cell starts at x = (720 -
  // 236) / 2 = 242.
  const int left = (size.width() - gridWidth) / 2;
  const int column = index % columns;
  const int row = index / columns;
  return QRect(left + column * (kCellWidth + kGap),
               kMargin + kTitleHeight + row * (kCellHeight + kGap), kCellWidth, kCellHeight);
}

QRect ContactSheetLayout::previewBox(int index) const {
  const QRect c = cell(index);
  if (c.isNull()) return {};
  return QRect(c.x() + kCellPadding, c.y() + kCellPadding, c.width() - 2 * kCellPadding,
               kPreviewHeight);
}

QRect ContactSheetLayout::caption(int index) const {
  const QRect box = previewBox(index);
  if (box.isNull()) return {};
  // bottom() is the last row inside the box, so +1 is the first row under it; with the 8-pixel gap
  // and a height of 62 - 5 = 57, the caption ends 5 pixels above the cell's bottom.
  return QRect(box.x(), box.bottom() + 1 + 8, box.width(), kCaptionHeight - kCellPadding / 2);
}

bool DrawContactSheet(const QStringList& templatePaths, const QString& outputPng, QString* error,
                      const QString& title, ContactSheetReport* report,
                      platform::Progress* progress) {
  if (templatePaths.isEmpty()) return fail(error, QStringLiteral("no templates to draw"));
  if (templatePaths.size() > kMaxSheetTemplates) {
    return fail(error, QStringLiteral("%1 templates are too many for one sheet (at most %2)")
                           .arg(templatePaths.size())
                           .arg(kMaxSheetTemplates));
  }
  if (!qGuiApp) return fail(error, QStringLiteral("drawing a contact sheet needs fonts (a QGuiApplication)"));

  // Every cell has the same preview box, so the one-cell layout gives its size, 216 by 170, for
  // decoding all previews.
  const QSize box = LayoutContactSheet(1).previewBox(0).size();
  std::vector<Entry> entries;
  entries.reserve(templatePaths.size());
  if (progress) progress->setCaption(QStringLiteral("Reading templates"));
  for (const QString& path : templatePaths) {
    if (progress) {
      if (progress->cancelRequested()) return fail(error, QStringLiteral("cancelled"));
      // Reading fills 0 to 89 percent; drawing and writing take the rest, and 100 is set only once
      // the file is written. Cancellation is checked only here, before each file.
      progress->setPercent(static_cast<int>(90 * entries.size() / templatePaths.size()));
    }
    entries.push_back(readEntry(path, box));
  }
  // Stable, so entries that sheetOrder finds equal keep their listed order.
  std::stable_sort(entries.begin(), entries.end(), sheetOrder);

  // Collected after sorting, so the report lists problems in sheet order; their count also goes
  // into the subtitle.
  QStringList problems;
  for (const Entry& entry : entries) {
    if (!entry.problems.isEmpty()) {
      problems << entry.fileName + QStringLiteral(": ") + entry.problems.join(QStringLiteral("; "));
    }
  }
  if (progress) progress->setCaption(QStringLiteral("Drawing the sheet"));
  const QImage sheet = drawSheet(entries, title, static_cast<int>(problems.size()));
  if (sheet.isNull()) return fail(error, QStringLiteral("the sheet is too large to draw"));

  const QString folder = QFileInfo(outputPng).absolutePath();
  if (!QDir().mkpath(folder)) return fail(error, QStringLiteral("cannot create folder %1").arg(folder));
  const bool written = platform::replaceFileAtomically(
      outputPng, [&](QIODevice& out) { return sheet.save(&out, "PNG"); });
  if (!written) return fail(error, QStringLiteral("cannot write %1").arg(outputPng));
  if (progress) progress->setPercent(100);
  // The report is filled only on success; on any failure it is left as it was.
  if (report) {
    report->templates = static_cast<int>(entries.size());
    report->problems = problems;
  }
  return true;
}

bool DrawContactSheet(const QString& folder, const QString& outputPng, QString* error,
                      ContactSheetReport* report, platform::Progress* progress) {
  const QDir dir(folder);
  // An empty path is rejected by name, because QDir treats it as the current folder, which exists.
  if (folder.isEmpty() || !dir.exists()) {
    return fail(error, QStringLiteral("template folder not found: %1").arg(folder));
  }
  QStringList paths;
  for (const QString& name : dir.entryList({QStringLiteral("*.tpt")}, QDir::Files, QDir::Name)) {
    paths << dir.filePath(name);
  }
  if (paths.isEmpty()) {
    return fail(error, QStringLiteral("no templates (*.tpt) in %1").arg(QDir::toNativeSeparators(folder)));
  }
  // The absolute path yields a folder name even when `folder` is relative, such as ".".
  const QString title = QStringLiteral("Templates: %1").arg(QFileInfo(dir.absolutePath()).fileName());
  return DrawContactSheet(paths, outputPng, error, title, report, progress);
}

}  // namespace vtl::authoring
