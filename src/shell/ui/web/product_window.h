#pragma once
// The product window `frmProduct`: the product albums by size class (panels
// 0..2) as a thumbnail list, the chosen product's template set playing as a
// page-flipping book, package installation and deletion. Panel 3 shows the
// service's sample page, whose "vtl://" links are offered through
// downloadRequested.
//
// The sample page is shown only once the host has answered a quick request
// (on a worker, bounded); a host that gives no answer gets our own page on
// panel 3 with a retry button, and a window opened on panel 3 then turns to
// the first local panel, so the user starts where something can be done.
//
// Threads. A panel's list is read and its thumbnails decoded on a worker;
// the template set's page-flip data is written on a worker too (a newer
// selection cancels the running write and follows it). The window's owner
// takes the chosen product after accept() (chosenProduct) or through
// productChosen, and opens the album-name dialog.
#include "album/album_record.h"
#include "jobs/pageflip_data.h"
#include "online/host_probe.h"
#include "platform/user_decision.h"
#include "shell/product_catalogue.h"
#include "shell/program_settings.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QWebEngineView;

namespace vtl::jobs {
class SharedJobProgress;
}

namespace vtl::shell::ui {

class BusyIndicator;
class ServiceView;

class ProductWindow : public QDialog {
  Q_OBJECT

 public:
  // Opens on `panel`: the caller's choice (after a package installation),
  // otherwise the sample page of the service host `settings` name.
  explicit ProductWindow(int panel = kServicePanel, QWidget* parent = nullptr,
                         ProgramSettings settings = ProgramSettings());
  ~ProductWindow() override;

  int panel() const { return m_panel; }
  // The selected product's "AlbumName"; empty while nothing is chosen or its
  // data is being read.
  const QString& currentAlbumName() const { return m_currentAlbumName; }
  // The products the list shows, in its order.
  const std::vector<ProductAlbum>& products() const { return m_products; }
  // A panel's list is being read / a template set is being written.
  bool isListing() const { return m_listing; }
  bool isWriting() const { return m_writeWatcher.isRunning(); }
  // After next: the chosen product's file and record.
  const QString& chosenProductFile() const { return m_chosenFile; }
  const album::AlbumRecord& chosenProduct() const { return m_chosenRecord; }
  // What the last template-set write gave.
  const jobs::PageflipOutcome& outcome() const { return m_outcome; }
  QString statusText() const;
  bool isStatusShown() const;

  QTabBar* tabs() const { return m_tabs; }
  QListWidget* list() const { return m_list; }
  QWebEngineView* view() const { return m_view; }
  // Panel 3's page, and whether it is loading.
  ServiceView* serviceView() const { return m_serviceView; }
  BusyIndicator* serviceBusyIndicator() const { return m_serviceBusy; }
  bool isServicePageBusy() const;
  // The host is being asked whether it answers.
  bool isProbingHost() const { return m_probeWatcher.isRunning(); }
  QPushButton* nextButton() const { return m_nextButton; }
  QPushButton* installButton() const { return m_installButton; }
  QPushButton* deleteButton() const { return m_deleteButton; }

 public slots:
  void setPanel(int panel);

 signals:
  // The panel's list is shown.
  void listed(int panel);
  // The template-set book has loaded (true) or could not be played (false).
  void playerLoaded(bool ok);
  // Next with a product chosen: the window then closes with accept().
  void productChosen(const QString& productFile, const vtl::album::AlbumRecord& product);
  // A "vtl://" link was followed on the sample page: `rest` is its text after "vtl://".
  void downloadRequested(const QString& rest);

 protected:
  void reject() override;

 private:
  struct Written {
    bool read = false;  // the product's document could be read
    album::AlbumRecord record;
    jobs::PageflipOutcome outcome;
    std::vector<platform::Notice> messages;
  };

  void showServicePage();
  void probeFinished();
  void startListing();
  void listingFinished();
  void selectionChanged();
  void startWrite(const QString& productFile);
  void writeFinished();
  void playBook();
  void stopMovie();
  void unloadDone();
  void showStatus(const QString& text);
  void onNext();
  void onInstall();
  void onDelete();
  int selectedRow() const;

  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_panels = nullptr;
  QListWidget* m_list = nullptr;
  QStackedWidget* m_playerStack = nullptr;
  QLabel* m_statusLabel = nullptr;
  QWebEngineView* m_view = nullptr;
  ServiceView* m_serviceView = nullptr;
  BusyIndicator* m_serviceBusy = nullptr;
  QWidget* m_catalogPage = nullptr;
  QPushButton* m_installButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QPushButton* m_nextButton = nullptr;
  QPushButton* m_closeButton = nullptr;

  ProgramSettings m_settings;
  int m_panel = -1;
  QFutureWatcher<online::HostReach> m_probeWatcher;
  std::shared_ptr<std::atomic<bool>> m_probeStop;
  // Opened on the sample page and not yet told whether the host answers.
  bool m_firstServiceProbe = false;
  std::vector<ProductAlbum> m_products;
  QFutureWatcher<std::vector<ProductAlbum>> m_listWatcher;
  int m_listingPanel = -1;
  bool m_relistWhenDone = false;
  bool m_listing = false;  // until the list of the panel shown is in place
  QString m_selectAfterListing;  // "AlbumID" of a product just installed

  QString m_currentAlbumName;
  QString m_writingFile;  // the product whose data is being written
  QString m_pendingFile;  // a selection made during a write
  std::shared_ptr<jobs::SharedJobProgress> m_progress;
  QFutureWatcher<Written> m_writeWatcher;
  jobs::PageflipOutcome m_outcome;
  album::AlbumRecord m_currentRecord;
  QString m_currentFile;

  QString m_chosenFile;
  album::AlbumRecord m_chosenRecord;
  bool m_closeWhenIdle = false;
  bool m_played = false;            // the book was loaded at least once
  bool m_unloading = false;         // a stop is on its way
  bool m_playWhenUnloaded = false;  // play the book once it has arrived
};

}  // namespace vtl::shell::ui
