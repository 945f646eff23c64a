#include "shell/ui/main_panels.h"

#include "album/album_list_entry.h"
#include "editor/editor_facade.h"
#include "editor/models/page_strip_model.h"
#include "editor/models/photo_pool_model.h"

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

constexpr int kProductIconSide = 150;
constexpr int kPreviewSide = 1600;
constexpr int kStripPictureSide = 150;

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
  m_empty->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(heading, 1);
  top->addWidget(start);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_empty);
  layout->addWidget(m_list, 1);

  connect(start, &QPushButton::clicked, this, &StartPage::newAlbumRequested);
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
  for (int i = 0; i < m_list->count(); ++i) files << m_list->item(i)->data(Qt::UserRole).toString();
  return files;
}

void StartPage::reload() {
  m_listing = true;
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  m_watcher.setFuture(QtConcurrent::run([] {
    std::vector<ProductAlbum> all;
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
    reload();
    return;
  }
  const std::vector<ProductAlbum> products = m_watcher.result();
  m_list->clear();
  for (const ProductAlbum& product : products) {
    auto* item = new QListWidgetItem(album::ProductListCaption(product.entry), m_list);
    if (!product.thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(product.thumbnail)));
    item->setData(Qt::UserRole, product.path);
    item->setToolTip(ProductItemCaption(product.entry));
  }
  m_empty->setVisible(products.empty());
  m_listing = false;
  emit listed();
}

// --- page strip -------------------------------------------------------------

QVariant StripPictures::data(const QModelIndex& index, int role) const {
  if (role == Qt::DecorationRole && index.isValid() &&
      index.row() < static_cast<int>(m_pictures.size()) && !m_pictures[index.row()].isNull())
    return m_pictures[index.row()];
  return QIdentityProxyModel::data(index, role);
}

void StripPictures::setPictures(const std::vector<QImage>& pictures) {
  m_pictures.clear();
  for (const QImage& picture : pictures) m_pictures.push_back(QIcon(QPixmap::fromImage(picture)));
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

StripPanel::StripPanel(editor::EditorFacade& facade, editor::PageStripModel& model, QWidget* parent)
    : QWidget(parent), m_facade(facade), m_model(model) {
  setObjectName(QStringLiteral("frmAlbum"));
  m_pictures.setSourceModel(&model);
  m_view = new QListView(this);
  m_view->setModel(&m_pictures);
  // Icon mode first: it turns wrapping on, and the strip is one row.
  m_view->setViewMode(QListView::IconMode);
  m_view->setFlow(QListView::LeftToRight);
  m_view->setWrapping(false);
  m_view->setMovement(QListView::Static);
  m_view->setIconSize(QSize(kStripPictureSide, kStripPictureSide * 3 / 4));
  const QSize grid(kStripPictureSide + 20,
                   kStripPictureSide * 3 / 4 + 2 * m_view->fontMetrics().lineSpacing() + 12);
  m_view->setGridSize(grid);
  m_view->setMinimumHeight(grid.height() + m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_view);
  connect(m_view, &QListView::activated, this,
          [this](const QModelIndex& index) { m_facade.selectSpread(index.row()); });
  connect(m_view, &QListView::clicked, this,
          [this](const QModelIndex& index) { m_facade.selectSpread(index.row()); });
  connect(&model, &QAbstractItemModel::dataChanged, this, &StripPanel::followCurrent);
  connect(&model, &QAbstractItemModel::modelReset, this, &StripPanel::followCurrent);
  connect(&model, &QAbstractItemModel::modelReset, this, &StripPanel::decodePreviews);
  connect(&model, &QAbstractItemModel::rowsInserted, this, &StripPanel::decodePreviews);
  connect(&model, &QAbstractItemModel::rowsRemoved, this, &StripPanel::decodePreviews);
  connect(&model, &QAbstractItemModel::rowsMoved, this, &StripPanel::decodePreviews);
  connect(&model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(editor::PageStripModel::PreviewRole)) decodePreviews();
          });
  connect(&m_watcher, &QFutureWatcher<std::vector<QImage>>::finished, this, [this] {
    if (m_again) {
      m_again = false;
      decodePreviews();
      return;
    }
    m_pictures.setPictures(m_watcher.result());
  });
}

void StripPanel::decodePreviews() {
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  std::vector<QByteArray> previews;
  for (int row = 0; row < m_model.rowCount(); ++row)
    previews.push_back(m_model.data(m_model.index(row), editor::PageStripModel::PreviewRole).toByteArray());
  m_watcher.setFuture(QtConcurrent::run([previews = std::move(previews)] {
    std::vector<QImage> pictures;
    pictures.reserve(previews.size());
    // Small stored previews are brought up to the strip's size too.
    const QSize box(kStripPictureSide, kStripPictureSide * 3 / 4);
    for (const QByteArray& bytes : previews) {
      const QImage picture = QImage::fromData(bytes);
      pictures.push_back(picture.isNull() ? picture
                                          : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return pictures;
  }));
}

void StripPanel::followCurrent() {
  for (int row = 0; row < m_model.rowCount(); ++row) {
    const QModelIndex index = m_model.index(row);
    if (m_model.data(index, editor::PageStripModel::CurrentRole).toBool()) {
      m_view->setCurrentIndex(index);
      return;
    }
  }
}

// --- photo pool -------------------------------------------------------------

QVariant PoolPictures::data(const QModelIndex& index, int role) const {
  if (role != Qt::DecorationRole || !index.isValid()) return QIdentityProxyModel::data(index, role);
  const QString path = QIdentityProxyModel::data(index, editor::PhotoPoolModel::PathRole).toString();
  auto known = m_icons.constFind(path);
  if (known != m_icons.constEnd()) return *known;
  const QImage thumbnail = QIdentityProxyModel::data(index, role).value<QImage>();
  const QIcon icon = thumbnail.isNull() ? QIcon() : QIcon(QPixmap::fromImage(thumbnail));
  m_icons.insert(path, icon);
  return icon;
}

void PoolPictures::forget() { m_icons.clear(); }

PoolPanel::PoolPanel(editor::EditorFacade& facade, editor::PhotoPoolModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
  setObjectName(QStringLiteral("frmPicture"));
  m_pictures.setSourceModel(&model);
  // A renewed pool may hold other photos under the same names.
  connect(&model, &QAbstractItemModel::modelAboutToBeReset, &m_pictures, &PoolPictures::forget);
  m_view = new QListView(this);
  m_view->setModel(&m_pictures);
  m_view->setViewMode(QListView::IconMode);
  m_view->setResizeMode(QListView::Adjust);
  m_view->setMovement(QListView::Static);
  m_view->setIconSize(QSize(96, 96));
  m_view->setSpacing(4);
  m_view->setUniformItemSizes(true);
  m_view->setGridSize(QSize(116, 96 + 2 * m_view->fontMetrics().lineSpacing() + 10));
  m_view->setWordWrap(true);
  m_counter = new QLabel(this);
  m_counter->setObjectName(QStringLiteral("poolCounter"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_counter);
  layout->addWidget(m_view, 1);
  auto renew = [this] { m_counter->setText(m_model.counterText()); };
  connect(&model, &QAbstractItemModel::modelReset, this, renew);
  connect(&model, &QAbstractItemModel::dataChanged, this, renew);
  connect(&facade, &editor::EditorFacade::poolChanged, this, renew);
  renew();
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
  m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_caption);
  layout->addWidget(m_picture, 1);
  connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, [this] {
    if (m_again) {
      m_again = false;
      renew();
      return;
    }
    m_preview = m_watcher.result();
    fit();
  });
  connect(&model, &QAbstractItemModel::dataChanged, this, &SpreadPanel::renew);
  connect(&model, &QAbstractItemModel::modelReset, this, &SpreadPanel::renew);
  connect(&facade, &editor::EditorFacade::spreadOpened, this, &SpreadPanel::renew);
}

void SpreadPanel::renew() {
  QByteArray bytes;
  QString caption;
  for (int row = 0; row < m_model.rowCount(); ++row) {
    const QModelIndex index = m_model.index(row);
    if (!m_model.data(index, editor::PageStripModel::CurrentRole).toBool()) continue;
    bytes = m_model.data(index, editor::PageStripModel::PreviewRole).toByteArray();
    caption = m_model.data(index, editor::PageStripModel::CaptionRole).toString();
  }
  m_caption->setText(caption);
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  m_watcher.setFuture(QtConcurrent::run([bytes] { return decodeWithin(bytes, kPreviewSide); }));
}

void SpreadPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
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
