/*
 * Builds the tool panel's widgets and wires each command button to run() by its index. It keeps
 * labels, options and enabled states in step with the session through renew(), which runs on every
 * facade or job-runner signal that can change the album, the spread, the pool or the busy state.
 * Options flow both ways: showOptions() mirrors the session into the check boxes, and setOptions()
 * sends the boxes back and re-reads the session when the facade refuses them. Filling the whole
 * album runs in the job runner's progress window, and the preview request waits for the facade's
 * save to report success.
 */
#include "editor/ui/tool_panel_view.h"

#include "editor/editor_facade.h"
#include "editor/photo_pool.h"
#include "editor/ui/album_check_window.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/ui/job_window.h"
#include "shell/ui/app_style.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QUndoView>
#include <QVBoxLayout>

namespace vtl::editor::ui {
namespace {

// One command button: the index it is stored under in m_buttons and passed to run() with, its
// caption, and its object name.
struct ButtonRow {
  int index;
  const char* caption;
  const char* name;
};

// Page-level commands, laid out two a row by the constructor's group lambda; index 5 is in neither
// table, so m_buttons[5] stays null.
constexpr ButtonRow kPageButtons[] = {
    {ToolPanelView::FillPage, "自动填充当前页面", "ToolButton0"},
    {ToolPanelView::FillAlbum, "自动填充整本相册", "ToolButton7"},
    {ToolPanelView::AddText, "添加文字", "ToolButton3"},
    {ToolPanelView::ClearPage, "清空选中页面", "ToolButton4"},
    {ToolPanelView::SwapPages, "交换左右页面", "ToolButton6"},
};
// The view's zoom and the turning of spreads: two buttons a row.
constexpr ButtonRow kViewButtons[] = {
    {ToolPanelView::FitView, "适合操作区域视图", "ToolButton1"},
    {ToolPanelView::ZoomInView, "放大操作区域视图", "ToolButton2"},
    {ToolPanelView::PreviousSpread, "编辑前面一页", "ToolButton8"},
    {ToolPanelView::NextSpread, "编辑后面一页", "ToolButton9"},
};
// Rows shown of the history at the least.
constexpr int kHistoryRows = 4;

QCheckBox* newOption(const char* caption, const char* name, const char* tip, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  if (tip) box->setToolTip(QString::fromUtf8(tip));
  return box;
}

// The history shows whole rows: the room a row does not fill stays below
// the list, never a row cut in half.
class HistoryView : public QUndoView {
 public:
  HistoryView(QUndoStack* stack, QWidget* parent) : QUndoView(stack, parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // The room below the rows looks like the list.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

  // The panel's layout gives the history the room that is left.
  QSize minimumSizeHint() const override {
    // Height of kHistoryRows rows plus the frame at top and bottom; rows of 20 pixels and a
    // 1-pixel frame give 4 * 20 + 2 = 82.
    return {QUndoView::minimumSizeHint().width(), kHistoryRows * rowHeight() + 2 * frameWidth()};
  }
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QUndoView::resizeEvent(event);
    const int row = rowHeight();
    const int room = height() - 2 * frameWidth();
    // The leftover below the last whole row becomes a bottom viewport margin: a room of 95 with
    // rows of 20 leaves 95 % 20 = 15, so four full rows show; when the room is no taller than one
    // row nothing is reserved.
    const int spare = room > row ? room % row : 0;
    // Margins are only touched when the spare changes, so a resize that keeps the same spare
    // leaves them alone.
    if (viewportMargins().bottom() != spare) setViewportMargins(0, 0, 0, spare);
  }

 private:
  // The undo list's rows are one line of text each (its first row, the
  // clean state, is always there).
  int rowHeight() const {
    // The first row's size hint stands for every row; with no model, an empty one or a zero hint,
    // the font height plus 2 is used, so rowHeight() is never zero and the modulo in resizeEvent
    // is defined.
    const int row = model() && model()->rowCount() > 0 ? sizeHintForRow(0) : 0;
    return row > 0 ? row : fontMetrics().height() + 2;
  }
};

}  // namespace

ToolPanelView::ToolPanelView(EditorFacade& facade, jobs::JobRunner& runner, QWidget* parent)
    : QWidget(parent), m_facade(facade), m_runner(runner) {
  setObjectName(QStringLiteral("frmTool"));

  m_labelName = new QLabel(this);
  m_labelName->setObjectName(QStringLiteral("LabelName"));
  m_labelName->setWordWrap(true);
  QFont bold = m_labelName->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  m_labelName->setFont(bold);
  m_pageCount = new QLabel(this);
  m_pageCount->setObjectName(QStringLiteral("PageCount"));
  m_pictureCount = new QLabel(this);
  m_pictureCount->setObjectName(QStringLiteral("PictureCount"));
  m_pictureCount->setWordWrap(true);

  // Two buttons a row: every command fits a small screen's height.
  const auto group = [this](const QString& title, auto&& rows) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setSpacing(4);
    int at = 0;
    for (const ButtonRow& row : rows) {
      QPushButton* button = shell::ui::NewWindowButton(row.caption, row.name, box);
      // The click passes the table's index to run(), and the button is stored under that same
      // index, so renew() and toolButton() find it.
      connect(button, &QPushButton::clicked, this, [this, index = row.index] { run(index); });
      m_buttons[row.index] = button;
      // Cell (at / 2, at % 2): the third button of a table, at = 2, lands at row 1, column 0.
      grid->addWidget(button, at / 2, at % 2);
      ++at;
    }
    return box;
  };
  // Both tables go through the same generic lambda, which takes each array by forwarding
  // reference.
  QGroupBox* pages = group(QStringLiteral("页面"), kPageButtons);
  QGroupBox* view = group(QStringLiteral("视图和翻页"), kViewButtons);

  auto* options = new QGroupBox(QStringLiteral("选项"), this);
  m_check1 = newOption("自动优化色彩", "Check1",
                       "自动对照片进行色彩优化（该选项只对设定之后拖入的照片有效）", options);
  m_check3 = newOption("自动优化肤色", "Check3",
                       "自动对照片进行肤色优化（该选项只对设定之后拖入的照片有效）", options);
  m_check2 = newOption("隐藏已经使用的照片", "Check2", nullptr, options);
  auto* optionLayout = new QVBoxLayout(options);
  optionLayout->setContentsMargins(6, 4, 6, 6);
  optionLayout->setSpacing(2);
  optionLayout->addWidget(m_check1);
  optionLayout->addWidget(m_check3);
  optionLayout->addWidget(m_check2);
  // All three boxes share one slot: setOptions() reads every box, so any click sends the full set.
  for (QCheckBox* box : {m_check1, m_check3, m_check2})
    connect(box, &QCheckBox::clicked, this, &ToolPanelView::setOptions);

  auto* historyTitle = new QLabel(QStringLiteral("操作记录(&H)"), this);
  m_history = new HistoryView(facade.undoStack(), this);
  m_history->setObjectName(QStringLiteral("undoHistory"));
  // The text shown for the stack's clean state, the row before any edit.
  m_history->setEmptyLabel(QStringLiteral("打开页面"));
  // The &H mnemonic in the title moves focus to the history.
  historyTitle->setBuddy(m_history);

  m_checkAlbum = shell::ui::NewWindowButton("检查相册", "CommandCheck", this);
  m_next = shell::ui::NewWindowButton("下一步，预览相册", "CommandNext", this);
  QFont strong = m_next->font();
  strong.setBold(true);
  m_next->setFont(strong);
  // The finish buttons are half again as tall as a normal button; the check button copies that
  // height so both line up.
  m_next->setMinimumHeight(m_next->sizeHint().height() * 3 / 2);
  m_checkAlbum->setMinimumHeight(m_next->minimumHeight());
  connect(m_checkAlbum, &QPushButton::clicked, this, &ToolPanelView::checkAlbum);
  connect(m_next, &QPushButton::clicked, this, &ToolPanelView::saveThenPreview);

  auto* finish = new QHBoxLayout;
  finish->setSpacing(4);
  finish->addWidget(m_checkAlbum);
  // Stretch 1 gives the next button the row's spare width.
  finish->addWidget(m_next, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(m_labelName);
  layout->addWidget(m_pageCount);
  layout->addWidget(m_pictureCount);
  layout->addWidget(pages);
  layout->addWidget(view);
  layout->addWidget(options);
  layout->addWidget(historyTitle);
  // Only the history stretches, so it takes the height the other widgets leave; its size hints
  // keep at least four rows.
  layout->addWidget(m_history, 1);
  layout->addLayout(finish);

  // The runner's busy state counts too, so the panel is disabled while any job runs, not only
  // facade work.
  connect(&facade, &EditorFacade::busyChanged, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::albumOpened, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::spreadOpened, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::spreadsInserted, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::spreadsRemoved, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::poolChanged, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::operationFinished, this, &ToolPanelView::renew);
  connect(&facade, &EditorFacade::optionsChanged, this, &ToolPanelView::showOptions);
  connect(&runner, &jobs::JobRunner::busyChanged, this, &ToolPanelView::renew);
  // First fill, before any signal arrives.
  renew();
}

QPushButton* ToolPanelView::toolButton(int index) const {
  // Index 5 also gives null, since no table sets it.
  return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index] : nullptr;
}

void ToolPanelView::renew() {
  const bool busy = m_facade.isBusy() || m_runner.isBusy();
  // While busy the session is not read: everything waits for the work.
  setEnabled(!busy);
  if (busy) return;
  const AlbumSession& s = m_facade.session();
  const bool open = s.isOpen();
  // count is the number of spreads (record.Pages entries); spread is -1 when no album is open.
  const int count = open ? static_cast<int>(s.record.Pages.size()) : 0;
  const int spread = open ? s.currentSpread : -1;
  m_labelName->setText(open ? s.record.Name : QStringLiteral("尚未打开相册"));
  // A book of n spreads has 2n - 1 numbered pages, as its product says.
  m_pageCount->setText(open ? QStringLiteral("共 %1 页，正在编辑第 %2 / %3 个跨页")
                                  .arg(2 * count - 1)
                                  .arg(spread + 1)
                                  .arg(count)
                            : QString());
  m_pictureCount->setText(open ? PanelCounterText(s.pool) : QString());
  // The check boxes follow the session here as well, which is how a refused option change is put
  // back.
  showOptions(s.options);
  // False for -1 or an index past the last spread, which disables the single-spread commands.
  const bool onSpread = spread >= 0 && spread < count;
  for (int index : {FillPage, FitView, ZoomInView, AddText, ClearPage, SwapPages})
    m_buttons[index]->setEnabled(onSpread);
  m_buttons[FillAlbum]->setEnabled(open && count > 0);
  // Turning is enabled only where a neighbour exists: with 5 spreads at index 4, Next is off and
  // Previous on.
  m_buttons[PreviousSpread]->setEnabled(onSpread && spread > 0);
  m_buttons[NextSpread]->setEnabled(onSpread && spread + 1 < count);
  m_checkAlbum->setEnabled(open);
  m_next->setEnabled(open);
}

void ToolPanelView::showOptions(const EditorOptions& options) {
  m_check1->setChecked(options.autoColour);
  m_check3->setChecked(options.autoSkin);
  m_check2->setChecked(options.hideUsedPhotos);
}

void ToolPanelView::setOptions() {
  EditorOptions options;
  options.autoColour = m_check1->isChecked();
  options.autoSkin = m_check3->isChecked();
  options.hideUsedPhotos = m_check2->isChecked();
  // Refused while busy: the boxes go back to what the session holds.
  if (!m_facade.setOptions(options)) renew();
}

void ToolPanelView::run(int index) {
  // Same busy test as renew(), so a click that arrives while work runs does nothing.
  if (m_facade.isBusy() || m_runner.isBusy()) return;
  const int spread = m_facade.session().currentSpread;
  switch (index) {
    case FillPage: m_facade.fillEmptyFrames(); break;
    case FitView: emit fitViewRequested(); break;
    case ZoomInView: emit zoomInRequested(); break;
    case AddText: m_facade.addTextItem(); break;
    case ClearPage: m_facade.clearPageSide(); break;
    case SwapPages: m_facade.swapPageSides(); break;
    case FillAlbum: fillWholeAlbum(); break;
    // The first and the last spread do not wrap around.
    case PreviousSpread: m_facade.selectSpread(spread - 1); break;
    case NextSpread: m_facade.selectSpread(spread + 1); break;
    default: break;
  }
}

void ToolPanelView::fillWholeAlbum() {
  if (!m_facade.session().isOpen()) return;
  // The runner learns which job to run from CurrentJobCommand, set before the progress window runs
  // it.
  m_runner.CurrentJobCommand = QString::fromLatin1(jobs::kAutoFill);
  jobs::ui::JobWindow::Run(m_runner, window(), &m_facade);
}

void ToolPanelView::saveThenPreview() {
  if (m_facade.isBusy() || m_runner.isBusy() || !m_facade.session().isOpen()) return;
  // Inline the save has finished before save() returns: listen first.
  disconnect(m_waitForSave);
  m_waitForSave = connect(&m_facade, &EditorFacade::operationFinished, this,
                          [this](const QString& operation, bool ok) {
                            // Other operations finishing in between are ignored; only the save's
                            // own result ends the wait, and only success asks for the preview.
                            if (operation != QString::fromUtf8(kSaveOperation)) return;
                            disconnect(m_waitForSave);
                            if (ok) emit previewRequested();
                          });
  // When save() refuses to start, the wait is dropped at once.
  if (!m_facade.save()) disconnect(m_waitForSave);
}

void ToolPanelView::checkAlbum() {
  // Created on the first click, parented to the panel and reused afterwards; every click runs the
  // check again.
  if (!m_checkWindow) m_checkWindow = new AlbumCheckWindow(m_facade, this);
  m_checkWindow->show();
  m_checkWindow->raise();
  m_checkWindow->activateWindow();
  m_checkWindow->check();
}

}  // namespace vtl::editor::ui
