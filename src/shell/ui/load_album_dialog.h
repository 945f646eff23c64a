#pragma once
// The open-album dialog `frmLoadAlbum`: the user's albums under "My Albums",
// depth first, each with its name in bold and its time; Open (also Enter and
// a double-click), Browse ("开启相册": an album anywhere else, starting in the
// folder last chosen from, which the program's settings keep) and Delete
// (also the Delete key). The
// list, the checks, the questions and the deleting are the open workflow's
// (album_workflow_open.h); the job OPENALBUM runs in the progress window.
#include "jobs/job_runner.h"
#include "shell/album_workflow_open.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::shell {
class ProgramSettings;
}

namespace vtl::shell::ui {

class LoadAlbumDialog : public QDialog {
  Q_OBJECT

 public:
  // Runs the prepared job; the progress window by default.
  using JobLauncher = std::function<jobs::JobResult(jobs::JobRunner&, QWidget* parent)>;

  // Lists the albums of `root` (the application folder's "My Albums" when
  // empty) at once.
  explicit LoadAlbumDialog(jobs::JobRunner& runner, QWidget* parent = nullptr,
                           editor::EditorFacade* facade = nullptr, QString root = {});

  void setJobLauncher(JobLauncher launcher) { m_launch = std::move(launcher); }
  // Where Browse starts and what it remembers; without, it starts in the
  // albums folder each time.
  void setProgramSettings(ProgramSettings* settings) { m_settings = settings; }

  const std::vector<MyAlbum>& albums() const { return m_albums; }
  // What the last Open gave (NotRun when nothing ran).
  const jobs::JobResult& openResult() const { return m_result; }

  QTreeWidget* list() const { return m_list; }
  QLabel* placeLabel() const { return m_place; }
  QPushButton* openButton() const { return m_open; }
  QPushButton* browseButton() const { return m_browse; }
  QPushButton* deleteButton() const { return m_delete; }
  QPushButton* closeButton() const { return m_close; }

 public slots:
  void reload();
  void openSelected();
  void browse();
  void deleteSelected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openFile(const QString& path);
  int selectedRow() const;
  void updateButtons();

  jobs::JobRunner& m_runner;
  QString m_root;
  JobLauncher m_launch;
  ProgramSettings* m_settings = nullptr;
  std::vector<MyAlbum> m_albums;
  jobs::JobResult m_result;
  QLabel* m_place = nullptr;
  QTreeWidget* m_list = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_browse = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_close = nullptr;
};

}  // namespace vtl::shell::ui
