#pragma once
// The closing dialog `frmEnd`: exit, a new album or another album. The
// dialog only says which was chosen; the main window closes itself, or
// closes its preview and browser windows and shows the product window
// ("NEWALBUM") or the open-album dialog.
#include <QDialog>

class QPushButton;

namespace vtl::shell::ui {

class EndDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Choice { None, Exit, NewAlbum, OpenAlbum };

  explicit EndDialog(QWidget* parent = nullptr);

  // None when the dialog was closed without a choice (Esc).
  Choice choice() const { return m_choice; }

  QPushButton* exitButton() const { return m_exit; }
  QPushButton* newAlbumButton() const { return m_newAlbum; }
  QPushButton* openAlbumButton() const { return m_openAlbum; }

 private:
  void choose(Choice choice);

  Choice m_choice = Choice::None;
  QPushButton* m_exit = nullptr;
  QPushButton* m_newAlbum = nullptr;
  QPushButton* m_openAlbum = nullptr;
};

}  // namespace vtl::shell::ui
