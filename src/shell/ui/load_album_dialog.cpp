/*
 * Shows the albums under m_root in a two-column list and opens or deletes the one chosen. reload
 * fills m_albums from ListMyAlbums and builds one tree row per entry, so row i of the tree is
 * always m_albums[i] and a selected row indexes straight into the vector. Open, a double-click and
 * Enter go through openSelected, and Browse goes through browse; both end in openFile, which
 * prepares the job, runs it through m_launch and closes the dialog only when the job reports Done.
 * Delete and the Delete key remove the album on disk first, then drop its vector entry and its row
 * together.
 */
#include "shell/ui/load_album_dialog.h"

#include "jobs/ui/job_window.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vtl::shell::ui {
namespace {

// Edge in pixels of the square that list thumbnails are fitted into; it is also the list's icon
// size.
constexpr int kThumbSide = 48;

// Returns a null icon when the bytes are empty or do not decode, so that row shows no picture.
// Otherwise the image is scaled to fit the square and keeps its aspect: 96x64 becomes 48x32.
QIcon thumbnailIcon(const QByteArray& bytes) {
  QPixmap picture;
  if (bytes.isEmpty() || !picture.loadFromData(bytes)) return {};
  return QIcon(picture.scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio,
                              Qt::SmoothTransformation));
}

}  // namespace

// An empty root falls back to DefaultAlbumsFolder. The default launcher captures facade by value,
// which may be null, and runs the job in the progress window; setJobLauncher replaces it.
LoadAlbumDialog::LoadAlbumDialog(jobs::JobRunner& runner, QWidget* parent,
                                 editor::EditorFacade* facade, QString root)
    : QDialog(parent),
      m_runner(runner),
      m_root(root.isEmpty() ? DefaultAlbumsFolder() : std::move(root)),
      m_launch([facade](jobs::JobRunner& r, QWidget* owner) {
        return jobs::ui::JobWindow::Run(r, owner, facade);
      }) {
  setObjectName(QStringLiteral("frmLoadAlbum"));
  setWindowTitle(QString::fromUtf8(kOpenAlbumTitle));
  // Removes the title bar's context-help button.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // Where the list comes from, and the way to anywhere else.
  m_place = new QLabel(QStringLiteral("“我的相册”（%1）中的相册。其他位置的相册，请点“浏览...”选择。")
                           .arg(QDir::toNativeSeparators(m_root)));
  m_place->setObjectName(QStringLiteral("lblPlace"));
  m_place->setWordWrap(true);
  // Selectable with the mouse so the folder path can be copied.
  m_place->setTextInteractionFlags(Qt::TextSelectableByMouse);

  m_list = new QTreeWidget;
  m_list->setObjectName(QStringLiteral("lstAlbums"));
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("相册"), QStringLiteral("修改时间")});
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setIconSize(QSize(kThumbSide, kThumbSide));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The time column is as wide as a time and some air, at any scale.
  m_list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  // Fixed width measured from a sample time string in the list's own font, plus 36 pixels, so the
  // column follows the font size.
  m_list->header()->resizeSection(
      1, m_list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 36);
  m_list->header()->setStretchLastSection(false);
  // Lets eventFilter take Delete, Return and Enter before the tree acts on them.
  m_list->installEventFilter(this);

  m_open = new QPushButton(QStringLiteral("打开"));
  m_open->setObjectName(QStringLiteral("cmdOpen"));
  m_open->setDefault(true);
  m_browse = new QPushButton(QStringLiteral("浏览..."));
  m_browse->setObjectName(QStringLiteral("cmdBrowse"));
  m_browse->setToolTip(QStringLiteral("打开其他文件夹中的相册文件 (*.alb)"));
  // Only Open is a default button, so Enter never falls to whichever other button has focus.
  m_browse->setAutoDefault(false);
  m_delete = new QPushButton(QStringLiteral("删除"));
  m_delete->setObjectName(QStringLiteral("cmdDelete"));
  m_delete->setAutoDefault(false);
  m_close = new QPushButton(QStringLiteral("关闭"));
  m_close->setObjectName(QStringLiteral("cmdClose"));
  m_close->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_delete);
  buttons->addStretch();
  buttons->addWidget(m_open);
  buttons->addWidget(m_browse);
  buttons->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(m_place);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);
  resize(560, 440);

  setTabOrder(m_list, m_open);
  setTabOrder(m_open, m_browse);
  setTabOrder(m_browse, m_close);
  // Delete comes last in tab order, after Close.
  setTabOrder(m_close, m_delete);

  connect(m_open, &QPushButton::clicked, this, &LoadAlbumDialog::openSelected);
  connect(m_browse, &QPushButton::clicked, this, &LoadAlbumDialog::browse);
  connect(m_delete, &QPushButton::clicked, this, &LoadAlbumDialog::deleteSelected);
  connect(m_close, &QPushButton::clicked, this, &LoadAlbumDialog::reject);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, &LoadAlbumDialog::openSelected);
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &LoadAlbumDialog::updateButtons);
  // Runs after the connects; the first row becomes current and the buttons are set from it before
  // the list takes focus.
  reload();
  m_list->setFocus();
}

void LoadAlbumDialog::reload() {
  // Re-reads the folder on each call and rebuilds the vector and the tree together, which keeps
  // their rows aligned.
  m_albums = ListMyAlbums(m_root);
  m_list->clear();
  for (const MyAlbum& album : m_albums) {
    const album::OpenAlbumCaptionParts caption = album::OpenAlbumCaption(album.entry);
    auto* item = new QTreeWidgetItem(m_list, {caption.name, caption.time});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setIcon(0, thumbnailIcon(album.entry.thumbnail));
    item->setToolTip(0, album.path);
  }
  // The first album is made current so Open works at once. With no albums, updateButtons leaves
  // Open and Delete disabled.
  if (!m_albums.empty()) m_list->setCurrentItem(m_list->topLevelItem(0));
  updateButtons();
}

int LoadAlbumDialog::selectedRow() const {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  // Gives -1 when nothing is selected; callers check for a negative row before indexing m_albums.
  return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void LoadAlbumDialog::updateButtons() {
  const bool chosen = selectedRow() >= 0;
  m_open->setEnabled(chosen);
  m_delete->setEnabled(chosen);
}

void LoadAlbumDialog::openSelected() {
  const int row = selectedRow();
  if (row >= 0) openFile(m_albums[static_cast<size_t>(row)].path);
}

void LoadAlbumDialog::browse() {
  // Without settings, ChooseAlbumFile gets an empty starting folder. An empty result means no file
  // was chosen.
  const QString chosen = ChooseAlbumFile(m_settings ? m_settings->albumFolder() : QString());
  if (chosen.isEmpty()) return;
  // Keeps the chosen file's folder so the next Browse starts there.
  if (m_settings) m_settings->setAlbumFolder(QFileInfo(chosen).absolutePath());
  openFile(chosen);
}

void LoadAlbumDialog::openFile(const QString& path) {
  // Reset first, so a refused preparation leaves no earlier result in openResult.
  m_result = {};
  if (!PrepareOpenAlbum(m_runner, path)) return;
  m_result = m_launch(m_runner, this);
  // An album that could not be read leaves the dialog open for another.
  if (m_result.outcome == jobs::JobOutcome::Done) accept();
}

void LoadAlbumDialog::deleteSelected() {
  const int row = selectedRow();
  if (row < 0) return;
  // When DeleteMyAlbum reports failure, the vector and the list stay as they were.
  if (!DeleteMyAlbum(m_albums[static_cast<size_t>(row)], m_root)) return;
  m_albums.erase(m_albums.begin() + row);
  // takeTopLevelItem gives up ownership of the row, so it is deleted here, at the same index as
  // the erased entry.
  delete m_list->takeTopLevelItem(row);
  updateButtons();
}

bool LoadAlbumDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      deleteSelected();
      // Returning true consumes the key so the tree does not act on it as well.
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      openSelected();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vtl::shell::ui
