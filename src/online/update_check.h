#pragma once
// Whether the service offers a newer program: the host's update information
// ("/softwareconnect.ashx?id=0", <root><version/><masterupdate/></root>)
// compared with the program's own version text.
#include <QObject>
#include <QString>

#include <functional>

namespace vtl::online {

inline constexpr char kUpdateInfoPath[] = "/softwareconnect.ashx?id=0";
inline constexpr char kProgramVersionText[] = "1.2";

inline constexpr char kUpdateTitle[] = "提示";
// A quiet notice for an optional update, followed by the version.
inline constexpr char kOptionalUpdateText[] = "有新版本可以更新：";
// The message of a mandatory update, followed by the version.
inline constexpr char kMandatoryUpdateText[] = "必须更新到新版本后才能继续使用在线服务：";

enum class UpdateKind { None = 0, Mandatory = 1, Optional = 2 };

// The decision on an update document. The versions are compared as plain
// texts, character by character, as the service has always done: "1.3" is
// newer than "1.2", "1.10" is not.
UpdateKind UpdateKindOf(const QString& updateInfoXml, const QString& ownVersion = QString::fromLatin1(kProgramVersionText));

struct UpdateOutcome {
  UpdateKind kind = UpdateKind::None;
  QString version;  // the newest version the host names; empty when none
};

// Fetches the host's update information and decides. Blocks: call it off
// the user-interface thread. No answer gives None.
UpdateOutcome CheckForUpdate(const QString& host);

// The check run in the background at start: start() returns at once, one of
// the signals follows on the object's thread (none when there is nothing new).
class UpdateCheck : public QObject {
  Q_OBJECT
 public:
  explicit UpdateCheck(QObject* parent = nullptr);
  // `host` empty: the configured service host.
  void start(const QString& host = {});

 signals:
  void optionalUpdate(const QString& version, const QString& notice);
  void mandatoryUpdate(const QString& version, const QString& message);
  void finished();
};

// The start-up check in one call: runs UpdateCheck against the configured
// host; an optional update goes to `quietNotice` (a status bar, say), a
// mandatory one is told through the prompter ("提示"). The check belongs to
// `owner` and is deleted when it ends.
UpdateCheck* StartUpdateCheck(QObject* owner, std::function<void(const QString& notice)> quietNotice);

}  // namespace vtl::online
