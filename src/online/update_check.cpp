/*
 * Fetches the host's update document on a worker thread and turns the result into signals on the
 * owning thread. CheckForUpdate() does the blocking fetch and the decision. UpdateCheck::start()
 * runs it through QtConcurrent and emits at most one update signal, followed by finished().
 * StartUpdateCheck() wires those signals to the quiet notice and the prompter, and deletes the
 * check once finished() fires.
 */
#include "online/update_check.h"

#include "album/xml_helpers.h"
#include "online/curl_request.h"
#include "online/service_host.h"
#include "platform/code_page.h"
#include "platform/prompter.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace vtl::online {
namespace {

// Update information is a few lines; anything bigger is not it.
constexpr qint64 kMaxUpdateInfoBytes = 64 * 1024;

}  // namespace

UpdateKind UpdateKindOf(const QString& updateInfoXml, const QString& ownVersion) {
  const QString version = album::GetXmlPathText(updateInfoXml, QStringLiteral("root/version"));
  const QString master = album::GetXmlPathText(updateInfoXml, QStringLiteral("root/masterupdate"));
  // A missing version element reads as empty text and so never counts as newer; an equal version
  // also gives None.
  if (QString::compare(version, ownVersion, Qt::CaseSensitive) <= 0) return UpdateKind::None;
  // Only the exact text "1" makes the update mandatory; anything else, empty included, makes it
  // optional.
  return master == QLatin1String("1") ? UpdateKind::Mandatory : UpdateKind::Optional;
}

UpdateOutcome CheckForUpdate(const QString& host) {
  detail::CurlOptions options;
  options.url = ServiceUrl(host, QString::fromLatin1(kUpdateInfoPath)).toEncoded();
  options.maxBytes = kMaxUpdateInfoBytes;
  // Short: a check still running holds the program's exit until it ends.
  options.connectTimeoutMs = 5000;
  options.totalTimeoutMs = 10000;
  const detail::CurlOutcome fetched = detail::PerformCurl(options);
  // A fetch that did not succeed yields the default outcome: None with an empty version.
  if (!fetched.ok) return {};
  const QString text = detail::DecodeFetchedText(fetched);
  UpdateOutcome outcome;
  // The decision is made against the program's own version text, which is the default argument.
  outcome.kind = UpdateKindOf(text);
  if (outcome.kind != UpdateKind::None)
    outcome.version = album::GetXmlPathText(text, QStringLiteral("root/version"));
  return outcome;
}

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent) {}

void UpdateCheck::start(const QString& host) {
  const QString root = host.isEmpty() ? ServiceHostRoot() : host;
  auto* watcher = new QFutureWatcher<UpdateOutcome>(this);
  connect(watcher, &QFutureWatcher<UpdateOutcome>::finished, this, [this, watcher] {
    const UpdateOutcome outcome = watcher->result();
    // The result is copied out first; deleteLater frees the watcher only after this handler
    // returns.
    watcher->deleteLater();
    if (outcome.kind == UpdateKind::Optional)
      emit optionalUpdate(outcome.version, QString::fromUtf8(kOptionalUpdateText) + outcome.version);
    if (outcome.kind == UpdateKind::Mandatory)
      emit mandatoryUpdate(outcome.version, QString::fromUtf8(kMandatoryUpdateText) + outcome.version);
    // Emitted on every path, after any update signal, so the owner can rely on it for cleanup.
    emit finished();
  });
  watcher->setFuture(QtConcurrent::run([root] { return CheckForUpdate(root); }));
}

UpdateCheck* StartUpdateCheck(QObject* owner, std::function<void(const QString& notice)> quietNotice) {
  auto* check = new UpdateCheck(owner);
  QObject::connect(check, &UpdateCheck::optionalUpdate, check,
                   [quietNotice = std::move(quietNotice)](const QString&, const QString& notice) {
                     if (quietNotice) quietNotice(notice);
                   });
  QObject::connect(check, &UpdateCheck::mandatoryUpdate, check, [](const QString&, const QString& message) {
    platform::prompter().info(message, QString::fromUtf8(kUpdateTitle));
  });
  // The check deletes itself after finished(); the lambdas above use it as their context, so they
  // go with it.
  QObject::connect(check, &UpdateCheck::finished, check, &QObject::deleteLater);
  check->start();
  return check;
}

}  // namespace vtl::online
