/*
 * Shows the album's photo pool as an icon grid and turns clicks, keys and drags on it into calls
 * on the editor facade. PhotoPoolView owns the PoolListView and the list's PoolItemDelegate. Both
 * get pictures through iconOf, which makes each photo's pixmap once from the model's thumbnail and
 * keeps it by path until the model resets. The list asks the view for its drag data and reports
 * Enter and Delete as signals, which the view connects to its own slots. Each action first checks
 * that an album is open and the facade is idle, and the model and pool signals refresh the counter
 * and the hide-used box.
 */
#include "editor/ui/photo_pool_view.h"

#include "editor/drag_formats.h"
#include "editor/editor_facade.h"
#include "editor/models/photo_pool_model.h"
#include "editor/photo_pool.h"
#include "shell/ui/app_style.h"

#include <QCheckBox>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vtl::editor::ui {
namespace {

// The icon box side in device-independent pixels; with the padding it sets the cell size in
// sizeHint and the grid size in the constructor.
constexpr int kIconSide = 96;
constexpr int kItemPadding = 4;

// A photo's box: its mark colour, its thumbnail centred, its mark top left,
// its name under it.
class PoolItemDelegate : public QStyledItemDelegate {
 public:
  // Keeps a reference to the pool for iconOf; the pool owns the list, and the list owns this
  // delegate, so the reference outlives every paint.
  PoolItemDelegate(const PhotoPoolView& pool, QObject* parent)
      : QStyledItemDelegate(parent), m_pool(pool) {}

  // Every cell gets the same size whatever the index: 96 + 2·4 + 10 = 114 wide, and 114 plus one
  // text line high. Only option.fontMetrics is read, which lets the constructor ask with a bare
  // option.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {kIconSide + 2 * kItemPadding + 10,
            kIconSide + 2 * kItemPadding + option.fontMetrics.lineSpacing() + 10};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    // Only the used flag is filled in, and LookOfPoolPhoto picks the mark colour and the mark from
    // it.
    PoolPhoto photo;
    photo.used = index.data(PhotoPoolModel::UsedRole).toBool();
    const PoolItemLook look = LookOfPoolPhoto(photo);
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    // The selection's border goes round the mark colour, never over it.
    const QRect box(cell.left() + (cell.width() - kIconSide) / 2, cell.top() + kItemPadding + 3,
                    kIconSide, kIconSide);
    // The mark colour reaches kItemPadding past the icon box on each side, so the 96 box sits on a
    // 104 square of colour.
    painter->fillRect(box.adjusted(-kItemPadding, -kItemPadding, kItemPadding, kItemPadding),
                      look.background);
    const QPixmap icon = m_pool.iconOf(index);
    if (!icon.isNull()) {
      // Centred by its device-independent size, so a pixmap with ratio 2 takes the same room as
      // one with ratio 1.
      const QSize shown = icon.deviceIndependentSize().toSize();
      painter->drawPixmap(box.center().x() - shown.width() / 2 + 1,
                          box.center().y() - shown.height() / 2 + 1, icon);
    }
    QFont markFont(QString::fromLatin1(kMarkFontName));
    markFont.setPointSize(kMarkFontSize);
    painter->setFont(markFont);
    painter->setPen(canvas_colour(kMarkColour));
    // The mark goes in the top-left corner of the coloured square, two pixels in from its left
    // edge.
    painter->drawText(box.adjusted(-kItemPadding + 2, -kItemPadding, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      look.mark);
    painter->setFont(option.font);
    // The caption fills the cell's width from just under the coloured square down to the cell's
    // bottom.
    const QRect text(cell.left(), box.bottom() + kItemPadding + 1, cell.width(),
                     cell.bottom() - box.bottom() - kItemPadding);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(text, option.palette.color(QPalette::Highlight));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Long names lose their middle, so both their start and their end stay readable, with 2 pixels
    // kept clear on each side.
    painter->drawText(text, Qt::AlignCenter,
                      option.fontMetrics.elidedText(index.data(PhotoPoolModel::CaptionRole).toString(),
                                                    Qt::ElideMiddle, text.width() - 4));
    if (selected) {
      painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      painter->setBrush(Qt::NoBrush);
      // Drawn 2 pixels outside the coloured square with a 2-pixel pen.
      painter->drawRect(box.adjusted(-kItemPadding - 2, -kItemPadding - 2, kItemPadding + 2,
                                     kItemPadding + 2));
    }
    painter->restore();
  }

 private:
  // Parses a text of three comma-separated integers; any other number of parts gives black, and a
  // part that is not a number reads as 0.
  static QColor canvas_colour(const char* rgb) {
    const QStringList parts = QString::fromLatin1(rgb).split(QLatin1Char(','));
    return parts.size() == 3 ? QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QColor(Qt::black);
  }
  const PhotoPoolView& m_pool;
};

}  // namespace

// --- the list -----------------------------------------------------------------

PoolListView::PoolListView(PhotoPoolView& pool, QWidget* parent) : QListView(parent), m_pool(pool) {
  setObjectName(QStringLiteral("ImageviewPhoto"));
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  // Static movement together with DragOnly means photos cannot be rearranged inside the pool; they
  // can only be carried out of it as copies.
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setToolTip(QString::fromUtf8(kPoolTooltip));
}

// Ignores the offered actions and always drags a copy. The data covers the whole selection, but
// the drag picture is only the current item's icon, held by its centre.
void PoolListView::startDrag(Qt::DropActions) {
  QMimeData* data = m_pool.dragData();
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const QPixmap icon = m_pool.iconOf(currentIndex());
  if (!icon.isNull()) {
    drag->setPixmap(icon);
    drag->setHotSpot(QPoint(qRound(icon.deviceIndependentSize().width() / 2),
                            qRound(icon.deviceIndependentSize().height() / 2)));
  }
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// Only keys without modifiers are taken. Return or Enter on a valid current item asks for a
// placement, and Delete asks to delete the selection; every other key gets the list's usual
// handling.
void PoolListView::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
    emit placeRequested(currentIndex());
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete) {
    emit deleteRequested();
    return;
  }
  QListView::keyPressEvent(event);
}

// --- the pool -----------------------------------------------------------------

QSize PhotoPoolView::iconBox() { return {kIconSide, kIconSide}; }

PhotoPoolView::PhotoPoolView(editor::EditorFacade& facade, editor::PhotoPoolModel& model,
                             QWidget* parent)
    : QWidget(parent), m_facade(facade), m_model(model) {
  setObjectName(QStringLiteral("frmPicture"));
  m_counter = new QLabel(this);
  m_counter->setObjectName(QStringLiteral("poolCounter"));
  m_addPhoto = shell::ui::NewWindowButton("添加照片", "AddPhoto", this);
  m_addPhoto->setToolTip(QStringLiteral("添加照片"));
  m_subPhoto = shell::ui::NewWindowButton("删除", "SubPhoto", this);
  m_subPhoto->setToolTip(QString::fromUtf8(kDeleteSelectedTooltip));
  m_clearPhoto = shell::ui::NewWindowButton("清空", "ClearPhoto", this);
  m_clearPhoto->setToolTip(QString::fromUtf8(kClearUnusedTooltip));
  m_hideUsed = new QCheckBox(QStringLiteral("隐藏已经使用的照片"), this);
  m_hideUsed->setObjectName(QStringLiteral("hideUsedPhotos"));

  m_view = new PoolListView(*this, this);
  m_view->setModel(&model);
  m_view->setItemDelegate(new PoolItemDelegate(*this, m_view));
  // The grid is fixed once, from the delegate's size plus 4 in each direction, which leaves a gap
  // between cells (118 wide for the 114 cell).
  const QSize item = m_view->itemDelegate()->sizeHint(
      [this] {
        QStyleOptionViewItem option;
        option.fontMetrics = m_view->fontMetrics();
        return option;
      }(),
      QModelIndex());
  m_view->setGridSize(item + QSize(4, 4));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_addPhoto);
  buttons->addWidget(m_subPhoto);
  buttons->addWidget(m_clearPhoto);
  buttons->addStretch(1);
  buttons->addWidget(m_counter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(buttons);
  layout->addWidget(m_hideUsed);
  layout->addWidget(m_view, 1);

  connect(m_addPhoto, &QPushButton::clicked, this, [this] {
    // The pool only emits a signal, and the listener opens the photo selection. Nothing is emitted
    // while no album is open or the facade is busy.
    if (m_facade.session().isOpen() && !m_facade.isBusy()) emit addPhotosRequested();
  });
  connect(m_subPhoto, &QPushButton::clicked, this, &PhotoPoolView::deleteSelected);
  connect(m_clearPhoto, &QPushButton::clicked, this, &PhotoPoolView::clearUnused);
  connect(m_hideUsed, &QCheckBox::toggled, this, [this](bool hide) {
    if (!m_facade.setHideUsedPhotos(hide)) renewCounter();  // refused: the box follows the option
  });
  connect(m_view, &QListView::doubleClicked, this, &PhotoPoolView::placePhoto);
  connect(m_view, &PoolListView::placeRequested, this, &PhotoPoolView::placePhoto);
  connect(m_view, &PoolListView::deleteRequested, this, &PhotoPoolView::deleteSelected);
  // A renewed pool may hold other photos under the same names.
  connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_icons.clear(); });
  connect(&model, &QAbstractItemModel::modelReset, this, &PhotoPoolView::renewCounter);
  connect(&model, &QAbstractItemModel::dataChanged, this, &PhotoPoolView::renewCounter);
  connect(&facade, &EditorFacade::poolChanged, this, &PhotoPoolView::renewCounter);
  // While the facade works, the buttons and the box are disabled. The list stays enabled, but each
  // slot it reaches checks isBusy itself.
  connect(&facade, &EditorFacade::busyChanged, this, [this](bool busy) {
    for (QWidget* w : {static_cast<QWidget*>(m_addPhoto), static_cast<QWidget*>(m_subPhoto),
                       static_cast<QWidget*>(m_clearPhoto), static_cast<QWidget*>(m_hideUsed)})
      w->setEnabled(!busy);
  });
  renewCounter();
}

// The counter text comes from the model every time. The tooltip and the hide-used box read the
// session only while the facade is idle, and the blocker stops setChecked from firing toggled and
// calling the facade again.
void PhotoPoolView::renewCounter() {
  m_counter->setText(m_model.counterText());
  if (!m_facade.isBusy()) {
    // The tool panel's wording of the same count.
    m_counter->setToolTip(PanelCounterText(m_facade.session().pool));
    const QSignalBlocker quiet(m_hideUsed);
    m_hideUsed->setChecked(m_facade.session().options.hideUsedPhotos);
  }
}

// Each path is made once: a missing thumbnail is stored as a null pixmap too, so it is not retried
// until the model resets. Example: a 160×120 thumbnail on a ratio-2 screen is shown at 96×72,
// which wants 192×144 pixels. The thumbnail is smaller than that, so it is kept as it is and gets
// a ratio of 160/96 ≈ 1.67, which still fills 96×72.
QPixmap PhotoPoolView::iconOf(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QString path = index.data(PhotoPoolModel::PathRole).toString();
  const auto known = m_icons.constFind(path);
  if (known != m_icons.constEnd()) return *known;
  const QImage thumbnail = index.data(PhotoPoolModel::ThumbnailRole).value<QImage>();
  QPixmap icon;
  if (!thumbnail.isNull()) {
    // Shown within the icon box, with as many of the thumbnail's pixels as
    // the screen can show (200 %: twice as many).
    QSizeF shown = thumbnail.size();
    if (shown.width() > kIconSide || shown.height() > kIconSide) {
      shown = shown.scaled(QSizeF(iconBox()), Qt::KeepAspectRatio);
    }
    // Ratios below 1 count as 1, so the pixel size is never smaller than the shown size.
    const QSize pixels = (shown * std::max<qreal>(1.0, devicePixelRatioF())).toSize();
    // The import's thumbnails are about this size: scaling is rare and small.
    const QImage fitted = thumbnail.width() > pixels.width() || thumbnail.height() > pixels.height()
                              ? thumbnail.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : thumbnail;
    icon = QPixmap::fromImage(fitted);
    icon.setDevicePixelRatio(fitted.width() / shown.width());
  }
  m_icons.insert(path, icon);
  return icon;
}

QStringList PhotoPoolView::selectedPaths() const {
  // selectedIndexes promises no order, so the rows are sorted to give list order.
  QModelIndexList rows = m_view->selectionModel()->selectedIndexes();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList paths;
  for (const QModelIndex& index : rows) paths << index.data(PhotoPoolModel::PathRole).toString();
  return paths;
}

QMimeData* PhotoPoolView::dragData() const {
  // The model builds the drag's data from the selected indexes; startDrag makes no drag when this
  // returns null.
  return m_model.mimeData(m_view->selectionModel()->selectedIndexes());
}

void PhotoPoolView::placePhoto(const QModelIndex& index) {
  if (!index.isValid() || m_facade.isBusy() || !m_facade.session().isOpen()) return;
  // Nothing happens without a selected frame: the frame tells whether it
  // takes a photo.
  const int frame = m_facade.session().selectedFrame;
  // Frame numbers start at 1, so a value below 1 means no frame is selected.
  if (frame < 1) return;
  // Only the photo's file name is passed, not its whole path.
  m_facade.dropPhoto(frame, QFileInfo(index.data(PhotoPoolModel::PathRole).toString()).fileName());
}

void PhotoPoolView::deleteSelected() {
  if (m_facade.isBusy() || !m_facade.session().isOpen()) return;
  // Every selected path is handed over, and the facade decides which of them are unused.
  m_facade.deleteUnusedPhotos(selectedPaths());
}

void PhotoPoolView::clearUnused() {
  if (m_facade.isBusy() || !m_facade.session().isOpen()) return;
  m_facade.clearUnusedPhotos();
}

}  // namespace vtl::editor::ui
