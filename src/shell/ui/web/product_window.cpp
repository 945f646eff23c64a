/*
 * Builds and runs the product window. setPanel is the hub: a product panel lists its albums on a
 * worker (startListing, listingFinished), a selection writes its page-flip data on a worker
 * (startWrite, writeFinished), and playBook then loads the player page. The service panel first
 * probes the host on a worker (showServicePage, probeFinished), then navigates or shows the
 * unreachable face. stopMovie and unloadDone make each player load wait until the previous unload
 * has finished. m_progress and m_probeStop are the cancel tokens shared with the workers; reject
 * and the destructor use them to stop work before the window goes away.
 */
#include "shell/ui/web/product_window.h"

#include "shell/ui/app_style.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/web/service_view.h"

#include "jobs/flash_preview.h"
#include "jobs/shared_job_progress.h"
#include "jobs/ui/web/player_view.h"
#include "platform/prompter.h"
#include "shell/album_workflow_create.h"
#include "shell/service_pages.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtConcurrent>

#include <utility>

namespace vtl::shell::ui {
namespace {

// One side length for both the list's icon size and the thumbnails ListProductAlbums decodes, so
// the images fill the icons; the list is also at least this plus 60 pixels wide.
constexpr int kThumbSide = 160;


}  // namespace

ProductWindow::ProductWindow(int panel, QWidget* parent, ProgramSettings settings)
    : QDialog(parent), m_settings(std::move(settings)) {
  setObjectName(QStringLiteral("frmProduct"));
  setWindowTitle(QString::fromUtf8(kProductWindowTitle));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);

  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("PannelButton"));
  m_tabs->setExpanding(false);
  // One tab per panel, so a tab index and a panel index are the same number.
  for (int i = 0; i < kProductPanelCount; ++i) m_tabs->addTab(ProductPanelCaption(i));

  m_panels = new QStackedWidget(this);

  // Panels 0..2: the list beside the book.
  m_catalogPage = new QWidget(m_panels);
  m_list = new QListWidget(m_catalogPage);
  m_list->setObjectName(QStringLiteral("AlbumList"));
  // Icon mode flowing top to bottom without wrapping gives one vertical column of thumbnails.
  m_list->setViewMode(QListView::IconMode);
  m_list->setFlow(QListView::TopToBottom);
  m_list->setWrapping(false);
  m_list->setMovement(QListView::Static);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setIconSize(QSize(kThumbSide, kThumbSide));
  m_list->setWordWrap(true);
  m_list->setSpacing(6);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setMinimumWidth(kThumbSide + 60);

  // The stack switches between a status label (showStatus) and the player view (playBook);
  // isStatusShown reports which one is current.
  m_playerStack = new QStackedWidget(m_catalogPage);
  m_statusLabel = new QLabel(m_playerStack);
  m_statusLabel->setObjectName(QStringLiteral("WaitStatus"));
  m_statusLabel->setAlignment(Qt::AlignCenter);
  m_statusLabel->setWordWrap(true);
  m_playerStack->addWidget(m_statusLabel);
  m_view = jobs::ui::NewPlayerView(m_playerStack);
  m_view->setObjectName(QStringLiteral("ShockwaveFlash1"));
  m_playerStack->addWidget(m_view);

  auto* splitter = new QSplitter(Qt::Horizontal, m_catalogPage);
  splitter->addWidget(m_list);
  splitter->addWidget(m_playerStack);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* catalogLayout = new QVBoxLayout(m_catalogPage);
  catalogLayout->setContentsMargins(0, 0, 0, 0);
  catalogLayout->addWidget(splitter);
  m_panels->addWidget(m_catalogPage);

  // Panel 3: the service's sample page, its busy animation beside the tabs.
  m_serviceView = new ServiceView(m_panels);
  m_serviceView->setObjectName(QStringLiteral("WebBrowser1"));
  m_panels->addWidget(m_serviceView);
  // Parented to the window rather than the service view, because it sits in the tab row;
  // busyChanged, showServicePage and probeFinished all drive it.
  m_serviceBusy = new BusyIndicator(this);

  m_installButton = NewWindowButton(kInstallPackageCaption, "Command3", this);
  m_deleteButton = NewWindowButton(kDeleteProductCaption, "ButtonDelete", this);
  m_nextButton = NewWindowButton(kNextCaption, "Command1", this);
  m_closeButton = NewWindowButton(kCloseProductCaption, "CommandClose", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_installButton);
  buttons->addWidget(m_deleteButton);
  buttons->addStretch(1);
  buttons->addWidget(m_nextButton);
  buttons->addWidget(m_closeButton);

  auto* tabRow = new QHBoxLayout;
  tabRow->addWidget(m_tabs);
  tabRow->addStretch(1);
  tabRow->addWidget(m_serviceBusy);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tabRow);
  layout->addWidget(m_panels, 1);
  layout->addLayout(buttons);

  setTabOrder(m_tabs, m_list);
  setTabOrder(m_list, m_nextButton);
  setTabOrder(m_nextButton, m_closeButton);
  setTabOrder(m_closeButton, m_installButton);
  setTabOrder(m_installButton, m_deleteButton);
  setTabOrder(m_deleteButton, m_view);  // the book turns its pages with the arrows too

  // setPanel also sets the tab index, so a click on a tab and a call to setPanel both end in the
  // same code.
  connect(m_tabs, &QTabBar::currentChanged, this, &ProductWindow::setPanel);
  connect(m_list, &QListWidget::currentRowChanged, this, &ProductWindow::selectionChanged);
  // Enter (or a double click) on a product is next.
  connect(m_list, &QListWidget::itemActivated, this, &ProductWindow::onNext);
  connect(m_nextButton, &QPushButton::clicked, this, &ProductWindow::onNext);
  connect(m_installButton, &QPushButton::clicked, this, &ProductWindow::onInstall);
  connect(m_deleteButton, &QPushButton::clicked, this, &ProductWindow::onDelete);
  connect(m_closeButton, &QPushButton::clicked, this, &ProductWindow::reject);
  // Every watcher delivers finished on the user-interface thread, so its handler can touch widgets
  // and members freely.
  connect(&m_listWatcher, &QFutureWatcher<std::vector<ProductAlbum>>::finished, this,
          &ProductWindow::listingFinished);
  connect(&m_writeWatcher, &QFutureWatcher<Written>::finished, this, &ProductWindow::writeFinished);
  connect(m_serviceView, &ServiceView::busyChanged, m_serviceBusy, &BusyIndicator::setBusy);
  connect(m_serviceView, &ServiceView::downloadRequested, this, &ProductWindow::downloadRequested);
  // A retry only probes again while the service panel is shown; a retry that arrives after the
  // user has left it is dropped.
  connect(m_serviceView, &ServiceView::retryRequested, this, [this] {
    if (m_panel == kServicePanel) showServicePage();
  });
  connect(&m_probeWatcher, &QFutureWatcher<online::HostReach>::finished, this,
          &ProductWindow::probeFinished);
  connect(m_view->page(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) {
            if (jobs::ui::IsUnloaded(info.url())) {
              if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) unloadDone();
              return;
            }
            if (info.url() != QUrl::fromLocalFile(ProductPlayerPage())) return;
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
              emit playerLoaded(true);
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
              showStatus(QString::fromUtf8(jobs::kPlayerFailedText) + ProductPlayerPage());
              emit playerLoaded(false);
            }
          });

  // Default 1100x760, bounded by 90% of the available screen. For example, 1280x720 available
  // gives 1152x648, and the result is 1100x648.
  QSize size(1100, 760);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * 9 / 10);
  }
  resize(size);
  showStatus(QString());
  // An out-of-range panel (say 7 or -1) falls back to the service panel. Only a window opened on
  // that panel may be turned to panel 0 by its first failed probe.
  const int first = panel >= 0 && panel < kProductPanelCount ? panel : kServicePanel;
  m_firstServiceProbe = first == kServicePanel;
  // m_panel is still -1 here, so this call always sets up the panel. For a first panel other than
  // 0, it changes the tab and comes back through currentChanged.
  setPanel(first);
}

// Stops every worker before the watchers are destroyed. The probe and the write are told to stop
// first so their waits are short; the listing has no stop and runs to its end. m_progress is only
// used when a write is running, so it is never null there.
ProductWindow::~ProductWindow() {
  if (m_probeStop) m_probeStop->store(true);
  m_probeWatcher.waitForFinished();
  if (m_writeWatcher.isRunning()) {
    m_progress->cancel();
    m_writeWatcher.waitForFinished();
  }
  m_listWatcher.waitForFinished();
}

QString ProductWindow::statusText() const { return m_statusLabel->text(); }

bool ProductWindow::isStatusShown() const { return m_playerStack->currentWidget() == m_statusLabel; }

bool ProductWindow::isServicePageBusy() const { return m_serviceView->isBusy(); }

void ProductWindow::setPanel(int panel) {
  // Out-of-range indices from callers are ignored.
  if (panel < 0 || panel >= kProductPanelCount) return;
  if (m_tabs->currentIndex() != panel) {
    m_tabs->setCurrentIndex(panel);  // comes back here through currentChanged
    return;
  }
  // onInstall sets m_selectAfterListing before calling this, so a repeat of the current panel
  // re-reads its list in order to select the new product.
  if (panel == m_panel && !m_selectAfterListing.isEmpty()) {
    startListing();  // the same panel after an installation: read it again
    return;
  }
  if (panel == m_panel) return;
  m_panel = panel;
  // Leaving a panel drops its book, selection, queued file and running write. The cancelled
  // write's result is then ignored because the list is empty and writeFinished finds no selected
  // row.
  stopMovie();
  m_currentAlbumName.clear();
  m_pendingFile.clear();
  if (m_progress) m_progress->cancel();
  showStatus(QString());
  m_list->clear();
  m_products.clear();
  const bool service = panel == kServicePanel;
  m_panels->setCurrentWidget(service ? static_cast<QWidget*>(m_serviceView) : m_catalogPage);
  m_deleteButton->setEnabled(!service);
  if (service) {
    showServicePage();
  } else {
    m_firstServiceProbe = false;  // the user went on: leave the panel alone
    m_serviceView->stop();  // a page out of sight keeps no busy animation running
    m_serviceBusy->setBusy(false);
    startListing();
  }
}

void ProductWindow::showServicePage() {
  m_serviceBusy->setBusy(true);
  // A new probe is not started while one runs, so quick back-and-forth between tabs costs one
  // request.
  if (m_probeWatcher.isRunning()) return;  // its answer serves this showing too
  // Each probe gets its own stop flag, and the worker holds a copy of it, so reject or the
  // destructor can set it even while the worker still runs.
  m_probeStop = std::make_shared<std::atomic<bool>>(false);
  const QUrl home = ServiceHomeUrl(m_settings);
  m_probeWatcher.setFuture(QtConcurrent::run(
      [home, stop = m_probeStop] { return online::ProbeHost(home, stop.get()); }));
}

void ProductWindow::probeFinished() {
  const online::HostReach reach = m_probeWatcher.result();
  // std::exchange reads and clears the flag in one step, so only the first answer can turn the
  // window away from the service panel.
  const bool first = std::exchange(m_firstServiceProbe, false);
  // The indicator goes back to what the page itself is doing; the probe's own share of the busy
  // time ends here.
  m_serviceBusy->setBusy(m_serviceView->isBusy());
  // A cancelled probe, or one whose panel is no longer shown, leaves the view untouched.
  if (reach == online::HostReach::Cancelled || m_panel != kServicePanel) return;
  const QUrl sample = ServicePageUrl(m_settings, QString::fromLatin1(kSamplePagePath));
  if (reach == online::HostReach::Answers) {
    m_serviceView->navigate(sample);
    return;
  }
  m_serviceView->showUnreachable(sample);
  // Only for a window that opened on the service panel and got no answer: the user lands on panel
  // 0 instead of an error page.
  if (first) setPanel(0);
}

void ProductWindow::startListing() {
  m_listing = true;
  // Only one listing runs at a time. A request during a run only marks it stale, and
  // listingFinished then reads again for the panel shown by then.
  if (m_listWatcher.isRunning()) {
    m_relistWhenDone = true;
    return;
  }
  // m_listingPanel records which panel this read belongs to, so listingFinished can drop a read
  // for a panel already left.
  m_listingPanel = m_panel;
  // The panel index doubles as the size class passed to ListProductAlbums.
  const int sizeClass = m_panel;
  m_listWatcher.setFuture(
      QtConcurrent::run([sizeClass] { return ListProductAlbums(sizeClass, kThumbSide); }));
}

void ProductWindow::listingFinished() {
  std::vector<ProductAlbum> products = m_listWatcher.result();
  // Stale or outdated results are dropped. For example, panel 0 is being read when the user picks
  // panel 1: 0 differs from 1, so panel 1 is read. On the service panel no new read starts.
  if (m_relistWhenDone || m_listingPanel != m_panel) {
    m_relistWhenDone = false;
    if (m_panel != kServicePanel) startListing();
    return;
  }
  m_listing = false;
  m_products = std::move(products);
  // Blocks currentRowChanged for the rest of this function, so filling the list does not start a
  // write for each row; that is also why selectionChanged is called directly below.
  const QSignalBlocker blocker(m_list);
  m_list->clear();
  int select = -1;
  for (std::size_t i = 0; i < m_products.size(); ++i) {
    const ProductAlbum& product = m_products[i];
    auto* item = new QListWidgetItem(ProductItemCaption(product.entry), m_list);
    item->setToolTip(product.entry.name);
    if (!product.thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(product.thumbnail)));
    // A just-installed product is found by its file's complete base name, matched against the
    // installed album id without regard to case. For example, a file named a1.x matches the id A1.
    if (!m_selectAfterListing.isEmpty() &&
        QFileInfo(product.path).completeBaseName().compare(m_selectAfterListing,
                                                           Qt::CaseInsensitive) == 0) {
      select = static_cast<int>(i);
    }
  }
  m_selectAfterListing.clear();
  emit listed(m_panel);
  if (select >= 0) {
    m_list->setCurrentRow(select);
    selectionChanged();
  }
}

int ProductWindow::selectedRow() const {
  const int row = m_list->currentRow();
  // Any row without a matching product, including -1 for no selection, gives -1.
  return row >= 0 && row < static_cast<int>(m_products.size()) ? row : -1;
}

void ProductWindow::selectionChanged() {
  const int row = selectedRow();
  // The name stays empty until writeFinished has the record, so onNext refuses a product whose
  // data is still being read.
  m_currentAlbumName.clear();
  if (row < 0) {
    stopMovie();
    showStatus(QString());
    return;
  }
  startWrite(m_products[row].path);
}

void ProductWindow::startWrite(const QString& productFile) {
  stopMovie();
  showStatus(QString::fromUtf8(kProcessingProductText));
  // Only the newest selection is queued: selecting A, then B, then C during A's write leaves C
  // pending. writeFinished starts it once A stops.
  if (m_writeWatcher.isRunning()) {
    // The running write ends within one page; this one follows it.
    m_pendingFile = productFile;
    m_progress->cancel();
    return;
  }
  m_pendingFile.clear();
  m_writingFile = productFile;
  m_outcome = {};
  // A fresh progress object per write. The worker gets its own copy of the pointer, so cancelling
  // a replaced write cannot touch the new one.
  m_progress = std::make_shared<jobs::SharedJobProgress>();
  setCursor(Qt::BusyCursor);
  std::shared_ptr<jobs::SharedJobProgress> progress = m_progress;
  // The data file path is resolved on the user-interface thread and handed to the worker by value.
  const QString dataFile = jobs::PreviewDataFile();
  m_writeWatcher.setFuture(QtConcurrent::run([productFile, progress, dataFile] {
    // Nothing is shown off the user-interface thread: messages wait for it.
    platform::ScriptedPrompter kept;
    platform::ScopedThreadPrompter own(&kept);
    Written written;
    const std::optional<album::AlbumRecord> record = ReadProductAlbum(productFile);
    if (record) {
      written.read = true;
      written.record = *record;
      written.outcome = jobs::WritePageflipTemplates(*record, dataFile, *progress);
    }
    // Only Info notices travel back; writeFinished shows them with platform::tell, and only when
    // the result is used.
    for (const platform::ScriptedPrompter::Shown& shown : kept.shown()) {
      if (shown.kind == platform::ScriptedPrompter::Shown::Info) {
        written.messages.push_back({shown.text, shown.title});
      }
    }
    return written;
  }));
}

void ProductWindow::writeFinished() {
  const Written written = m_writeWatcher.result();
  unsetCursor();
  // A close requested during the write wins over everything else; reject now finds no running
  // write and closes.
  if (m_closeWhenIdle) {
    reject();
    return;
  }
  if (!m_pendingFile.isEmpty()) {
    startWrite(m_pendingFile);
    return;
  }
  // The panel changed or the selection went while writing: the product now
  // selected, if any, gets its own book.
  const int row = selectedRow();
  if (row < 0) return;
  // A write for another file, or one that was cancelled, is discarded and the selected product is
  // written again. For example, selecting A then B finishes A's cancelled write and then writes B.
  if (m_products[row].path != m_writingFile || written.outcome.cancelled) {
    startWrite(m_products[row].path);
    return;
  }
  platform::tell(written.messages);
  m_outcome = written.outcome;
  if (!written.read) {
    showStatus(QString::fromUtf8(kProductUnreadableText) + QFileInfo(m_writingFile).fileName());
    return;
  }
  m_currentAlbumName = written.record.Name;
  m_currentRecord = written.record;
  m_currentFile = m_writingFile;
  // The book plays when the write succeeded, or when it was not cancelled and some spreads came
  // out blank; the error then appears as a notice beside the book. Otherwise the error replaces
  // the book as status text, and a cancelled write shows nothing.
  if (m_outcome.ok || (!m_outcome.cancelled && !m_outcome.blankSpreads.isEmpty())) {
    playBook();
    if (!m_outcome.ok) platform::prompter().info(m_outcome.error, QString::fromUtf8(kProductNoticeTitle));
  } else if (!m_outcome.cancelled) {
    showStatus(m_outcome.error);
  }
}

void ProductWindow::playBook() {
  const QString page = ProductPlayerPage();
  // Without the player page there is nothing to load: the status names the missing path and
  // playerLoaded(false) is raised at once.
  if (!QFileInfo(page).isFile()) {
    showStatus(QString::fromUtf8(jobs::kPlayerMissingText) + page);
    emit playerLoaded(false);
    return;
  }
  m_playerStack->setCurrentWidget(m_view);
  // m_played lets stopMovie unload the view; before the first play there is nothing to stop.
  m_played = true;
  // The empty page of a stop still on its way would cut the book's load short.
  if (m_unloading) {
    m_playWhenUnloaded = true;
    return;
  }
  m_view->load(QUrl::fromLocalFile(page));
}

void ProductWindow::stopMovie() {
  // A stop also withdraws any play deferred until the last unload.
  m_playWhenUnloaded = false;
  if (m_unloading || !m_played) return;
  m_unloading = true;
  jobs::ui::UnloadPlayer(m_view);
  // Should the web engine never report the empty page, the stop counts as done.
  QTimer::singleShot(2000, this, [this] {
    if (m_unloading) unloadDone();
  });
}

void ProductWindow::unloadDone() {
  // Called from two places, so repeated calls must be harmless; only the first acts on a pending
  // play.
  if (!m_unloading) return;
  m_unloading = false;
  if (m_playWhenUnloaded) {
    m_playWhenUnloaded = false;
    m_view->load(QUrl::fromLocalFile(ProductPlayerPage()));
  }
}

void ProductWindow::showStatus(const QString& text) {
  m_statusLabel->setText(text);
  m_playerStack->setCurrentWidget(m_statusLabel);
}

void ProductWindow::onNext() {
  // While the data is read the name is empty: that counts as not chosen.
  if (!ConfirmProductChosen(m_currentAlbumName)) return;
  m_chosenFile = m_currentFile;
  m_chosenRecord = m_currentRecord;
  // The record is copied into the chosen fields before accept, so chosenProduct still holds it
  // after the dialog closes.
  emit productChosen(m_chosenFile, m_chosenRecord);
  stopMovie();
  accept();
}

void ProductWindow::onInstall() {
  const std::optional<InstalledProduct> installed = InstallDownloadedPackage();
  // Only product size classes are accepted; a package for the service panel index or beyond, or a
  // negative one, is ignored.
  if (!installed || installed->sizeClass < 0 || installed->sizeClass >= kServicePanel) return;
  m_selectAfterListing = installed->albumId;
  setPanel(installed->sizeClass);
}

void ProductWindow::onDelete() {
  const int row = selectedRow();
  if (row < 0) return;
  const ProductAlbum product = m_products[row];
  if (!DeleteProductAlbum(product)) return;
  // m_products shrinks before the item goes, because removing the item changes the current row.
  // That raises selectionChanged, whose selectedRow must index the shortened vector.
  m_products.erase(m_products.begin() + row);
  delete m_list->takeItem(row);  // the next entry becomes the selection
}

void ProductWindow::reject() {
  // The probe is told to stop even though the window may not close yet, since the dialog is
  // leaving the service page either way.
  if (m_probeStop) m_probeStop->store(true);
  if (m_writeWatcher.isRunning()) {
    // Closing waits for the write to end: the queued file is dropped and the write cancelled, and
    // writeFinished calls reject again to finish the close.
    m_closeWhenIdle = true;
    m_pendingFile.clear();
    m_progress->cancel();
    return;
  }
  stopMovie();
  m_serviceView->stop();
  QDialog::reject();
}

}  // namespace vtl::shell::ui
