#pragma once
// The template browser `frmImageView`. With an album open it lists the
// templates of the album's size class from the template folder, narrowed by
// the number of photos they hold (1 to 10, or more than ten); a template is
// dragged onto a page of the canvas, or applied to the selected page with
// Enter or a double click. Handed a product album from the start page, it
// shows that product's template set page by page instead. Files are read and
// previews decoded on the pixel pool; the list fills in when they are ready.
#include <QFutureWatcher>
#include <QImage>
#include <QListWidget>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QMimeData;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::editor::ui {

// The icon list the browser shows; what it drags is the template's path.
class TemplateListWidget : public QListWidget {
  Q_OBJECT

 public:
  // The item's template file; "" for an item without one.
  static constexpr int PathRole = Qt::UserRole + 1;
  using QListWidget::QListWidget;
  QStringList mimeTypes() const override;

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  // The drag shows the template's preview alone, held at its middle.
  void startDrag(Qt::DropActions supportedActions) override;
};

class TemplateBrowser : public QWidget {
  Q_OBJECT

 public:
  // What the list shows.
  enum class Mode { Empty, AlbumTemplates, ProductSet };
  // The frame-count filter's values: -1 every template of the size class,
  // 1 to 10 that many photos, 11 more than ten.
  static constexpr int kAllTemplates = -1;
  static constexpr int kMoreThanTen = 11;

  explicit TemplateBrowser(EditorFacade& facade, QWidget* parent = nullptr);

  QLabel* heading() const { return m_heading; }
  QComboBox* filterBox() const { return m_filter; }
  TemplateListWidget* list() const { return m_list; }
  Mode mode() const { return m_mode; }
  // Until the listing asked for last is shown.
  bool isListing() const { return m_listing; }
  // The template files in the list's order ("" for the flyleaf's blank page).
  QStringList templateFiles() const;
  const QString& productFile() const { return m_productFile; }

  // The folder listed; the application's template folder unless set.
  void setTemplateFolder(const QString& folder);
  int frameFilter() const;
  void setFrameFilter(int filter);

 public slots:
  // The start page hands a product album: its template set.
  void showProduct(const QString& productFile);
  // The templates of the open album's size class (nothing when none is open).
  void showAlbumTemplates();

 signals:
  // A product's template set is shown (also when it could not be read).
  void shown(const QString& productFile);
  // The album's templates are listed.
  void listed();

 private:
  struct Item {
    QString caption;
    QString toolTip;
    QString path;
    QImage preview;
  };
  struct Listing {
    QString heading;
    std::vector<Item> items;
  };
  void relist();
  void showListing();
  void applyToSelectedSide(QListWidgetItem* item);
  QString folder() const;

  EditorFacade& m_facade;
  QLabel* m_heading = nullptr;
  QComboBox* m_filter = nullptr;
  QWidget* m_filterRow = nullptr;
  TemplateListWidget* m_list = nullptr;
  QString m_folder;
  QString m_productFile;
  Mode m_mode = Mode::Empty;
  int m_kind = -1;
  bool m_listing = false;
  bool m_again = false;
  QFutureWatcher<Listing> m_watcher;
};

}  // namespace vtl::editor::ui
