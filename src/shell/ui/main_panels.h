#pragma once
// The main window's own panels: the start page with the product albums, and
// the view of the open spread until the editing canvas takes its place. They only show
// the core's models; everything that reads files or decodes runs on a worker.
#include "shell/product_catalogue.h"

#include <QFutureWatcher>
#include <QHash>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QImage>
#include <QWidget>

#include <vector>

class QLabel;
class QListView;
class QListWidget;

namespace vtl::editor {
class EditorFacade;
class PageStripModel;
}

namespace vtl::shell::ui {

// The start page: every product album of the application folder with its
// thumbnail and the caption name + "(" + pages + "页)". Activating one
// (click, Enter) offers it through productActivated.
class StartPage : public QWidget {
  Q_OBJECT

 public:
  explicit StartPage(QWidget* parent = nullptr);

  QListWidget* list() const { return m_list; }
  // Until the list asked for last is in place.
  bool isListing() const { return m_listing; }
  // The product album files, in the list's order.
  QStringList productFiles() const;

 public slots:
  void reload();

 signals:
  void listed();
  void productActivated(const QString& productFile);
  void newAlbumRequested();

 private:
  void showListed();

  QListWidget* m_list = nullptr;
  QLabel* m_empty = nullptr;
  QFutureWatcher<std::vector<ProductAlbum>> m_watcher;
  bool m_again = false;
  bool m_listing = false;
};

// The open spread as its last saved preview, fitted to the panel, under its
// caption; the editing canvas takes this place.
class SpreadPanel : public QWidget {
  Q_OBJECT

 public:
  SpreadPanel(editor::EditorFacade& facade, editor::PageStripModel& model, QWidget* parent = nullptr);
  QLabel* caption() const { return m_caption; }
  QLabel* picture() const { return m_picture; }
  // The preview shown; null while none.
  const QImage& preview() const { return m_preview; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void renew();
  void fit();
  editor::EditorFacade& m_facade;
  editor::PageStripModel& m_model;
  QLabel* m_caption = nullptr;
  QLabel* m_picture = nullptr;
  QImage m_preview;
  QFutureWatcher<QImage> m_watcher;
  bool m_again = false;
};

}  // namespace vtl::shell::ui
