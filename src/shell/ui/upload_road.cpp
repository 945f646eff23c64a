#include "shell/ui/upload_road.h"

#include "editor/editor_facade.h"
#include "editor/ui/album_check_window.h"
#include "jobs/job_commands.h"
#include "jobs/job_runner.h"
#include "jobs/ui/job_window.h"
#include "jobs/upload_file.h"
#include "online/login.h"
#include "online/sender_command.h"
#include "online/ui/login_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/user_decision.h"
#include "shell/price_pages.h"
#include "shell/ui/web_windows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QtConcurrent>

namespace vtl::shell::ui {

UploadRoad::UploadRoad(editor::EditorFacade& facade, jobs::JobRunner& runner, ProgramSettings& settings,
                       QWidget* window)
    : QObject(nullptr), m_facade(facade), m_runner(runner), m_settings(settings), m_window(window) {}

UploadRoad::~UploadRoad() {
  disconnect(m_checkEnd);
  disconnect(m_waitIdle);
  // The package's worker reads the session, which goes after us.
  if (m_cartWork) m_cartWork->waitForFinished();
}

editor::ui::AlbumCheckWindow* UploadRoad::checkWindow() const { return m_check; }

void UploadRoad::upload(QDialog& preview) {
  if (m_checking || m_runner.isBusy()) return;
  runCheck(preview, CheckFor::Upload);
}

void UploadRoad::runCheck(QDialog& preview, CheckFor purpose) {
  // The preview holds the album so that nothing changes it; the check is the
  // facade's own work, so the album is lent back for it.
  const bool held = m_facade.isBusy();
  if (held) m_facade.setBusy(false);
  if (!m_check) m_check = new editor::ui::AlbumCheckWindow(m_facade, m_window);
  QPointer<QDialog> shownPreview(&preview);
  m_checking = true;
  preview.setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  disconnect(m_checkEnd);
  m_checkEnd = connect(&m_facade, &editor::EditorFacade::operationFinished, this,
                       [this, shownPreview, purpose, held](const QString& operation, bool) {
                         if (operation != QString::fromUtf8(editor::kCheckAlbumOperation)) return;
                         disconnect(m_checkEnd);
                         if (held) m_facade.setBusy(true);
                         const bool passed = m_check && m_check->hasResult() && m_check->passed();
                         // Out of the facade's signal: the road goes on with modal windows.
                         QTimer::singleShot(0, this, [this, shownPreview, purpose, passed] {
                           checkEnded(shownPreview, purpose, passed);
                         });
                       });
  if (!m_check->check()) {
    // Refused (nothing open, or busy): nothing ran, nothing changes.
    disconnect(m_checkEnd);
    if (held) m_facade.setBusy(true);
    m_checking = false;
    preview.setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
}

void UploadRoad::checkEnded(QDialog* preview, CheckFor purpose, bool passed) {
  m_checking = false;
  QApplication::restoreOverrideCursor();
  if (!preview) return;
  preview->setEnabled(true);
  if (!passed) {
    // The problems come first: the preview gives way to the check window.
    preview->close();
    m_check->show();
    m_check->raise();
    m_check->activateWindow();
    return;
  }
  m_check->close();
  if (purpose == CheckFor::FailedJob) {
    platform::tell(jobs::UploadFileFailureNotice(m_jobError));
    return;
  }
  logInAndUpload(*preview);
}

void UploadRoad::logInAndUpload(QDialog& preview) {
  // Every upload asks for the login again.
  online::ClearLogin();
  {
    online::ui::LoginWindow login(&preview, m_settings.serviceHost());
    login.exec();
  }
  if (online::LoginUser().isEmpty()) return;

  m_runner.CurrentJobCommand = QString::fromLatin1(jobs::kUploadAlbum);
  jobs::JobResult result;
  {
    jobs::ui::JobWindow window(m_runner, &preview);
    window.exec();
    result = window.result();
  }
  platform::tell(result.messages);
  if (result.upload.cancelled) return;
  if (!result.upload.ok) {
    // The check says whether the album itself is the cause.
    m_jobError = result.upload.error;
    runCheck(preview, CheckFor::FailedJob);
    return;
  }
  startSender();
}

void UploadRoad::startSender() {
  const QString sender = QDir(platform::appFolder()).filePath(QString::fromLatin1(kSenderProgram));
  if (!QFileInfo(sender).isFile()) {
    platform::prompter().info(QString::fromUtf8(kIncompleteInstallText), QString::fromUtf8(kErrorTitle));
    return;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The ticket travels only here: a command line is visible to every user.
  environment.remove(QString::fromLatin1(online::kUploadTicketVariable));
  const QString ticket = online::LoginUploadTicket();
  if (!ticket.isEmpty()) environment.insert(QString::fromLatin1(online::kUploadTicketVariable), ticket);
  environment.insert(QString::fromLatin1(kServiceHostVariable), m_settings.serviceHost());
  QProcess process;
  process.setProgram(sender);
  process.setArguments(online::SenderArguments(jobs::UploadFilePath(m_facade.session()), online::LoginUser()));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(platform::appFolder());
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    platform::prompter().info(QString::fromUtf8(kIncompleteInstallText), QString::fromUtf8(kErrorTitle));
    return;
  }
  emit senderStarted(pid);
}

void UploadRoad::addToCart(const QString& file) {
  if (!QFileInfo(file).isFile() || m_makingCart) return;
  m_makingCart = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The preview gives way to the cart; once it has let go of the album (and
  // no job or edit has it), the package is made.
  if (closePreview) closePreview();
  if (m_cart) m_cart->close();
  QTimer::singleShot(0, this, [this, file] { makeCart(file); });
}

void UploadRoad::makeCart(const QString& file) {
  if (m_facade.isBusy() || m_runner.isBusy()) {
    disconnect(m_waitIdle);
    m_waitIdle = connect(&m_facade, &editor::EditorFacade::busyChanged, this, [this, file](bool busy) {
      if (busy) return;
      disconnect(m_waitIdle);
      QTimer::singleShot(0, this, [this, file] { makeCart(file); });
    });
    return;
  }
  // The package describes the open album: a file of another album (one
  // opened since the upload began) would put the wrong book into the cart.
  const QString openUpload = QFileInfo(jobs::UploadFilePath(m_facade.session())).canonicalFilePath();
  if (openUpload.isEmpty() || openUpload != QFileInfo(file).canonicalFilePath()) {
    m_makingCart = false;
    QApplication::restoreOverrideCursor();
    platform::prompter().info(QString::fromUtf8(kOtherAlbumText), QString::fromUtf8(kErrorTitle));
    return;
  }
  // The worker reads the album: nothing may change it meanwhile.
  m_facade.setBusy(true);
  const editor::AlbumSession* session = &m_facade.session();
  const QString user = online::LoginUser();
  auto* watcher = new QFutureWatcher<QByteArray>(this);
  m_cartWork = watcher;
  connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher] {
    watcher->deleteLater();
    m_cartWork = nullptr;
    const QByteArray package = watcher->result();
    m_facade.setBusy(false);
    m_makingCart = false;
    QApplication::restoreOverrideCursor();
    if (package.isEmpty()) {
      platform::prompter().info(QString::fromUtf8(kCartFailedText), QString::fromUtf8(kErrorTitle));
      return;
    }
    WebWindows* windows = webWindows();
    if (!windows) return;
    PostedPage page;
    page.url = ServicePageUrl(m_settings, QString::fromLatin1(kAddToCartPath));
    page.body = package;
    page.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream")});
    // The host's proof of whose upload this is.
    const QString ticket = online::LoginUploadTicket();
    if (!ticket.isEmpty()) page.headers.append({QByteArray(online::kUploadTicketHeader), ticket.toLatin1()});
    windows->showPostedPage(m_settings, page, m_window, {}, m_cart);
    emit cartOpened();
  });
  watcher->setFuture(QtConcurrent::run([session, user, file] {
    const QString digest = jobs::FileMd5Hex(file);
    if (digest.isEmpty()) return QByteArray();
    return jobs::BuildCartPackage(*session, user, digest);
  }));
}

}  // namespace vtl::shell::ui
