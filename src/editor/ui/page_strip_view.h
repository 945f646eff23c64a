#pragma once
// The page strip (frmAlbum): every spread of the open album as its preview
// with its caption, the open spread in green and the others in light grey.
// Clicking a spread (or Enter on it) opens it; the facade saves the spread
// left first. "增加页面" adds spreads after the open one (through the
// add-pages dialog until the user declines it for good), "删除页面" deletes the
// selected spread after its question, and dragging a spread moves it, with a
// marker where it would land; the page-set rules and their messages are the
// core's. Previews are decoded on a worker, never on this thread.
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QWidget>

#include <utility>
#include <vector>

class QPushButton;
class QToolButton;

namespace vtl::editor {
class EditorFacade;
class PageStripModel;
}  // namespace vtl::editor

namespace vtl::editor::ui {

class AddPagesDialog;

// The strip's list: one row of spreads, moved by dragging with the mouse
// (Alt+Left / Alt+Right from the keyboard).
class StripListView : public QListView {
  Q_OBJECT

 public:
  explicit StripListView(QWidget* parent = nullptr);

  // Where a drag stands now: the spread that would follow the dragged one,
  // or -1 when dropping here moves nothing (the marker is hidden).
  int insertionPlace() const { return m_insertAt; }
  bool isDragging() const { return m_dragging; }
  // The gap nearest to `pos` (viewport coordinates): 0 .. rowCount().
  int gapAt(QPoint pos) const;

 signals:
  // Move spread `from` to stand before the spread that was at `to`.
  void moveRequested(int from, int to);
  // Insert and Delete on the list.
  void addRequested();
  void deleteRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void endDrag();

  int m_pressRow = -1;
  QPoint m_pressPos;
  bool m_dragging = false;
  int m_insertAt = -1;
};

class PageStripView : public QWidget {
  Q_OBJECT

 public:
  PageStripView(editor::EditorFacade& facade, editor::PageStripModel& model,
                QWidget* parent = nullptr);

  StripListView* view() const { return m_view; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* deleteButton() const { return m_delete; }
  // The add-pages dialog while it is open; null otherwise.
  AddPagesDialog* addPagesDialog() const { return m_dialog; }

  // The decoded preview of spread `row` (null until its decode is done).
  QImage pictureOf(int row) const;
  // Previews are being decoded.
  bool isDecoding() const { return m_watcher.isRunning(); }
  // Every spread with a preview shows it as its page file has it now.
  bool showsEveryPicture() const;
  // The preview box of one spread, in device-independent pixels.
  static QSize pictureBox();

 public slots:
  // "Addpage": the refusals, else the add-pages dialog or one spread.
  void addPages();
  // "Subpage" on the spread selected in the strip.
  void deleteSelected();

 signals:
  // Every preview asked for so far has been decoded and is shown.
  void picturesShown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void renewPictures();
  void showDecoded();
  // The open spread becomes the list's current item (and, when it changed or
  // `intoView`, is scrolled to).
  void followCurrent(bool intoView = false);
  void scrollBy(int direction);
  int selectedRow() const;

  editor::EditorFacade& m_facade;
  editor::PageStripModel& m_model;
  StripListView* m_view = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_delete = nullptr;
  QToolButton* m_left = nullptr;
  QToolButton* m_right = nullptr;
  AddPagesDialog* m_dialog = nullptr;
  // Decoded previews by their bytes: a spread that moves keeps its picture.
  QHash<QByteArray, QImage> m_pictures;
  std::vector<QImage> m_rowPictures;
  QFutureWatcher<std::vector<std::pair<QByteArray, QImage>>> m_watcher;
  bool m_again = false;
  qreal m_decodedRatio = 0;
};

}  // namespace vtl::editor::ui
