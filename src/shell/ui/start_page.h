#pragma once
// The main window's start page: the product albums of the application
// folder, read and their thumbnails decoded on a worker.
#include "shell/product_catalogue.h"

#include <QFutureWatcher>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;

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
  // "新品上市": the service's page of new products.
  void newProductsRequested();

 private:
  void showListed();

  QListWidget* m_list = nullptr;
  QLabel* m_empty = nullptr;
  QFutureWatcher<std::vector<ProductAlbum>> m_watcher;
  bool m_again = false;
  bool m_listing = false;
};

}  // namespace vtl::shell::ui
