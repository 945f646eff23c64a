/*
 * The album-check dialog runs EditorFacade::checkAlbum and lists the spreads that need changes.
 * check() starts a run with a fresh shared progress object, which a 50 ms timer polls for the bar
 * and which the Stop button and reject() cancel. Results arrive through the facade's albumChecked
 * signal (showCheck), and the run ends on operationFinished (finishChecking). Both handlers ignore
 * signals unless m_checking is set. Clicking a row asks the facade to open that row's spread.
 */
#include "editor/ui/album_check_window.h"

#include "editor/album_check.h"
#include "editor/editor_facade.h"
#include "shell/ui/app_style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vtl::editor::ui {

AlbumCheckWindow::AlbumCheckWindow(EditorFacade& facade, QWidget* parent)
    : QDialog(parent), m_facade(facade) {
  setObjectName(QStringLiteral("frmCheckAlbum"));
  setWindowTitle(QStringLiteral("检查相册"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_header = new QLabel(AlbumCheckHeader(), this);
  m_header->setObjectName(QStringLiteral("Label1"));
  m_header->setWordWrap(true);
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("ListView1"));
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("页面"), QStringLiteral("问题")});
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_list->header()->setStretchLastSection(true);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("checkStatus"));
  m_status->setWordWrap(true);
  m_bar = new QProgressBar(this);
  m_bar->setObjectName(QStringLiteral("checkProgress"));
  m_bar->setRange(0, 100);
  m_check = shell::ui::NewWindowButton("重新检查", "cmdCheck", this);
  m_close = shell::ui::NewWindowButton("关闭", "cmdClose", this);

  // The buttons keep their size at the right; the bar takes the row while it shows.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The stretch factor of 4 lets the bar take most of the row while the fixed-size buttons stay at
  // the right.
  buttons->addWidget(m_bar, 4);
  m_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  buttons->addWidget(m_check);
  buttons->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->addWidget(m_header);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  resize(520, 400);

  // One button does both jobs: while a run is active it cancels the run, otherwise it starts a new
  // one.
  connect(m_check, &QPushButton::clicked, this, [this] {
    if (m_checking) {
      m_progress->cancel();
    } else {
      check();
    }
  });
  connect(m_close, &QPushButton::clicked, this, &AlbumCheckWindow::reject);
  connect(m_list, &QTreeWidget::itemClicked, this, &AlbumCheckWindow::openRow);
  connect(m_list, &QTreeWidget::itemActivated, this, &AlbumCheckWindow::openRow);
  connect(&facade, &EditorFacade::albumChecked, this, &AlbumCheckWindow::showCheck);
  connect(&facade, &EditorFacade::operationFinished, this, &AlbumCheckWindow::finishChecking);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    // The timer runs only between the two setChecking calls, and the progress object is checked
    // before use.
    if (m_progress) m_bar->setValue(m_progress->percent());
  });
  m_poll.setInterval(50);
  setChecking(false);
}

bool AlbumCheckWindow::check() {
  if (m_checking) return false;
  // A busy or closed session is refused before any state changes, so the previous result stays
  // listed.
  if (m_facade.isBusy() || !m_facade.session().isOpen()) {
    m_status->setText(QStringLiteral("相册正忙或尚未打开，请稍后再检查。"));
    return false;
  }
  m_list->clear();
  m_list->setVisible(true);
  m_hasResult = false;
  // Each run gets a new progress object, so a cancel from an earlier run cannot reach this one.
  m_progress = std::make_shared<jobs::SharedJobProgress>();
  m_bar->setValue(0);
  // This must come before checkAlbum: showCheck and finishChecking ignore signals while m_checking
  // is false.
  setChecking(true);
  // Inline, the answer has come before this returns.
  if (!m_facade.checkAlbum(m_progress)) {
    // finishChecking may already have reset the state during the call; only a run still marked
    // active is reset here.
    if (m_checking) {
      setChecking(false);
      m_status->setText(QStringLiteral("相册正忙或尚未打开，请稍后再检查。"));
    }
    return false;
  }
  return true;
}

void AlbumCheckWindow::reject() {
  // While a run is active, Close and Escape only cancel it, so the dialog closes on a second
  // request once the run has finished.
  if (m_checking) {
    m_progress->cancel();
    return;
  }
  QDialog::reject();
}

void AlbumCheckWindow::setChecking(bool checking) {
  m_checking = checking;
  m_check->setText(checking ? QStringLiteral("停止检查") : QStringLiteral("重新检查"));
  m_bar->setVisible(checking);
  if (checking) {
    m_status->setText(QStringLiteral("正在检查相册，请稍候..."));
    m_poll.start();
  } else {
    m_poll.stop();
  }
}

void AlbumCheckWindow::showCheck(const AlbumCheck& check) {
  if (!m_checking) return;
  m_list->clear();
  if (check.cancelled) {
    m_status->setText(QStringLiteral("检查已停止。"));
    return;
  }
  for (const AlbumCheckRow& row : check.rows) {
    auto* item = new QTreeWidgetItem(m_list, {row.caption, CheckTextForDisplay(row.text)});
    // The spread index is stored on the row so openRow can open it without matching the caption.
    item->setData(0, SpreadRole, row.spread);
  }
  m_hasResult = true;
  m_passed = check.passed;
  // A passed check with no rows counts as ready, which swaps the header text and hides the list.
  const bool ready = check.passed && check.rows.empty();
  m_header->setText(ready ? QString::fromUtf8(kAlbumReadyText) : AlbumCheckHeader());
  m_list->setVisible(!ready);
  m_status->setText(ready ? QString()
                          : QStringLiteral("共有 %1 个页面需要修改。").arg(check.rows.size()));
  // NoUpdate makes the first row current without selecting it.
  if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void AlbumCheckWindow::finishChecking(const QString& operation, bool ok) {
  // Operations other than the album check, and signals arriving outside a run, are ignored.
  if (operation != QString::fromUtf8(kCheckAlbumOperation) || !m_checking) return;
  setChecking(false);
  // checked carries the pass flag of the last result shown, and it is emitted only when the
  // operation finished successfully.
  if (ok) emit checked(m_passed);
}

void AlbumCheckWindow::openRow(QTreeWidgetItem* item) {
  // Rows cannot be opened while a check runs.
  if (!item || m_checking) return;
  // The facade opens nothing for the spread already open, or while busy.
  m_facade.selectSpread(item->data(0, SpreadRole).toInt());
}

}  // namespace vtl::editor::ui
