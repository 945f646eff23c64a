#pragma once
// The album check window `frmCheckAlbum`: the spreads that would print badly
// (empty frames, blank pages, photos whose files are gone), one row each
// with the spread's caption and its check text. Reading every page runs on
// the editor's worker (and the pixel pool) with a progress bar; Esc or
// "停止检查" stops it. A click on a row (or Enter) opens that spread. The
// window is not modal: the user fixes a page and checks again.
#include "jobs/shared_job_progress.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vtl::editor {
class EditorFacade;
struct AlbumCheck;
}

namespace vtl::editor::ui {

class AlbumCheckWindow : public QDialog {
  Q_OBJECT

 public:
  // Each row's spread index (its tag).
  static constexpr int SpreadRole = Qt::UserRole + 1;

  explicit AlbumCheckWindow(EditorFacade& facade, QWidget* parent = nullptr);

  QTreeWidget* list() const { return m_list; }
  QLabel* status() const { return m_status; }
  // The lines above the list: the problems' heading, or that the album is ready.
  QLabel* header() const { return m_header; }
  QProgressBar* progressBar() const { return m_bar; }
  QPushButton* checkButton() const { return m_check; }
  bool isChecking() const { return m_checking; }
  // The outcome of the last check that ran to its end; false before one.
  bool hasResult() const { return m_hasResult; }
  bool passed() const { return m_passed; }

 public slots:
  // Checks the open album again; false when the album is busy or none is open.
  bool check();
  // Esc: stops a check under way; otherwise closes the window.
  void reject() override;

 signals:
  void checked(bool passed);

 private:
  void showCheck(const AlbumCheck& check);
  void finishChecking(const QString& operation, bool ok);
  void openRow(QTreeWidgetItem* item);
  void setChecking(bool checking);

  EditorFacade& m_facade;
  QLabel* m_header = nullptr;
  QLabel* m_status = nullptr;
  QTreeWidget* m_list = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_check = nullptr;
  QPushButton* m_close = nullptr;
  std::shared_ptr<jobs::SharedJobProgress> m_progress;
  QTimer m_poll;
  bool m_checking = false;
  bool m_hasResult = false;
  bool m_passed = false;
};

}  // namespace vtl::editor::ui
