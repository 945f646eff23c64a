/*
 * Registers the screensaver program in XScreenSaver's list and turns each outcome into notices for
 * the user. Only the Added and AlreadyListed outcomes go on to look for a settings program; every
 * other outcome returns from inside the switch with notices that carry the text on where the
 * program is and how to start it.
 */
#include "jobs/screensaver_install.h"

#include "jobs/ealbum_result.h"
#include "platform/desktop.h"
#include "platform/xscreensaver_list.h"

namespace vtl::jobs {

QString ScreensaverHowToStart(const QString& program) {
  return QStringLiteral("屏保已保存在：%1\n运行这个程序即可播放屏保，按任意键或移动鼠标结束。").arg(program);
}

ScreensaverInstall InstallScreensaver(const QString& program) {
  ScreensaverInstall r;
  const QString name = QString::fromUtf8(kScreensaverListName);
  QString error;
  const platform::XScreenSaverListing listing = platform::ListInXScreenSaver(name, program, &error);
  const QString howTo = ScreensaverHowToStart(program);
  switch (listing) {
    case platform::XScreenSaverListing::Added:
    // Both cases leave the switch and go on to open a settings window.
    case platform::XScreenSaverListing::AlreadyListed: break;
    case platform::XScreenSaverListing::NoUserFile:
    case platform::XScreenSaverListing::NoProgramList:
      r.messages.push_back(
          {howTo + QStringLiteral("\n如使用 XScreenSaver，请先在它的设置窗口中保存一次设置，"
                                  "再制作屏保，屏保就会加入它的屏保列表。"),
           kNoticeTitle});
      return r;
    case platform::XScreenSaverListing::PathNotListable:
      r.messages.push_back(
          {howTo + QStringLiteral("\n它的路径含有引号、反斜杠或控制字符，不能加入 XScreenSaver 的屏保列表。"),
           kNoticeTitle});
      return r;
    case platform::XScreenSaverListing::WriteFailed:
      r.messages.push_back({QStringLiteral("不能把屏保加入 XScreenSaver 的屏保列表：") + error,
                            kErrorTitle});
      r.messages.push_back({howTo, kNoticeTitle});
      return r;
  }
  platform::Desktop& desktop = platform::desktop();
  // The newer settings program is tried first; the loop stops at the first one found whether or
  // not it starts, so the older one is not tried after a failed start.
  for (const char* settings : {"xscreensaver-settings", "xscreensaver-demo"}) {
    const QString found = desktop.findProgram(QString::fromLatin1(settings));
    if (found.isEmpty()) continue;
    r.settingsOpened = desktop.startDetached(found, {});
    break;
  }
  // When the window opened, the user is told only which entry to pick; otherwise the text on where
  // the program is comes first.
  if (r.settingsOpened) {
    r.messages.push_back(
        {QStringLiteral("屏保已加入 XScreenSaver 的屏保列表，请在打开的设置窗口中选择“%1”。").arg(name),
         kNoticeTitle});
  } else {
    r.messages.push_back(
        {howTo + QStringLiteral("\n它已加入 XScreenSaver 的屏保列表，名为“%1”。").arg(name), kNoticeTitle});
  }
  return r;
}

}  // namespace vtl::jobs
