#pragma once
// The photo loading window `frmLoadPhoto`: a busy bar and the running
// caption while the chosen photos are listed. It lists them on first show,
// yielding to the event loop between photos, and closes itself when done;
// Esc (and the close button) stop the load, keeping the photos listed so far.
// Thumbnails are not made here: the selection window fills them in as a
// background loader makes them.
#include "jobs/photo_load.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;

namespace vtl::jobs::ui {

class PhotoLoadWindow : public QDialog {
  Q_OBJECT

 public:
  PhotoLoadWindow(PhotoSelection& selection, QStringList paths, bool severalFiles,
                  QWidget* parent = nullptr);

  // Lists `paths` into `selection` in a modal window over `parent`.
  static PhotoLoadResult Load(PhotoSelection& selection, const QStringList& paths,
                              bool severalFiles, QWidget* parent);

  const PhotoLoadResult& result() const { return m_result; }
  QString caption() const;
  bool stopRequested() const { return m_stop; }

 public slots:
  // Esc: stops the load at the next photo; the window closes when it has.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Feedback;
  void load();

  PhotoSelection& m_selection;
  QStringList m_paths;
  bool m_severalFiles;
  PhotoLoadResult m_result;
  bool m_started = false;
  bool m_loading = false;
  bool m_stop = false;
  QLabel* m_caption = nullptr;
  QProgressBar* m_bar = nullptr;
};

}  // namespace vtl::jobs::ui
