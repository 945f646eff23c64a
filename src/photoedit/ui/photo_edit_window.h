#pragma once
// `frmEditPhoto`: the modal window in which the user changes the photo of one
// frame. The photo with every applied step ("原图") beside the preview of the
// tool being set ("结果"), the twelve samples (a click chooses a tool), the
// chosen tool's controls, "应用" / "取消" for the pending tool, "撤销上一步",
// "恢复原图", and "确定" (a pending tool is applied first, then a changed
// photo goes into the frame through the editor facade) or "取消" (closes,
// nothing saved). Esc does nothing here; in the progress window it stops the
// work. All picture work runs on the session's threads.
#include "photoedit/photo_edit_session.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::photoedit::ui {

class ImageProcessWindow;
class PictureView;

class PhotoEditWindow : public QDialog {
  Q_OBJECT

 public:
  // Edits `photoPath`, the photo file of photo frame `frame`. `runner` empty:
  // the effect tools.
  PhotoEditWindow(editor::EditorFacade& facade, int frame, const QString& photoPath,
                  QWidget* parent = nullptr, EffectRunner runner = {});
  ~PhotoEditWindow() override;

  PhotoEditSession& session() { return m_session; }
  int frame() const { return m_frame; }

  QToolButton* sampleButton(int tool) const { return m_samples.at(size_t(tool)); }
  QSlider* slider(int index) const { return m_sliders.at(size_t(index)); }
  QLabel* valueLabel(int index) const { return m_values.at(size_t(index)); }
  QLabel* toolCaption() const { return m_toolCaption; }
  QComboBox* toneList() const { return m_tone; }
  QPushButton* colourButton() const { return m_colour; }
  QSlider* skinSlider() const { return m_skin; }
  QCheckBox* mirrorBox() const { return m_mirror; }
  QCheckBox* flipBox() const { return m_flip; }
  QCheckBox* autoColourBox() const { return m_autoColour; }
  QPushButton* applyButton() const { return m_apply; }
  QPushButton* cancelToolButton() const { return m_cancelTool; }
  QPushButton* undoButton() const { return m_undo; }
  QPushButton* restoreButton() const { return m_restore; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* closeButton() const { return m_close; }
  PictureView* originalView() const { return m_original; }
  PictureView* resultView() const { return m_result; }
  // The progress window while a tool is applied; null otherwise.
  ImageProcessWindow* processWindow() const { return m_process; }
  // The edited photo is being put into its frame.
  bool isSaving() const { return m_saving; }

 signals:
  // The edited photo is in its frame (the window then closes).
  void saved();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls(QGridLayout* grid);
  void chooseTool(int tool);
  void showControls();
  void showSettings();
  void settingChanged();
  void pickColour();
  void apply();
  void afterApply(bool done);
  void finished(bool modified);
  void save();
  void saveFinished(const QString& operation, bool ok);
  void updateButtons();

  editor::EditorFacade& m_facade;
  int m_frame;
  PhotoEditSession m_session;
  PictureView* m_original = nullptr;
  PictureView* m_result = nullptr;
  std::array<QToolButton*, kEffectToolCount> m_samples{};
  std::array<QLabel*, kEffectSliderCount> m_captions{};
  std::array<QSlider*, kEffectSliderCount> m_sliders{};
  std::array<QLabel*, kEffectSliderCount> m_values{};
  QLabel* m_toolCaption = nullptr;
  QLabel* m_toneCaption = nullptr;
  QComboBox* m_tone = nullptr;
  QLabel* m_colourCaption = nullptr;
  QPushButton* m_colour = nullptr;
  QLabel* m_skinCaption = nullptr;
  QSlider* m_skin = nullptr;
  QLabel* m_skinValue = nullptr;
  QCheckBox* m_mirror = nullptr;
  QCheckBox* m_flip = nullptr;
  QCheckBox* m_autoColour = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_cancelTool = nullptr;
  QPushButton* m_undo = nullptr;
  QPushButton* m_restore = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_close = nullptr;
  ImageProcessWindow* m_process = nullptr;
  bool m_saving = false;
  bool m_cursorSet = false;
};

// The entry point of the page editor (the canvas view's photoEditRequested,
// the tool box's "编辑照片"): opens the window, modal, on the photo of photo
// frame `frame` of the open spread, and deletes it when it closes. Null, with
// nothing shown, when the frame holds no photo file of the image folder or
// the album is busy; null, with the user told, when the effects' pixel work
// cannot be loaded.
PhotoEditWindow* OpenPhotoEditor(QWidget* parent, editor::EditorFacade& facade, int frame);

}  // namespace vtl::photoedit::ui
