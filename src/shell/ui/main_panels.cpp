/*
 * Builds two panels that fill themselves on a worker thread through QtConcurrent and a
 * QFutureWatcher, and show the result on the GUI thread when the watcher finishes. Both coalesce
 * requests the same way. A request made while a worker runs only sets m_again; the finished
 * handler then drops the stale result and starts again, so at most one worker runs per panel and
 * the latest request decides what is shown. StartPage lists product albums of every size class as
 * icons, each keyed by its file path. SpreadPanel decodes the current spread's preview and
 * rescales it to its label on every resize.
 */
#include "shell/ui/main_panels.h"

#include "album/album_list_entry.h"
#include "editor/editor_facade.h"
#include "editor/models/page_strip_model.h"

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vtl::shell::ui {
namespace {

// Thumbnail edge asked of ListProductAlbums, and the icon size of the start page list.
constexpr int kProductIconSide = 150;
// Previews are decoded down to at most this edge, so fit always scales from a bounded image.
constexpr int kPreviewSide = 1600;

// Returns a null image when the bytes do not decode. An image already within side comes back
// unscaled; a larger one keeps its aspect, so 3200x1800 becomes 1600x900.
QImage decodeWithin(const QByteArray& bytes, int side) {
  QImage image = QImage::fromData(bytes);
  if (image.isNull() || (image.width() <= side && image.height() <= side)) return image;
  return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QListWidget* newIconList(QWidget* parent, int side) {
  auto* list = new QListWidget(parent);
  list->setViewMode(QListView::IconMode);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setWordWrap(true);
  list->setUniformItemSizes(true);
  list->setIconSize(QSize(side, side));
  const int line = list->fontMetrics().lineSpacing();
  // Each grid cell is 40 pixels wider than the icon and three text lines plus 12 pixels taller, so
  // a wrapped caption of up to three lines fits under it.
  list->setGridSize(QSize(side + 40, side + 3 * line + 12));
  return list;
}

}  // namespace

// --- start page -------------------------------------------------------------

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("startPage"));
  auto* heading = new QLabel(QStringLiteral("选择一款相册模版，开始制作您的相册书"), this);
  QFont big = heading->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  heading->setFont(big);
  auto* start = new QPushButton(QStringLiteral("新建相册..."), this);
  start->setObjectName(QStringLiteral("cmdNewAlbum"));
  start->setAutoDefault(false);
  m_list = newIconList(this, kProductIconSide);
  m_list->setObjectName(QStringLiteral("productAlbums"));
  m_empty = new QLabel(QStringLiteral("还没有安装相册模版。请点击“新建相册...”安装从网站下载的模版。"), this);
  m_empty->setWordWrap(true);
  // Shown only when a finished listing comes back empty.
  m_empty->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(heading, 1);
  top->addWidget(start);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_empty);
  layout->addWidget(m_list, 1);

  connect(start, &QPushButton::clicked, this, &StartPage::newAlbumRequested);
  // Both handlers emit the file path stored under Qt::UserRole for the item.
  connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    emit productActivated(item->data(Qt::UserRole).toString());
  });
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    emit productActivated(item->data(Qt::UserRole).toString());
  });
  connect(&m_watcher, &QFutureWatcher<std::vector<ProductAlbum>>::finished, this,
          &StartPage::showListed);
}

QStringList StartPage::productFiles() const {
  QStringList files;
  // Reads back the Qt::UserRole paths in display order.
  for (int i = 0; i < m_list->count(); ++i) files << m_list->item(i)->data(Qt::UserRole).toString();
  return files;
}

void StartPage::reload() {
  // Set before the early return, so isListing stays true until a showListed that does not start
  // another run.
  m_listing = true;
  if (m_watcher.isRunning()) {
    // A worker is already listing; showListed sees the flag and starts again instead of showing
    // the stale result.
    m_again = true;
    return;
  }
  m_watcher.setFuture(QtConcurrent::run([] {
    std::vector<ProductAlbum> all;
    // Size classes from 0 up to kServicePanel minus one are listed in order and concatenated. The
    // lambda captures nothing and touches no widget, because it runs off the GUI thread.
    for (int sizeClass = 0; sizeClass < kServicePanel; ++sizeClass) {
      std::vector<ProductAlbum> some = ListProductAlbums(sizeClass, kProductIconSide);
      all.insert(all.end(), std::make_move_iterator(some.begin()),
                 std::make_move_iterator(some.end()));
    }
    return all;
  }));
}

void StartPage::showListed() {
  if (m_again) {
    m_again = false;
    // The stale result is dropped without being read, and m_listing stays true.
    reload();
    return;
  }
  const std::vector<ProductAlbum> products = m_watcher.result();
  m_list->clear();
  for (const ProductAlbum& product : products) {
    auto* item = new QListWidgetItem(album::ProductListCaption(product.entry), m_list);
    // A product without a thumbnail gets no icon.
    if (!product.thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(product.thumbnail)));
    item->setData(Qt::UserRole, product.path);
    item->setToolTip(ProductItemCaption(product.entry));
  }
  m_empty->setVisible(products.empty());
  m_listing = false;
  emit listed();
}

// --- the open spread ----------------------------------------------------------

SpreadPanel::SpreadPanel(editor::EditorFacade& facade, editor::PageStripModel& model,
                         QWidget* parent)
    : QWidget(parent), m_facade(facade), m_model(model) {
  setObjectName(QStringLiteral("frmView"));
  m_caption = new QLabel(this);
  m_caption->setAlignment(Qt::AlignCenter);
  m_picture = new QLabel(this);
  m_picture->setAlignment(Qt::AlignCenter);
  m_picture->setMinimumSize(200, 120);
  // Ignored size policy keeps the pixmap from pushing the layout; fit scales to whatever size the
  // label is given.
  m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_caption);
  layout->addWidget(m_picture, 1);
  connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
    // Model data changed while decoding, so that result is dropped and renew decodes the current
    // data.
    if (m_again) {
      m_again = false;
      renew();
      return;
    }
    m_preview = m_watcher.result();
    fit();
  });
  // Any data change, model reset or newly opened spread renews the preview.
  connect(&model, &QAbstractItemModel::dataChanged, this, &SpreadPanel::renew);
  connect(&model, &QAbstractItemModel::modelReset, this, &SpreadPanel::renew);
  connect(&facade, &editor::EditorFacade::spreadOpened, this, &SpreadPanel::renew);
}

void SpreadPanel::renew() {
  QByteArray bytes;
  QString caption;
  // The loop does not stop at a match, so if several rows report CurrentRole the last one wins.
  // With none, bytes and caption stay empty, the decode gives a null image, and fit clears the
  // picture.
  for (int row = 0; row < m_model.rowCount(); ++row) {
    const QModelIndex index = m_model.index(row);
    if (!m_model.data(index, editor::PageStripModel::CurrentRole).toBool()) continue;
    bytes = m_model.data(index, editor::PageStripModel::PreviewRole).toByteArray();
    caption = m_model.data(index, editor::PageStripModel::CaptionRole).toString();
  }
  // The caption changes at once, even when the decode has to wait for a running worker.
  m_caption->setText(caption);
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  // Captures bytes by value, so the worker holds its own QByteArray handle.
  m_watcher.setFuture(QtConcurrent::run([bytes] { return decodeWithin(bytes, kPreviewSide); }));
}

void SpreadPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Refits from the kept m_preview on each resize rather than decoding again.
  fit();
}

void SpreadPanel::fit() {
  if (m_preview.isNull()) {
    m_picture->clear();
    return;
  }
  // Scaling a screen-sized picture for the panel is painting work.
  const qreal ratio = devicePixelRatioF();
  QPixmap shown = QPixmap::fromImage(m_preview.scaled(m_picture->size() * ratio, Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
  shown.setDevicePixelRatio(ratio);
  m_picture->setPixmap(shown);
}

}  // namespace vtl::shell::ui
