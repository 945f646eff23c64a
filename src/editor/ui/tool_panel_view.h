#pragma once
// The tool panel `frmTool` beside the page editor: the album's name and its
// counters of pages and photos, the spread-level commands (ToolButton 0 to 9),
// the three placement options, the history of the spread's edits, the album
// check and "下一步，预览相册". Every change goes through the editor facade;
// filling the whole album is the job "AUTOFILL" in the progress window. The
// view's zoom belongs to the canvas: buttons 1 and 2 only ask for it.
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QUndoView;

namespace vtl::editor {
class EditorFacade;
struct EditorOptions;
}
namespace vtl::jobs {
class JobRunner;
}

namespace vtl::editor::ui {

class AlbumCheckWindow;

class ToolPanelView : public QWidget {
  Q_OBJECT

 public:
  // The buttons of the group, by index (5 is not used).
  enum ToolButtonIndex {
    FillPage = 0,
    FitView = 1,
    ZoomInView = 2,
    AddText = 3,
    ClearPage = 4,
    SwapPages = 6,
    FillAlbum = 7,
    PreviousSpread = 8,
    NextSpread = 9,
  };

  ToolPanelView(EditorFacade& facade, jobs::JobRunner& runner, QWidget* parent = nullptr);

  // null for 5 and outside 0..9.
  QPushButton* toolButton(int index) const;
  QCheckBox* colourOption() const { return m_check1; }  // Check1
  QCheckBox* skinOption() const { return m_check3; }    // Check3
  QCheckBox* hideUsedOption() const { return m_check2; }  // Check2
  QLabel* albumName() const { return m_labelName; }     // LabelName
  QLabel* pageCount() const { return m_pageCount; }     // PageCount
  QLabel* pictureCount() const { return m_pictureCount; }  // PictureCount
  QPushButton* nextButton() const { return m_next; }    // CommandNext
  QPushButton* checkButton() const { return m_checkAlbum; }
  QUndoView* history() const { return m_history; }
  // The album check window, once opened.
  AlbumCheckWindow* checkWindow() const { return m_checkWindow; }

 public slots:
  // "检查相册": opens the check window and checks the album.
  void checkAlbum();

 signals:
  // Buttons 1 and 2, for the canvas view.
  void fitViewRequested();
  void zoomInRequested();
  // "下一步，预览相册": the spread and the album file are saved.
  void previewRequested();

 private:
  void run(int index);
  void fillWholeAlbum();
  void saveThenPreview();
  void setOptions();
  void showOptions(const EditorOptions& options);
  void renew();

  EditorFacade& m_facade;
  jobs::JobRunner& m_runner;
  std::array<QPushButton*, 10> m_buttons{};
  QCheckBox* m_check1 = nullptr;
  QCheckBox* m_check3 = nullptr;
  QCheckBox* m_check2 = nullptr;
  QLabel* m_labelName = nullptr;
  QLabel* m_pageCount = nullptr;
  QLabel* m_pictureCount = nullptr;
  QPushButton* m_next = nullptr;
  QPushButton* m_checkAlbum = nullptr;
  QUndoView* m_history = nullptr;
  AlbumCheckWindow* m_checkWindow = nullptr;
  QMetaObject::Connection m_waitForSave;
};

}  // namespace vtl::editor::ui
