#pragma once
// The photo selection window `frmSelectPhoto`: the photos the user collects
// for a new album (or for the open one) as a list of thumbnails with their
// caption and info lines. Photos come from the file dialog "请选择照片" or
// are dragged in from the file manager (files and folders); they are listed
// at once by the loading window and their thumbnails arrive from the
// background loader as they are made. The toolbar applies the thumbnail size,
// removes, turns left and right and clears; the combo box sorts. "创建相册"
// runs CREATEALBUM, "添加到相册" COPYPICTURE, both in the progress window.
// Every rule is the selection's (jobs/photo_selection.h).
#include "canvas/picture_loader.h"
#include "jobs/job_runner.h"
#include "jobs/photo_load.h"

#include <QDialog>
#include <QHash>
#include <QListWidget>
#include <QSet>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace vtl::editor {
class EditorFacade;
}
namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::jobs::ui {

// The thumbnail list; files and folders dropped on it are offered through
// filesDropped, in the order given.
class PhotoListView : public QListWidget {
  Q_OBJECT

 public:
  explicit PhotoListView(QWidget* parent = nullptr);

 signals:
  void filesDropped(const QStringList& localPaths);
  // The Delete key.
  void removeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class PhotoSelectWindow : public QDialog {
  Q_OBJECT

 public:
  // What the window is for: a new album, or photos for the open one.
  enum class Purpose { CreateAlbum, AddToAlbum };
  // The toolbar's buttons by their index: 2 adds -90 degrees (a clockwise
  // turn in the canvas's sense), 3 adds +90.
  enum ToolIndex { ApplySize = 0, Remove = 1, TurnClockwise = 2, TurnCounterClockwise = 3, Clear = 5 };

  // `selection` must be the one `runner`'s workers copy from
  // (StandardJobWorkers) and outlive the window.
  PhotoSelectWindow(PhotoSelection& selection, JobRunner& runner, Purpose purpose,
                    QWidget* parent = nullptr, editor::EditorFacade* facade = nullptr,
                    QThreadPool* thumbnailPool = nullptr);

  // Fills the album record before CREATEALBUM runs (the product and the
  // album name); false stops the create.
  void setAlbumPreparation(std::function<bool()> prepare) { m_prepare = std::move(prepare); }

  // Where the folder photos were last chosen from is kept between runs (null:
  // only while the selection lives). The file dialog starts there when the
  // selection remembers no folder of its own.
  void setProgramSettings(shell::ProgramSettings* settings) { m_settings = settings; }

  // The line over the list: how many photos the chosen product needs.
  void setPrompt(const QString& text);
  QLabel* promptLabel() const { return m_prompt; }

  // Lists `paths` through the loading window, as the file dialog does.
  void addPhotos(const QStringList& paths, bool severalFiles);

  PhotoListView* list() const { return m_list; }
  QLabel* statusLabel() const { return m_status; }
  QComboBox* sortBox() const { return m_sort; }
  QSlider* sizeSlider() const { return m_size; }
  QToolButton* toolButton(ToolIndex index) const;
  QPushButton* addButton() const { return m_add; }
  QPushButton* createButton() const { return m_create; }
  QPushButton* addToAlbumButton() const { return m_addToAlbum; }
  // Thumbnails asked for and not there yet.
  int pendingThumbnails() const { return m_loader.pendingCount(); }
  // The outcome of the last create or add ("NotRun" before any).
  JobOutcome lastJobOutcome() const { return m_lastOutcome; }

 public slots:
  // Command4: the file dialog, then the loading window.
  void choosePhotos();
  void applyThumbnailSize();
  void removeSelected();
  void turnSelected(int degrees);
  void clearAll();
  void createAlbum();
  void addToAlbum();

 private:
  QList<int> selectedRows() const;
  // Rebuilds the rows from the selection, keeping the selected photos
  // selected, asks for missing thumbnails and updates the status line.
  void refresh();
  void requestThumbnails();
  // Asks the loader for the thumbnail of `photo` at the current box.
  void requestThumbnail(const SelectedPhoto& photo);
  void onThumbnail(const QString& path, QSize minSize, const QImage& picture);
  void sizeGrid();
  bool runJob(const char* command);

  PhotoSelection& m_selection;
  JobRunner& m_runner;
  editor::EditorFacade* m_facade;
  shell::ProgramSettings* m_settings = nullptr;
  canvas::PictureLoader m_loader;
  // The size each photo's thumbnail was asked for at the current box.
  QHash<QString, QSize> m_asked;
  std::function<bool()> m_prepare;
  JobOutcome m_lastOutcome = JobOutcome::NotRun;
  PhotoListView* m_list = nullptr;
  QLabel* m_prompt = nullptr;
  QLabel* m_status = nullptr;
  QComboBox* m_sort = nullptr;
  QSlider* m_size = nullptr;
  QList<QToolButton*> m_tools;  // by ToolIndex; index 4 is the size slider
  QPushButton* m_add = nullptr;
  QPushButton* m_create = nullptr;
  QPushButton* m_addToAlbum = nullptr;
};

}  // namespace vtl::jobs::ui
