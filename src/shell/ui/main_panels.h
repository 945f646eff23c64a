#pragma once
// The panels of the main window until the editing windows take them over:
// the start page with the product albums, the page strip, the photo pool and
// the view of the open spread. They only show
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
class PhotoPoolModel;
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

// The strip model with each spread's preview decoded as its picture.
class StripPictures : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void setPictures(const std::vector<QImage>& pictures);

 private:
  std::vector<QIcon> m_pictures;
};

// The pool model with each thumbnail as an icon, made once per photo, so the
// list draws them at its icon size.
class PoolPictures : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void forget();

 private:
  mutable QHash<QString, QIcon> m_icons;  // by photo path
};

// The spreads of the open album in book order with their previews, the
// current one selected; choosing one asks the facade to open it.
class StripPanel : public QWidget {
  Q_OBJECT

 public:
  StripPanel(editor::EditorFacade& facade, editor::PageStripModel& model, QWidget* parent = nullptr);
  QListView* view() const { return m_view; }
  // The previews are being decoded.
  bool isDecoding() const { return m_watcher.isRunning(); }

 private:
  void followCurrent();
  void decodePreviews();
  editor::EditorFacade& m_facade;
  editor::PageStripModel& m_model;
  StripPictures m_pictures;
  QListView* m_view = nullptr;
  QFutureWatcher<std::vector<QImage>> m_watcher;
  bool m_again = false;
};

// The album's photos with their thumbnails and the counter "已用：n/m".
class PoolPanel : public QWidget {
  Q_OBJECT

 public:
  PoolPanel(editor::EditorFacade& facade, editor::PhotoPoolModel& model, QWidget* parent = nullptr);
  QListView* view() const { return m_view; }
  QLabel* counter() const { return m_counter; }

 private:
  editor::PhotoPoolModel& m_model;
  PoolPictures m_pictures;
  QListView* m_view = nullptr;
  QLabel* m_counter = nullptr;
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
