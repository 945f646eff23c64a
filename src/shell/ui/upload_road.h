#pragma once
// The road of an album to the service's cart, in windows:
// - the preview's upload button: the album check (failing: the preview
//   closes and the check window shows the problems), a fresh login, the job
//   UPLOADALBUM in the progress window, then the uploader `Sender` from the
//   application folder with one argument, upload file + "*" + user. The
//   login's upload ticket goes to it in its environment only, never on its
//   command line, so no other user of the machine can read it;
// - the uploader's hand-back (code 17): the file's MD5 and the cart package
//   made on a worker, the preview closed, and the cart page POSTed the
//   package (with the ticket that proves whose upload it is) in the
//   program's own browser.
#include "platform/app_folders.h"
#include "shell/program_settings.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace vtl::editor {
class EditorFacade;
}
namespace vtl::editor::ui {
class AlbumCheckWindow;
}
namespace vtl::jobs {
class JobRunner;
}

namespace vtl::shell::ui {

using platform::kIncompleteInstallText;
inline constexpr char kCartFailedText[] = "无法生成购物车信息，请稍候再试。";
inline constexpr char kOtherAlbumText[] =
    "上传完成的相册不是当前打开的相册，无法放入购物车。请打开该相册后重新上传。";
inline constexpr char kErrorTitle[] = "错误";
// The uploader in the application folder.
inline constexpr char kSenderProgram[] = "Sender";

class UploadRoad : public QObject {
  Q_OBJECT

 public:
  // `window` parents the windows of the road; `settings` gives the host.
  // The owner destroys the road before the session.
  UploadRoad(editor::EditorFacade& facade, jobs::JobRunner& runner, ProgramSettings& settings,
             QWidget* window);
  ~UploadRoad() override;

  // The preview's upload button. The preview holds the album (the facade is
  // busy while it is open); the check borrows it back for its run.
  void upload(QDialog& preview);
  // The uploader's hand-back: `file` was uploaded. Nothing for a path that
  // is not a file; a message when it is not the open album's upload file.
  // Waits, without blocking, until nothing else has the album.
  void addToCart(const QString& file);

  // The road's check window (null until a check ran), the browser with the
  // cart while it is open, and whether a cart package is being made.
  editor::ui::AlbumCheckWindow* checkWindow() const;
  QDialog* cartWindow() const { return m_cart; }
  bool isMakingCart() const { return m_makingCart; }

  // Closes the preview (code 17 closes it before the cart opens).
  std::function<void()> closePreview;

 signals:
  // The uploader was started (its pid), for the curious and for tests.
  void senderStarted(qint64 pid);
  // The cart page was asked for.
  void cartOpened();

 private:
  enum class CheckFor { Upload, FailedJob };
  void runCheck(QDialog& preview, CheckFor purpose);
  void checkEnded(QDialog* preview, CheckFor purpose, bool passed);
  void logInAndUpload(QDialog& preview);
  void startSender();
  void makeCart(const QString& file);

  editor::EditorFacade& m_facade;
  jobs::JobRunner& m_runner;
  ProgramSettings& m_settings;
  QWidget* m_window = nullptr;
  QPointer<editor::ui::AlbumCheckWindow> m_check;
  QPointer<QDialog> m_cart;
  QString m_jobError;  // what the failed upload job said
  QFutureWatcher<QByteArray>* m_cartWork = nullptr;
  QMetaObject::Connection m_checkEnd;
  QMetaObject::Connection m_waitIdle;
  bool m_checking = false;
  bool m_makingCart = false;
};

}  // namespace vtl::shell::ui
