#pragma once
// The photo pool (frmPicture): the album's photos as thumbnails, each on its
// mark colour (orange once placed on some spread, light grey while unused)
// with its mark, under the counter "已用：u/t". Several can be selected; a
// double-click (or Enter) places the photo into the selected photo frame,
// dragging carries the selected photos to the canvas. The counter's tooltip
// gives the tool panel's wording of it. The buttons ask for
// more photos (the main window opens the photo selection), delete the unused
// photos among the selected ones, or clear every unused photo, with the
// core's questions and messages. Icons are made once per photo from the
// thumbnails the import made; nothing is decoded here.
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;

namespace vtl::editor {
class EditorFacade;
class PhotoPoolModel;
}  // namespace vtl::editor

namespace vtl::editor::ui {

class PhotoPoolView;

// The pool's list: its drag carries the pool's own photo format.
class PoolListView : public QListView {
  Q_OBJECT

 public:
  explicit PoolListView(PhotoPoolView& pool, QWidget* parent = nullptr);

 signals:
  // Enter on a photo, Delete on the selection.
  void placeRequested(const QModelIndex& index);
  void deleteRequested();

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PhotoPoolView& m_pool;
};

class PhotoPoolView : public QWidget {
  Q_OBJECT

 public:
  PhotoPoolView(editor::EditorFacade& facade, editor::PhotoPoolModel& model,
                QWidget* parent = nullptr);

  PoolListView* view() const { return m_view; }
  QLabel* counter() const { return m_counter; }
  QPushButton* addButton() const { return m_addPhoto; }
  QPushButton* deleteButton() const { return m_subPhoto; }
  QPushButton* clearButton() const { return m_clearPhoto; }
  QCheckBox* hideUsedBox() const { return m_hideUsed; }

  // The selected photos' paths, in list order.
  QStringList selectedPaths() const;
  // What dragging the selection carries (the caller owns it); null when
  // nothing is selected.
  QMimeData* dragData() const;
  // The photo's picture at the list's icon size, made once per photo.
  QPixmap iconOf(const QModelIndex& index) const;
  static QSize iconBox();

 public slots:
  // Double-click: into the selected photo frame of the open spread.
  void placePhoto(const QModelIndex& index);
  void deleteSelected();
  void clearUnused();

 signals:
  void addPhotosRequested();

 private:
  void renewCounter();

  editor::EditorFacade& m_facade;
  editor::PhotoPoolModel& m_model;
  PoolListView* m_view = nullptr;
  QLabel* m_counter = nullptr;
  QPushButton* m_addPhoto = nullptr;
  QPushButton* m_subPhoto = nullptr;
  QPushButton* m_clearPhoto = nullptr;
  QCheckBox* m_hideUsed = nullptr;
  mutable QHash<QString, QPixmap> m_icons;  // by photo path
};

}  // namespace vtl::editor::ui
