/*
 * Lists page templates as a draggable icon list. The templates are either those of the open
 * album's size class, read from the template folder, or the items of one product file's template
 * set. Each listing, previews included, is built on the pixel pool into a Listing, and showListing
 * puts it into the list when the watcher finishes. A relist asked for while one runs only sets
 * m_again; showListing then drops that old result and lists again. m_mode decides which listing
 * relist builds and which signal follows it.
 */
#include "editor/ui/template_browser.h"

#include "album/album_file.h"
#include "album/album_list_entry.h"
#include "canvas/pixel_pool.h"
#include "editor/drag_formats.h"
#include "editor/editor_facade.h"
#include "editor/template_set.h"
#include "platform/app_folders.h"
#include "template/template_listing.h"

#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>

namespace vtl::editor::ui {
namespace {

constexpr int kIconSide = 120;

// A preview decoded and brought within the icon box at the screen's pixel
// ratio, so it stays sharp at 200 %.
QImage iconPicture(const QByteArray& bytes, qreal ratio) {
  // Decoded at 120 × ratio device pixels (240 at ratio 2) and tagged with the ratio, so it still
  // measures 120 device-independent pixels.
  QImage image = templates::DecodeTemplatePreview(bytes, qRound(kIconSide * ratio));
  if (!image.isNull()) image.setDevicePixelRatio(ratio);
  return image;
}

// The flyleaf's blank page, the size of the set's other previews (a page of
// the same book), outlined so it shows on the list's white.
QImage blankPage(QSize size, qreal ratio) {
  // With no preview to take a size from, a 4:3 landscape page is used: 120×90 at ratio 1, or
  // 240×180 at ratio 2.
  if (size.isEmpty()) size = QSize(qRound(kIconSide * ratio), qRound(kIconSide * ratio * 3 / 4));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(200, 200, 200));
  // The outline is drawn on the image's last row and column, not outside it, hence the -1
  // adjustment.
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
  painter.end();
  image.setDevicePixelRatio(ratio);
  return image;
}

QString frameCountText(int frames) { return QStringLiteral("%1 张照片").arg(frames); }

}  // namespace

QStringList TemplateListWidget::mimeTypes() const {
  return {QString::fromLatin1(kTemplateMimeType)};
}

// Only the first item with a non-empty path is carried; if no item has a path, the result is null
// and startDrag makes no drag.
QMimeData* TemplateListWidget::mimeData(const QList<QListWidgetItem*>& items) const {
  for (const QListWidgetItem* item : items) {
    const QString path = item->data(PathRole).toString();
    if (!path.isEmpty()) return NewTemplateDrag(path);
  }
  return nullptr;
}

void TemplateListWidget::startDrag(Qt::DropActions supportedActions) {
  QListWidgetItem* item = currentItem();
  // Items whose drag flag showListing cleared, which are those with an empty path, cannot start a
  // drag.
  if (!item || !(item->flags() & Qt::ItemIsDragEnabled)) return;
  QMimeData* data = mimeData({item});
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const QPixmap picture = item->icon().pixmap(iconSize(), devicePixelRatioF());
  if (!picture.isNull()) {
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(qRound(picture.deviceIndependentSize().width() / 2),
                            qRound(picture.deviceIndependentSize().height() / 2)));
  }
  // A copy is made whenever the list offers one; otherwise the offered actions are passed on, with
  // copy as the default.
  drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}

TemplateBrowser::TemplateBrowser(EditorFacade& facade, QWidget* parent)
    : QWidget(parent), m_facade(facade) {
  setObjectName(QStringLiteral("frmImageView"));
  m_heading = new QLabel(this);
  m_heading->setObjectName(QStringLiteral("heading"));
  m_heading->setWordWrap(true);

  m_filter = new QComboBox;
  m_filter->setObjectName(QStringLiteral("frameFilter"));
  // Each entry's data is the filter value passed to ListTemplates: kAllTemplates, 1 to 10, then
  // kMoreThanTen, twelve entries in all. setFrameFilter looks entries up by this data.
  m_filter->addItem(QStringLiteral("全部模版"), kAllTemplates);
  for (int frames = 1; frames <= 10; ++frames) m_filter->addItem(frameCountText(frames), frames);
  m_filter->addItem(QStringLiteral("10 张以上"), kMoreThanTen);
  auto* filterLabel = new QLabel(QStringLiteral("照片数(&N)："));
  filterLabel->setBuddy(m_filter);

  m_list = new TemplateListWidget(this);
  m_list->setObjectName(QStringLiteral("templateList"));
  m_list->setViewMode(QListView::IconMode);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setMovement(QListView::Static);
  m_list->setWordWrap(true);
  m_list->setIconSize(QSize(kIconSide, kIconSide));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Static items (set above) turn dragging off; the templates leave the list
  // as copies.
  m_list->setDragEnabled(true);
  m_list->setDragDropMode(QAbstractItemView::DragOnly);
  m_list->setDefaultDropAction(Qt::CopyAction);

  // The filter belongs to the album's templates; a product's set hides it.
  m_filterRow = new QWidget(this);
  auto* filterRow = new QHBoxLayout(m_filterRow);
  filterRow->setContentsMargins(0, 0, 0, 0);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(m_filter, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_heading);
  layout->addWidget(m_filterRow);
  layout->addWidget(m_list, 1);

  // In product mode the filter is disabled and hidden, so a change of its index relists nothing.
  connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
    if (m_mode == Mode::AlbumTemplates) relist();
  });
  connect(m_list, &QListWidget::itemActivated, this, &TemplateBrowser::applyToSelectedSide);
  connect(&m_watcher, &QFutureWatcher<Listing>::finished, this, &TemplateBrowser::showListing);
  connect(&facade, &EditorFacade::albumOpened, this, &TemplateBrowser::showAlbumTemplates);
  // Called once here so the list matches whatever session is already open.
  showAlbumTemplates();
}

QString TemplateBrowser::folder() const {
  // An empty m_folder means the application's own template folder.
  return m_folder.isEmpty() ? platform::appPath(QString::fromLatin1(platform::kTemplateFolder)) : m_folder;
}

void TemplateBrowser::setTemplateFolder(const QString& folder) {
  m_folder = folder;
  if (m_mode == Mode::AlbumTemplates) relist();
}

int TemplateBrowser::frameFilter() const { return m_filter->currentData().toInt(); }

void TemplateBrowser::setFrameFilter(int filter) {
  // A value that matches no entry is ignored. A known value changes the index, and the change
  // signal relists in album mode.
  const int index = m_filter->findData(filter);
  if (index >= 0) m_filter->setCurrentIndex(index);
}

QStringList TemplateBrowser::templateFiles() const {
  QStringList files;
  for (int row = 0; row < m_list->count(); ++row)
    files << m_list->item(row)->data(TemplateListWidget::PathRole).toString();
  return files;
}

void TemplateBrowser::showAlbumTemplates() {
  // albumOpened comes when the facade is idle; a job's session is not read.
  if (m_facade.isBusy()) return;
  const AlbumSession& s = m_facade.session();
  if (!s.isOpen()) {
    // A product's set stays until an album opens.
    if (m_mode == Mode::ProductSet) return;
    m_mode = Mode::Empty;
    m_list->clear();
    m_heading->setText(QStringLiteral("在首页点击一款相册模版，这里列出它的页面模版；打开相册后，这里列出可用的页面模版。"));
    m_filter->setEnabled(false);
    m_filterRow->show();
    return;
  }
  m_mode = Mode::AlbumTemplates;
  // The album's size class decides which templates the listing keeps.
  m_kind = s.record.Size;
  m_productFile.clear();
  m_filter->setEnabled(true);
  m_filterRow->show();
  relist();
}

void TemplateBrowser::showProduct(const QString& productFile) {
  m_mode = Mode::ProductSet;
  m_productFile = productFile;
  m_filter->setEnabled(false);
  m_filterRow->hide();
  relist();
}

void TemplateBrowser::relist() {
  // m_listing stays true until a listing that was not superseded has been shown.
  m_listing = true;
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  // Read here on the interface thread; the workers get copies of every value they need and touch
  // no widget.
  const qreal ratio = devicePixelRatioF();
  if (m_mode == Mode::ProductSet) {
    const QString file = m_productFile;
    m_watcher.setFuture(QtConcurrent::run(&canvas::pixelPool(), [file, ratio] {
      Listing listing;
      QByteArray bytes;
      QString text;
      std::optional<TemplateSet> set;
      // The set is read from the file's XML part. A file that cannot be read or parsed yields no
      // items, only a heading that names the file.
      if (album::ReadAlbumPart(file, QStringLiteral("XML"), bytes, text)) set = ReadTemplateSet(text);
      if (!set) {
        listing.heading = QStringLiteral("无法读取相册模版：") + QFileInfo(file).fileName();
        return listing;
      }
      listing.heading = set->heading;
      QSize pageSize;
      for (const TemplateSetItem& item : set->items) {
        listing.items.push_back({item.caption, item.caption, item.templatePath, iconPicture(item.preview, ratio)});
        // The first item with a decoded preview gives the page size for the blank pages.
        if (pageSize.isEmpty() && !listing.items.back().preview.isNull()) pageSize = listing.items.back().preview.size();
      }
      // Blank pages are filled in after the first loop, so a size found on a later item still
      // counts; listing.items holds one entry per set item, so the indexes match.
      for (size_t i = 0; i < set->items.size(); ++i) {
        if (set->items[i].blank) listing.items[i].preview = blankPage(pageSize, ratio);
      }
      return listing;
    }));
    return;
  }
  const QString folder = this->folder();
  const int kind = m_kind;
  const int filter = frameFilter();
  m_watcher.setFuture(QtConcurrent::run(&canvas::pixelPool(), [folder, kind, filter, ratio] {
    Listing listing;
    std::vector<templates::TemplateListEntry> entries = templates::ListTemplates(folder, kind, filter);
    // Without a frame filter the listing keeps every kind; a page of another
    // size class would be stretched onto this album's pages, so only the
    // album's own class is offered.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [kind](const auto& e) { return e.header.kind != kind; }),
                  entries.end());
    // An unknown size class gives an empty name, and the heading then shows only the count.
    const QString size = album::SizeClassName(kind);
    listing.heading = QStringLiteral("%1模版：%2 个").arg(size.isEmpty() ? QString() : size).arg(entries.size());
    for (const templates::TemplateListEntry& entry : entries) {
      QString name = entry.header.displayName();
      if (name.isEmpty()) name = QFileInfo(entry.path).completeBaseName();
      const QString frames = frameCountText(entry.header.frameCount);
      // In the list the caption has two lines (the name, then the frame count); the tooltip puts
      // the count in brackets on one line.
      listing.items.push_back({name + QLatin1Char('\n') + frames, name + QStringLiteral("（") + frames + QStringLiteral("）"),
                               entry.path, iconPicture(entry.preview, ratio)});
    }
    return listing;
  }));
}

void TemplateBrowser::showListing() {
  // A newer listing was asked for while this one ran, so this result is dropped and the new
  // listing starts now.
  if (m_again) {
    m_again = false;
    relist();
    return;
  }
  const Listing listing = m_watcher.result();
  m_list->clear();
  // Rows as tall as the tallest picture listed (landscape pages are low).
  int pictureHeight = 0;
  for (const Item& item : listing.items) {
    if (!item.preview.isNull()) pictureHeight = std::max(pictureHeight, qRound(item.preview.deviceIndependentSize().height()));
  }
  if (pictureHeight == 0) pictureHeight = kIconSide;
  // Example: with only landscape previews 80 high, each cell is 156 wide and 80 + two text lines +
  // 16 high; with no previews at all, 120 is used for the picture height.
  m_list->setGridSize(QSize(kIconSide + 36, pictureHeight + 2 * m_list->fontMetrics().lineSpacing() + 16));
  m_heading->setText(listing.heading);
  for (const Item& item : listing.items) {
    auto* row = new QListWidgetItem(item.caption, m_list);
    row->setToolTip(item.toolTip);
    row->setData(TemplateListWidget::PathRole, item.path);
    if (!item.preview.isNull()) row->setIcon(QIcon(QPixmap::fromImage(item.preview)));
    if (item.path.isEmpty()) row->setFlags(row->flags() & ~Qt::ItemIsDragEnabled);
  }
  // The first row becomes current without being selected, so keyboard movement starts there.
  if (m_list->count() > 0) m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  m_listing = false;
  // A product listing reports which file it shows; an album listing only reports that it is done.
  if (m_mode == Mode::ProductSet) {
    emit shown(m_productFile);
  } else {
    emit listed();
  }
}

void TemplateBrowser::applyToSelectedSide(QListWidgetItem* item) {
  const QString path = item ? item->data(TemplateListWidget::PathRole).toString() : QString();
  // A null item, an empty path or a busy facade does nothing; the facade handles every other
  // refusal.
  if (path.isEmpty() || m_facade.isBusy()) return;
  // The rule refuses without a spread and on the flyleaf's left side.
  m_facade.dropTemplate(path, m_facade.session().selectedSide);
}

}  // namespace vtl::editor::ui
