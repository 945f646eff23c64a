/*
 * Builds the start page: a heading row with two buttons over an icon list that is filled from a
 * product listing run on a worker through QtConcurrent. reload starts a listing, but while one is
 * still running it only sets m_again. When that listing finishes, showListed drops its result and
 * starts a new one, so the list always comes from a listing begun after the latest request.
 * showListed rebuilds the items, each storing its product path under Qt::UserRole, which
 * productFiles and productActivated read back. m_listing stays true from reload until the list is
 * refilled.
 */
#include "shell/ui/start_page.h"

#include "album/album_list_entry.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vtl::shell::ui {
namespace {

// The icon side in pixels; the same side goes to the listing, so thumbnails come back sized for
// the view.
constexpr int kProductIconSide = 150;

QListWidget* newIconList(QWidget* parent, int side) {
  auto* list = new QListWidget(parent);
  list->setViewMode(QListView::IconMode);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setWordWrap(true);
  list->setUniformItemSizes(true);
  list->setIconSize(QSize(side, side));
  const int line = list->fontMetrics().lineSpacing();
  // Cells are 40 px wider than the icon and tall enough for three caption lines plus 12 px; with a
  // 16 px line spacing: 190 × (150 + 48 + 12) = 190 × 210.
  list->setGridSize(QSize(side + 40, side + 3 * line + 12));
  return list;
}

}  // namespace

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("startPage"));
  auto* heading = new QLabel(QStringLiteral("选择一款相册模版，开始制作您的相册书"), this);
  QFont big = heading->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  heading->setFont(big);
  auto* start = new QPushButton(QStringLiteral("新建相册..."), this);
  start->setObjectName(QStringLiteral("cmdNewAlbum"));
  start->setAutoDefault(false);
  auto* newProducts = new QPushButton(QStringLiteral("新品上市"), this);
  newProducts->setObjectName(QStringLiteral("cmdNewProducts"));
  newProducts->setAutoDefault(false);
  newProducts->setToolTip(QStringLiteral("在网站上看新的相册模版"));
  m_list = newIconList(this, kProductIconSide);
  m_list->setObjectName(QStringLiteral("productAlbums"));
  m_empty = new QLabel(QStringLiteral("还没有安装相册模版。请点击“新建相册...”安装从网站下载的模版。"), this);
  m_empty->setWordWrap(true);
  m_empty->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(heading, 1);
  top->addWidget(newProducts);
  top->addWidget(start);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_empty);
  layout->addWidget(m_list, 1);

  connect(start, &QPushButton::clicked, this, &StartPage::newAlbumRequested);
  connect(newProducts, &QPushButton::clicked, this, &StartPage::newProductsRequested);
  // Activation and a click both emit the item's stored path, not its caption.
  connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    emit productActivated(item->data(Qt::UserRole).toString());
  });
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    emit productActivated(item->data(Qt::UserRole).toString());
  });
  // finished is delivered on this object's thread, so showListed may touch the widgets.
  connect(&m_watcher, &QFutureWatcher<std::vector<ProductAlbum>>::finished, this,
          &StartPage::showListed);
}

QStringList StartPage::productFiles() const {
  QStringList files;
  // Empty until the first listing has been shown.
  for (int i = 0; i < m_list->count(); ++i) files << m_list->item(i)->data(Qt::UserRole).toString();
  return files;
}

void StartPage::reload() {
  m_listing = true;
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  // The lambda captures nothing, so the worker never touches this page; its result reaches the
  // page only through m_watcher.
  m_watcher.setFuture(
      QtConcurrent::run([] { return ListProductAlbums(kEverySizeClass, kProductIconSide); }));
}

void StartPage::showListed() {
  if (m_again) {
    m_again = false;
    reload();
    return;
  }
  // The result is copied before clear(), and no item is built until a newer listing is ruled out.
  const std::vector<ProductAlbum> products = m_watcher.result();
  m_list->clear();
  for (const ProductAlbum& product : products) {
    auto* item = new QListWidgetItem(album::ProductListCaption(product.entry), m_list);
    // A null thumbnail leaves the item with its caption only.
    if (!product.thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(product.thumbnail)));
    item->setData(Qt::UserRole, product.path);
    item->setToolTip(ProductItemCaption(product.entry));
  }
  // The hint shows only for an empty listing and is hidden again once a listing finds products.
  m_empty->setVisible(products.empty());
  m_listing = false;
  emit listed();
}

}  // namespace vtl::shell::ui
