/*
 * Lets the user gather photos into a PhotoSelection before an album job. PhotoListView is an icon
 * list that accepts dropped local files and turns Delete into a signal. PhotoSelectWindow adds
 * files through PhotoLoadWindow and edits the selection, and it rebuilds the list from the
 * selection after each change. Thumbnails arrive asynchronously from a PictureLoader. Each missing
 * one is requested once and recorded by path and size in m_asked, and a result is kept only while
 * its size still matches. Before a job runs, every pending load is cancelled so no thumbnail
 * enters the selection while the job reads it.
 */
#include "jobs/ui/photo_select_window.h"

#include "jobs/job_commands.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/photo_load_window.h"
#include "platform/prompter.h"
#include "shell/program_settings.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vtl::jobs::ui {
namespace {

// Each item keeps its photo's path here; refresh uses it to restore the selection.
constexpr int kPathRole = Qt::UserRole;
const QString kChooseTitle = QStringLiteral("请选择照片");
// Passed unchanged to the prompter's file chooser.
const QString kPhotoFilter = QStringLiteral("jpeg file(*.jpg)|*.jpg");

// The local files among a drag's URLs; none when it brings no local file.
QStringList LocalFilesOf(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    // URLs that are not local files are skipped.
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// The square a photo shows in while its thumbnail is being made.
QIcon WaitingIcon(int box) {
  QPixmap pixmap(box, box);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0xc8, 0xc8, 0xc8));
  painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
  // Inset by an eighth of the box on each side: for box 160, a 120 x 120 square at (20, 20).
  painter.drawRect(QRect(box / 8, box / 8, box * 3 / 4, box * 3 / 4));
  return QIcon(pixmap);
}

QIcon ThumbnailIcon(const QImage& thumbnail, int box) {
  // Centred in a square so that every cell lines up, turned or not.
  QPixmap pixmap(box, box);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // Only larger thumbnails are scaled down; smaller ones keep their size. For box 160, a 120 x 160
  // thumbnail is drawn at (20, 0).
  const QImage shown = thumbnail.width() > box || thumbnail.height() > box
                           ? thumbnail.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : thumbnail;
  painter.drawImage((box - shown.width()) / 2, (box - shown.height()) / 2, shown);
  return QIcon(pixmap);
}

}  // namespace

PhotoListView::PhotoListView(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setWordWrap(true);
  setUniformItemSizes(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Items cannot be dragged out or reordered; only drops from outside are handled.
  setDragDropMode(QAbstractItemView::DropOnly);
}

void PhotoListView::keyPressEvent(QKeyEvent* event) {
  // Delete is not passed to QListWidget; the window decides what removal does.
  if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete) {
    emit removeRequested();
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void PhotoListView::dragEnterEvent(QDragEnterEvent* event) {
  // Drags that bring no local file are left to the base class.
  if (LocalFilesOf(event->mimeData()).isEmpty()) return QListWidget::dragEnterEvent(event);
  event->acceptProposedAction();
}

void PhotoListView::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFilesOf(event->mimeData()).isEmpty()) return QListWidget::dragMoveEvent(event);
  event->acceptProposedAction();
}

void PhotoListView::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalFilesOf(event->mimeData());
  if (paths.isEmpty()) return QListWidget::dropEvent(event);
  event->acceptProposedAction();
  emit filesDropped(paths);
}

PhotoSelectWindow::PhotoSelectWindow(PhotoSelection& selection, JobRunner& runner,
                                     Purpose purpose, QWidget* parent,
                                     editor::EditorFacade* facade, QThreadPool* thumbnailPool)
    : QDialog(parent),
      m_selection(selection),
      m_runner(runner),
      m_facade(facade),
      m_loader(thumbnailPool ? thumbnailPool : &canvas::pixelPool()) {
  setObjectName(QStringLiteral("frmSelectPhoto"));
  setWindowTitle(purpose == Purpose::CreateAlbum ? QStringLiteral("选择照片 - 创建相册")
                                                 : QStringLiteral("选择照片 - 添加到相册"));

  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto addTool = [&](const QString& text, const QString& tip) {
    QAction* action = tools->addAction(text);
    action->setToolTip(tip);
    auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
    // m_tools keeps the buttons in the order added, so ToolIndex values index it directly.
    m_tools << button;
    return action;
  };
  // The slider (index 4) stands beside the button that applies it; the
  // button indices keep their order all the same.
  QAction* apply = addTool(QStringLiteral("缩略图大小"), QStringLiteral("按滑块重新生成缩略图"));
  m_size = new QSlider(Qt::Horizontal, this);
  // The box the user can apply runs from 80 to 320 pixels.
  m_size->setRange(80, 320);
  m_size->setSingleStep(20);
  m_size->setPageStep(40);
  m_size->setValue(m_selection.thumbnailBox());
  m_size->setToolTip(QStringLiteral("缩略图大小"));
  m_size->setMaximumWidth(160);
  tools->addWidget(m_size);
  tools->addSeparator();
  QAction* remove = addTool(QStringLiteral("删除"), QStringLiteral("从列表中删除所选照片 (Delete)"));
  // -90 in the canvas's sense is a clockwise turn.
  QAction* clockwise = addTool(QStringLiteral("向右转"), QStringLiteral("所选照片顺时针旋转 90 度"));
  QAction* counter = addTool(QStringLiteral("向左转"), QStringLiteral("所选照片逆时针旋转 90 度"));
  // toolButton gives null for the slider, and clear lands at index 5.
  m_tools << nullptr;  // index 4: the slider
  tools->addSeparator();
  QAction* clear = addTool(QStringLiteral("清空"), QStringLiteral("清空所有已选择的照片"));

  m_sort = new QComboBox(this);
  m_sort->addItem(SortOrderCaption(PhotoSortOrder::ByName));
  m_sort->addItem(SortOrderCaption(PhotoSortOrder::ByTime));
  // Index 1 is ByTime and 0 is ByName, in addItem order; the activated handler maps back the same
  // way.
  m_sort->setCurrentIndex(m_selection.sortOrder() == PhotoSortOrder::ByTime ? 1 : 0);
  auto* sortLabel = new QLabel(QStringLiteral("排序："), this);
  sortLabel->setBuddy(m_sort);

  auto* top = new QHBoxLayout;
  top->addWidget(tools, 1);
  top->addWidget(sortLabel);
  top->addWidget(m_sort);

  m_list = new PhotoListView(this);
  m_list->setMinimumSize(560, 360);
  m_prompt = new QLabel(this);
  m_prompt->setObjectName(QStringLiteral("prompt"));
  m_prompt->setWordWrap(true);
  m_prompt->hide();

  m_status = new QLabel(this);
  m_add = new QPushButton(QStringLiteral("添加照片..."), this);
  m_create = new QPushButton(QStringLiteral("创建相册"), this);
  m_addToAlbum = new QPushButton(QStringLiteral("添加到相册"), this);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  m_add->setAutoDefault(false);
  close->setAutoDefault(false);
  // Only the button matching the purpose shows, and it is the default, so Enter runs it.
  QPushButton* run = purpose == Purpose::CreateAlbum ? m_create : m_addToAlbum;
  (purpose == Purpose::CreateAlbum ? m_addToAlbum : m_create)->hide();
  run->setDefault(true);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_status, 1);
  bottom->addWidget(m_add);
  bottom->addWidget(m_create);
  bottom->addWidget(m_addToAlbum);
  bottom->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_prompt);
  layout->addWidget(m_list, 1);
  layout->addLayout(bottom);

  connect(apply, &QAction::triggered, this, &PhotoSelectWindow::applyThumbnailSize);
  connect(remove, &QAction::triggered, this, &PhotoSelectWindow::removeSelected);
  connect(clockwise, &QAction::triggered, this, [this] { turnSelected(-90); });
  connect(counter, &QAction::triggered, this, [this] { turnSelected(90); });
  connect(clear, &QAction::triggered, this, &PhotoSelectWindow::clearAll);
  connect(m_sort, &QComboBox::activated, this, [this](int index) {
    m_selection.setSortOrder(index == 1 ? PhotoSortOrder::ByTime : PhotoSortOrder::ByName);
    refresh();
  });
  connect(m_add, &QPushButton::clicked, this, &PhotoSelectWindow::choosePhotos);
  connect(m_create, &QPushButton::clicked, this, &PhotoSelectWindow::createAlbum);
  connect(m_addToAlbum, &QPushButton::clicked, this, &PhotoSelectWindow::addToAlbum);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Dropped files are always treated as several files.
  connect(m_list, &PhotoListView::filesDropped, this,
          [this](const QStringList& paths) { addPhotos(DroppedPhotoPaths(paths), true); });
  auto followSelection = [this, remove, clockwise, counter] {
    const bool any = !m_list->selectedItems().isEmpty();
    remove->setEnabled(any);
    clockwise->setEnabled(any);
    counter->setEnabled(any);
  };
  connect(m_list, &QListWidget::itemSelectionChanged, this, followSelection);
  // Run once now so the actions start disabled while nothing is selected.
  followSelection();
  connect(&m_loader, &canvas::PictureLoader::loaded, this, &PhotoSelectWindow::onThumbnail);
  connect(m_list, &PhotoListView::removeRequested, this, &PhotoSelectWindow::removeSelected);

  sizeGrid();
  refresh();
  // Room for two rows of four photos at the usual size.
  const QSize grid = m_list->gridSize();
  // A 200 x 220 grid asks for at least 860 x 580.
  resize(sizeHint().expandedTo(QSize(grid.width() * 4 + 60, grid.height() * 2 + 140)));
  m_list->setFocus();
}

QToolButton* PhotoSelectWindow::toolButton(ToolIndex index) const {
  // An index past the list gives null.
  return index < m_tools.size() ? m_tools[index] : nullptr;
}

void PhotoSelectWindow::choosePhotos() {
  QString start = m_selection.dialogStartFolder();
  // The selection's own start folder wins. The saved folder is used only when that is empty and
  // the saved folder still exists as a directory.
  if (start.isEmpty() && m_settings) {
    const QString kept = m_settings->photoFolder();
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) start = kept;
  }
  const QStringList chosen = platform::prompter().chooseFiles(kChooseTitle, kPhotoFilter, start);
  if (chosen.isEmpty()) return;
  // A prompter that answers in the dialog's one-text form is read as such.
  QStringList paths;
  // True when more than one answer came back or when any answer split into several paths.
  bool several = chosen.size() > 1;
  for (const QString& answer : chosen) {
    bool many = false;
    paths << SplitDialogResult(answer, &many);
    several = several || many;
  }
  addPhotos(paths, several);
}

void PhotoSelectWindow::addPhotos(const QStringList& paths, bool severalFiles) {
  if (paths.isEmpty()) return;
  // Runs modally; photos listed before an Esc stay in the selection.
  const PhotoLoadResult result = PhotoLoadWindow::Load(m_selection, paths, severalFiles, this);
  const QString folder = m_selection.rememberedFolder();
  // The setting is written only when the remembered folder differs from it.
  if (m_settings && !folder.isEmpty() && folder != m_settings->photoFolder()) {
    m_settings->setPhotoFolder(folder);
  }
  refresh();
  const QString note = result.message();
  if (!note.isEmpty()) platform::prompter().info(note, PhotoLoadResult::kMessageTitle);
}

QList<int> PhotoSelectWindow::selectedRows() const {
  QList<int> rows;
  // Sorted ascending because selectedIndexes follows the order of selection, not row order.
  for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void PhotoSelectWindow::applyThumbnailSize() {
  m_selection.setThumbnailBox(m_size->value());
  // Old-size requests are dropped and m_asked is emptied, so every photo is asked again, with or
  // without a thumbnail.
  m_loader.cancelAll();
  m_asked.clear();
  sizeGrid();
  // The old thumbnails stay until the new ones arrive.
  for (const SelectedPhoto& photo : m_selection.photos()) requestThumbnail(photo);
  refresh();
}

void PhotoSelectWindow::removeSelected() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  for (int row : rows) {
    // List rows match selection indices because refresh builds one item per photo in order. Paths
    // are read before remove shifts the rows.
    const QString& path = m_selection.photos()[size_t(row)].path;
    m_loader.cancel(path);
    m_asked.remove(path);
  }
  m_selection.remove(rows);
  refresh();
}

void PhotoSelectWindow::turnSelected(int degrees) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  m_selection.rotate(rows, degrees);
  refresh();
}

void PhotoSelectWindow::clearAll() {
  // clear gets the prompter; when it returns false, the list and the pending loads are left as
  // they are.
  if (!m_selection.clear(platform::prompter())) return;
  m_loader.cancelAll();
  m_asked.clear();
  refresh();
}

bool PhotoSelectWindow::runJob(const char* command) {
  // The job reads the list on its own thread (and makes the thumbnails still
  // missing there): no thumbnail may land in it meanwhile.
  m_loader.cancelAll();
  m_asked.clear();
  m_runner.CurrentJobCommand = QString::fromLatin1(command);
  // Blocks in the job window's exec until the job ends; meanwhile the facade's busy state follows
  // the runner.
  m_lastOutcome = JobWindow::Run(m_runner, this, m_facade).outcome;
  // Still open (the job did not run): show what is there now.
  if (m_lastOutcome == JobOutcome::Failed || m_lastOutcome == JobOutcome::NotRun) refresh();
  // Done and Cancelled both count as having run, so the caller closes this window.
  return m_lastOutcome == JobOutcome::Done || m_lastOutcome == JobOutcome::Cancelled;
}

void PhotoSelectWindow::setPrompt(const QString& text) {
  m_prompt->setText(text);
  m_prompt->setVisible(!text.isEmpty());
}

void PhotoSelectWindow::createAlbum() {
  if (m_selection.isEmpty() &&
      !platform::prompter().question(QString::fromUtf8(kNoPhotoChosenQuestion),
                                     QString::fromUtf8(kNoPhotoChosenTitle), false)) {
    return;
  }
  // m_prepare, when set, can stop the job before it runs.
  if (m_prepare && !m_prepare()) return;
  if (runJob(kCreateAlbum)) accept();
}

void PhotoSelectWindow::addToAlbum() {
  if (runJob(kCopyPicture)) accept();
}

void PhotoSelectWindow::sizeGrid() {
  const int box = m_selection.thumbnailBox();
  const QFontMetrics metrics = m_list->fontMetrics();
  // Wide enough for an info line ("2021:03:04  1023.99 KB") at any scale.
  const int textWidth = metrics.horizontalAdvance(QStringLiteral("0000:00:00  0000.00 KB"));
  m_list->setIconSize(QSize(box, box));
  // Box 160, a text width of 150 and a line spacing of 16 give a 176 x 224 grid.
  m_list->setGridSize(QSize(std::max(box, textWidth) + 16, box + 3 * metrics.lineSpacing() + 16));
}

void PhotoSelectWindow::refresh() {
  // Saved by path, since clear destroys the items.
  QSet<QString> selected;
  for (const QListWidgetItem* item : m_list->selectedItems())
    selected.insert(item->data(kPathRole).toString());
  const int box = m_selection.thumbnailBox();
  const QIcon waiting = WaitingIcon(box);
  // Every item is recreated from the selection, so list row i is photo i.
  m_list->clear();
  for (const SelectedPhoto& photo : m_selection.photos()) {
    auto* item = new QListWidgetItem(photo.caption + QLatin1Char('\n') + photo.info, m_list);
    item->setData(kPathRole, photo.path);
    item->setToolTip(photo.path);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Photos still without a thumbnail show the waiting square until onThumbnail sets their icon.
    item->setIcon(photo.thumbnail.isNull() ? waiting : ThumbnailIcon(photo.thumbnail, box));
    item->setSelected(selected.contains(photo.path));
  }
  requestThumbnails();
  m_status->setText(m_selection.statusText());
  // Create album stays enabled even when the list is empty; createAlbum asks first.
  m_create->setEnabled(true);
  m_addToAlbum->setEnabled(!m_selection.isEmpty());
}

void PhotoSelectWindow::requestThumbnails() {
  for (const SelectedPhoto& photo : m_selection.photos()) {
    // Asked once: a repeated request would supersede the one under way.
    if (!photo.thumbnail.isNull() || m_asked.contains(photo.path)) continue;
    requestThumbnail(photo);
  }
}

void PhotoSelectWindow::requestThumbnail(const SelectedPhoto& photo) {
  // The thumbnail's own size where the photo's is known: a square would
  // make the decoder cover the box with the shorter side, often at twice
  // the DCT scale the thumbnail needs.
  const int box = m_selection.thumbnailBox();
  const QSize size =
      photo.pixelSize.isEmpty() ? QSize(box, box) : FittedThumbnailSize(photo.pixelSize, box);
  // onThumbnail compares the arriving size with this entry to drop results made for an older size.
  m_asked.insert(photo.path, size);
  m_loader.request(photo.path, size);
}

void PhotoSelectWindow::onThumbnail(const QString& path, QSize minSize, const QImage& picture) {
  const int box = m_selection.thumbnailBox();
  // A path missing from m_asked gives an empty QSize, so results for removed or cleared photos are
  // dropped too.
  if (m_asked.value(path) != minSize) return;  // made for a size no longer shown
  const int row = m_selection.takeThumbnail(path, picture);
  // Drops a negative row or one past the list.
  if (row < 0 || row >= m_list->count()) return;
  // Only this item's icon is replaced, so the list and its selection stay as they are.
  m_list->item(row)->setIcon(ThumbnailIcon(m_selection.photos()[size_t(row)].thumbnail, box));
}

}  // namespace vtl::jobs::ui
