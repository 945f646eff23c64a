/*
 * Shows the album's spreads as one scrolling row of previews from PageStripModel, lets the user
 * reorder them by dragging or with Alt+arrows, and adds or deletes spreads through the editor
 * facade. Every model change runs renewPictures, which looks each row's preview bytes up in a
 * cache of decoded images, hands the missing ones to the pixel pool through m_watcher, and has
 * showDecoded merge the results and renew once more. The delegate paints each cell from pictureOf,
 * so rows still being decoded show only their colour and caption. StripListView keeps the drag's
 * press row and insertion gap itself and only emits moveRequested, which the strip forwards to the
 * facade.
 */
#include "editor/ui/page_strip_view.h"

#include "canvas/layered_image.h"
#include "canvas/photo_decoder.h"
#include "canvas/pixel_pool.h"
#include "editor/editor_facade.h"
#include "editor/models/page_strip_model.h"
#include "editor/page_strip.h"
#include "editor/ui/add_pages_dialog.h"
#include "platform/user_decision.h"
#include "shell/ui/app_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vtl::editor::ui {
namespace {

// Spreads are two pages wide: a landscape book's spread is about 2.7 : 1.
constexpr int kPictureWidth = 176;
// Logical pixels. renewPictures decodes at this size times the device pixel ratio, so at 200 % a
// preview is decoded to fit 352 × 192.
constexpr int kPictureHeight = 96;
constexpr int kItemPadding = 6;

const char kStripTooltip[] = "鼠标拖动更改顺序，鼠标单击查看缩略图，双击编辑模版";

// A spread's box: its check colour (green while open), its preview fitted in
// the picture box, its caption under it.
class StripItemDelegate : public QStyledItemDelegate {
 public:
  // The delegate reads pictures only through the strip that owns the list it is set on.
  StripItemDelegate(const PageStripView& strip, QObject* parent)
      : QStyledItemDelegate(parent), m_strip(strip) {}

  // Every cell has the same size, whatever the index, which uniform item sizes rely on: 188 wide,
  // and 96 plus one text line plus 18 high.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const QSize box = PageStripView::pictureBox();
    return {box.width() + 2 * kItemPadding,
            box.height() + option.fontMetrics.lineSpacing() + 3 * kItemPadding};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    const bool current = index.data(PageStripModel::CurrentRole).toBool();
    // The cell is inset by 2 px, and the box sits kItemPadding from the item's own edge.
    const QRect cell = option.rect.adjusted(2, 2, -2, -2);
    painter->fillRect(cell, canvas::colorFromRgbText(QString::fromLatin1(
                                current ? kCurrentThumbnailColour : kOtherThumbnailColour)));
    const QRect box(cell.left() + kItemPadding - 2, cell.top() + kItemPadding - 2,
                    PageStripView::pictureBox().width(), PageStripView::pictureBox().height());
    // A row whose preview is still decoding, or has none, gets a null image and shows only its
    // colour and caption.
    const QImage picture = m_strip.pictureOf(index.row());
    if (!picture.isNull()) {
      // deviceIndependentSize divides by the device pixel ratio, so a 352 × 192 picture at ratio 2
      // is laid out as 176 × 96 and then fitted into the box, keeping its aspect.
      QSize shown = picture.deviceIndependentSize().toSize().scaled(box.size(), Qt::KeepAspectRatio);
      const QRect target(box.center().x() - shown.width() / 2 + 1,
                         box.center().y() - shown.height() / 2 + 1, shown.width(), shown.height());
      painter->drawImage(target, picture);
      painter->setPen(QColor(160, 160, 160));
      painter->drawRect(target.adjusted(0, 0, -1, -1));
    }
    // The caption takes the room from just under the picture box to the cell's bottom.
    const QRect text(cell.left(), box.bottom() + kItemPadding / 2, cell.width(),
                     cell.bottom() - box.bottom() - kItemPadding / 2);
    painter->setPen(Qt::black);
    painter->drawText(text, Qt::AlignCenter, index.data(PageStripModel::CaptionRole).toString());
    // The keyboard's place, apart from the open spread's colour.
    if (option.state & QStyle::State_HasFocus) {
      QPen pen(option.palette.color(QPalette::Highlight), 2);
      painter->setPen(pen);
      painter->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    painter->restore();
  }

 private:
  const PageStripView& m_strip;
};

}  // namespace

// --- the list -----------------------------------------------------------------

StripListView::StripListView(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("ImageviewAlbum"));
  // Icon mode first: it turns wrapping on, and the strip is one row.
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setMovement(QListView::Static);
  setDragEnabled(false);
  setUniformItemSizes(true);
  setSpacing(4);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setToolTip(QString::fromUtf8(kStripTooltip));
}

// Returns the gap before the first row whose centre lies right of pos, or count when pos is past
// every centre. Left of row 2's centre but right of row 1's gives 2, the place before row 2.
int StripListView::gapAt(QPoint pos) const {
  const int count = model() ? model()->rowCount() : 0;
  for (int row = 0; row < count; ++row) {
    if (pos.x() < visualRect(model()->index(row, 0)).center().x()) return row;
  }
  return count;
}

// The row is -1 when the press is not on an item, and the base class still gets the press, so
// selection and clicks work as usual.
void StripListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressRow = index.isValid() ? index.row() : -1;
    m_pressPos = event->position().toPoint();
  }
  QListView::mousePressEvent(event);
}

void StripListView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Only a left-button move that began on an item can turn into a drag.
  if (!(event->buttons() & Qt::LeftButton) || m_pressRow < 0) {
    QListView::mouseMoveEvent(event);
    return;
  }
  // Moves shorter than the platform's drag distance neither start a drag nor reach the base class.
  if (!m_dragging && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) return;
  m_dragging = true;
  const int gap = gapAt(pos);
  // -1 marks a gap the spread may not go to; no marker is drawn there and the release moves
  // nothing.
  const int place = CanMoveSpread(m_pressRow, gap, model()->rowCount()) ? gap : -1;
  // Near an end the strip scrolls on, so any place can be reached.
  const int edge = viewport()->width() / 10;
  if (pos.x() < edge) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 20);
  if (pos.x() > viewport()->width() - edge) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 20);
  setCursor(place >= 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
  // The viewport is repainted only when the marker's place changes.
  if (place != m_insertAt) {
    m_insertAt = place;
    viewport()->update();
  }
}

// A release without a drag just forgets the press row and lets the base class finish the click.
void StripListView::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_dragging) {
    m_pressRow = -1;
    QListView::mouseReleaseEvent(event);
    return;
  }
  const int from = m_pressRow;
  const int to = m_insertAt;
  // The drag state is cleared before the move is asked for, so the marker is gone when the model
  // changes.
  endDrag();
  if (to >= 0) emit moveRequested(from, to);
}

// Escape cancels only a drag in progress; otherwise it goes to the base class.
void StripListView::keyPressEvent(QKeyEvent* event) {
  if (m_dragging && event->key() == Qt::Key_Escape) {
    endDrag();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Insert) {
    emit addRequested();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete) {
    emit deleteRequested();
    return;
  }
  const int row = currentIndex().row();
  if (event->modifiers() == Qt::AltModifier && row >= 0 &&
      (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
    // One place left is before the spread before; one right is after the next.
    const int to = event->key() == Qt::Key_Left ? row - 1 : row + 2;
    if (CanMoveSpread(row, to, model()->rowCount())) emit moveRequested(row, to);
    return;
  }
  QListView::keyPressEvent(event);
}

// Ends a drag, whether it ended by release or by Escape, and removes the marker.
void StripListView::endDrag() {
  m_dragging = false;
  m_pressRow = -1;
  m_insertAt = -1;
  unsetCursor();
  viewport()->update();
}

// The marker is drawn over the base painting: half the spacing before the target row, or just
// after the last row for the end gap; with no rows it stays at x 0. It is a 4 px bar under a small
// triangle.
void StripListView::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (m_insertAt < 0 || !model()) return;
  const int count = model()->rowCount();
  int x = 0;
  if (m_insertAt < count) {
    x = visualRect(model()->index(m_insertAt, 0)).left() - spacing() / 2;
  } else if (count > 0) {
    x = visualRect(model()->index(count - 1, 0)).right() + spacing() / 2 + 1;
  }
  QPainter painter(viewport());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 40, 40));
  const QRect bar(x - 2, 2, 4, viewport()->height() - 4);
  painter.drawRect(bar);
  painter.drawPolygon(QPolygon({QPoint(x - 7, 2), QPoint(x + 7, 2), QPoint(x, 10)}));
}

// --- the strip ----------------------------------------------------------------

QSize PageStripView::pictureBox() { return {kPictureWidth, kPictureHeight}; }

PageStripView::PageStripView(editor::EditorFacade& facade, editor::PageStripModel& model,
                             QWidget* parent)
    : QWidget(parent), m_facade(facade), m_model(model) {
  setObjectName(QStringLiteral("frmAlbum"));
  m_add = shell::ui::NewWindowButton("增加页面", "Addpage", this);
  m_delete = shell::ui::NewWindowButton("删除页面", "Subpage", this);
  m_left = new QToolButton(this);
  m_left->setObjectName(QStringLiteral("Left"));
  m_left->setArrowType(Qt::LeftArrow);
  m_left->setToolTip(QStringLiteral("向左滚动"));
  m_right = new QToolButton(this);
  m_right->setObjectName(QStringLiteral("Right"));
  m_right->setArrowType(Qt::RightArrow);
  m_right->setToolTip(QStringLiteral("向右滚动"));
  for (QToolButton* scroll : {m_left, m_right}) {
    scroll->setFocusPolicy(Qt::NoFocus);  // the list scrolls with the keys
    scroll->setAutoRepeat(true);
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  m_view = new StripListView(this);
  m_view->setModel(&model);
  m_view->setItemDelegate(new StripItemDelegate(*this, m_view));
  // The width comes from the delegate; the height is computed from the list's own font metrics
  // rather than those of a default-constructed option.
  const QSize item = m_view->itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex());
  const int itemHeight = pictureBox().height() + m_view->fontMetrics().lineSpacing() + 3 * kItemPadding;
  // The grid adds the spacing to each cell, and scrollBy steps by this grid width.
  m_view->setGridSize(QSize(item.width() + m_view->spacing(), itemHeight + m_view->spacing()));
  // One row of spreads and the scroll bar: the strip takes no more height.
  m_view->setFixedHeight(itemHeight + 2 * m_view->spacing() +
                         m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                         2 * m_view->frameWidth() + 4);
  // The scroll buttons are as tall as the list beside them.
  for (QToolButton* scroll : {m_left, m_right}) scroll->setFixedSize(22, m_view->height());

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_add);
  buttons->addWidget(m_delete);
  buttons->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  row->addLayout(buttons);
  row->addWidget(m_left);
  row->addWidget(m_view, 1);
  row->addWidget(m_right);
  // A taller dock leaves the room below the strip.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(row);
  layout->addStretch(1);

  connect(m_add, &QPushButton::clicked, this, &PageStripView::addPages);
  connect(m_delete, &QPushButton::clicked, this, &PageStripView::deleteSelected);
  connect(m_left, &QToolButton::clicked, this, [this] { scrollBy(-1); });
  connect(m_right, &QToolButton::clicked, this, [this] { scrollBy(1); });
  // A click and an activation both open the spread through the facade; the highlighted row then
  // follows the model's CurrentRole through followCurrent.
  connect(m_view, &QListView::clicked, this,
          [this](const QModelIndex& index) { m_facade.selectSpread(index.row()); });
  connect(m_view, &QListView::activated, this,
          [this](const QModelIndex& index) { m_facade.selectSpread(index.row()); });
  connect(m_view, &StripListView::addRequested, this, &PageStripView::addPages);
  connect(m_view, &StripListView::deleteRequested, this, &PageStripView::deleteSelected);
  connect(m_view, &StripListView::moveRequested, this,
          [this](int from, int to) { m_facade.moveSpread(from, to); });
  // The buttons are disabled while the facade works; the slots test isBusy as well, since Insert
  // and Delete reach them from the list.
  connect(&facade, &EditorFacade::busyChanged, this, [this](bool busy) {
    m_add->setEnabled(!busy);
    m_delete->setEnabled(!busy);
  });

  // Any change to the rows renews the pictures. Only a reset forces the open spread into view;
  // data changes and moves scroll only when the open spread changed.
  connect(&model, &QAbstractItemModel::modelReset, this, &PageStripView::renewPictures);
  connect(&model, &QAbstractItemModel::rowsInserted, this, &PageStripView::renewPictures);
  connect(&model, &QAbstractItemModel::rowsRemoved, this, &PageStripView::renewPictures);
  connect(&model, &QAbstractItemModel::rowsMoved, this, &PageStripView::renewPictures);
  connect(&model, &QAbstractItemModel::dataChanged, this, &PageStripView::renewPictures);
  connect(&model, &QAbstractItemModel::modelReset, this, [this] { followCurrent(true); });
  connect(&model, &QAbstractItemModel::dataChanged, this, [this] { followCurrent(); });
  connect(&model, &QAbstractItemModel::rowsMoved, this, [this] { followCurrent(); });
  connect(&m_watcher, &QFutureWatcher<std::vector<std::pair<QByteArray, QImage>>>::finished, this,
          &PageStripView::showDecoded);
  renewPictures();
  followCurrent(true);
}

// A row out of range gives a null image, which the delegate paints as no picture.
QImage PageStripView::pictureOf(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowPictures.size()) ? m_rowPictures[row] : QImage();
}

// Rows with empty preview bytes count as shown; any other row counts only once its picture is
// decoded.
bool PageStripView::showsEveryPicture() const {
  for (int row = 0; row < m_model.rowCount(); ++row) {
    if (pictureOf(row).isNull() &&
        !m_model.data(m_model.index(row), PageStripModel::PreviewRole).toByteArray().isEmpty()) {
      return false;
    }
  }
  return true;
}

// The ratio is at least 1. When it changes, every cached picture is dropped and decoded again at
// the new size.
void PageStripView::renewPictures() {
  // Decoded for the screen the strip is on, so 200 % stays sharp.
  const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
  if (ratio != m_decodedRatio) m_pictures.clear();
  m_decodedRatio = ratio;
  std::vector<QImage> rows;
  QList<QByteArray> missing;
  // The cache is keyed by preview bytes, so equal previews decode once and a moved row keeps its
  // picture. missing holds each byte array only once.
  QHash<QByteArray, QImage> kept;
  for (int row = 0; row < m_model.rowCount(); ++row) {
    const QByteArray bytes = m_model.data(m_model.index(row), PageStripModel::PreviewRole).toByteArray();
    const auto known = m_pictures.constFind(bytes);
    if (known != m_pictures.constEnd()) {
      rows.push_back(*known);
      kept.insert(bytes, *known);
    } else {
      rows.push_back(QImage());
      if (!bytes.isEmpty() && !missing.contains(bytes)) missing.append(bytes);
    }
  }
  // Pictures of previews no spread shows any more go.
  m_pictures = std::move(kept);
  m_rowPictures = std::move(rows);
  m_view->viewport()->update();
  // A decode already running is not joined; when it ends, showDecoded renews again and so picks up
  // these rows.
  if (m_watcher.isRunning()) {
    m_again = true;
    return;
  }
  // picturesShown is emitted only when no picture is missing, that is, once every decode has
  // ended.
  if (missing.isEmpty()) {
    emit picturesShown();
    return;
  }
  const QSize box = (QSizeF(pictureBox()) * ratio).toSize();
  // The task works only on the captured copies of missing, box and ratio, so no member is touched
  // off the GUI thread.
  m_watcher.setFuture(QtConcurrent::run(&canvas::pixelPool(), [missing, box, ratio] {
    std::vector<std::pair<QByteArray, QImage>> decoded;
    for (const QByteArray& bytes : missing) {
      QImage picture = canvas::decodePhotoData(bytes, box);
      // A decoded picture larger than the box is scaled down smoothly to fit inside it.
      if (!picture.isNull() && (picture.width() > box.width() || picture.height() > box.height())) {
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      }
      // With its ratio set, the picture is laid out at logical size by the delegate.
      picture.setDevicePixelRatio(ratio);
      decoded.emplace_back(bytes, std::move(picture));
    }
    return decoded;
  }));
}

void PageStripView::showDecoded() {
  for (auto& [bytes, picture] : m_watcher.result()) {
    // Null results are not cached.
    if (!picture.isNull()) m_pictures.insert(bytes, picture);
  }
  m_again = false;
  // Rows that changed meanwhile are looked up again; only what is missing is decoded.
  renewPictures();
}

// Finds the row the model marks current and makes it the list's current row. If there is no such
// row, nothing changes.
void PageStripView::followCurrent(bool intoView) {
  for (int row = 0; row < m_model.rowCount(); ++row) {
    const QModelIndex index = m_model.index(row);
    if (m_model.data(index, PageStripModel::CurrentRole).toBool()) {
      // Only a newly opened spread is scrolled to: a preview renewed elsewhere
      // leaves the strip where the user scrolled it.
      if (m_view->currentIndex() != index) {
        m_view->setCurrentIndex(index);
        intoView = true;
      }
      if (intoView) m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
      return;
    }
  }
}

void PageStripView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The list lays its items out once shown; the open spread is brought into
  // view after that.
  QTimer::singleShot(0, this, [this] { followCurrent(true); });
}

// One click, or one auto-repeat step, scrolls by one grid cell.
void PageStripView::scrollBy(int direction) {
  QScrollBar* bar = m_view->horizontalScrollBar();
  bar->setValue(bar->value() + direction * m_view->gridSize().width());
}

int PageStripView::selectedRow() const {
  const QModelIndex index = m_view->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void PageStripView::addPages() {
  // m_dialog keeps a second dialog from opening while one is shown.
  if (m_facade.isBusy() || !m_facade.session().isOpen() || m_dialog) return;
  const AlbumSession& s = m_facade.session();
  if (const std::optional<platform::Notice> refusal = AddpageRefusal(s)) {
    platform::tell(*refusal);
    return;
  }
  const editor::AddPagesDialog offer = MakeAddPagesDialog(s);
  // With no page counts to offer, or with the prompt hidden, one spread is added directly.
  if (offer.pageCounts.isEmpty() || AddPagesPromptHidden()) {
    m_facade.addSpread();
    return;
  }
  m_dialog = new AddPagesDialog(offer, this);
  // The dialog is opened without blocking and deletes itself once closed.
  m_dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_dialog, &QDialog::finished, this, [this](int result) {
    // The choice is read in the finished handler, before the dialog deletes itself.
    const editor::AddPagesDialog choice = m_dialog->choice();
    const int pages = m_dialog->chosenPages();
    m_dialog = nullptr;
    // Not seeing it again holds whichever button closed it.
    if (choice.dontShowAgain) SetAddPagesPromptHidden(true);
    if (result == QDialog::Accepted) {
      // SpreadsForPages turns the chosen page count into a number of spreads.
      m_facade.addSpreads(SpreadsForPages(pages), choice.autoTemplates);
    }
  });
  m_dialog->open();
}

void PageStripView::deleteSelected() {
  // The row is the list's current index, which followCurrent keeps on the open spread but keyboard
  // moves in the list can change.
  const int row = selectedRow();
  if (row < 0 || m_facade.isBusy()) return;
  m_facade.deleteSpread(row);
}

}  // namespace vtl::editor::ui
