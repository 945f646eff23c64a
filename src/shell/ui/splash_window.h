#pragma once
// The splash window `frmSplash`: shown while the program loads its windows.
// The caller gives the loading steps, each behind its status text; the splash
// then lists the installed fonts itself, starts the updater when the
// application folder holds one, and closes (accepted). Each step runs in its
// own turn of the event loop, after its text is on the screen, so the user
// sees what is being loaded and Esc is heard between steps. Esc sets the
// caller's cancel flag (read by long jobs) and does not close the splash.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;

namespace vtl::shell::ui {

class SplashWindow : public QDialog {
  Q_OBJECT

 public:
  // The status texts of the loading steps, in the order they run.
  static inline const QString kLoadingWindows = QStringLiteral("正在加载窗体...");
  static inline const QString kLoadingTemplates = QStringLiteral("正在加载模版...");
  static inline const QString kLoadingAlbum = QStringLiteral("正在加载相册...");
  static inline const QString kLoadingPhotos = QStringLiteral("正在加载照片...");
  static inline const QString kLoadingPreview = QStringLiteral("正在加载预览窗口...");
  static inline const QString kLoadingTools = QStringLiteral("正在工具窗口...");
  static inline const QString kLoadingMenus = QStringLiteral("正在加载菜单...");
  // The splash's own last step: one "." is added to it after every 10 fonts.
  static inline const QString kLoadingFonts = QStringLiteral("正在加载字体...");
  static constexpr int kFontsPerDot = 10;

  using FontSource = std::function<QStringList()>;

  explicit SplashWindow(QWidget* parent = nullptr);

  // Appends a loading step: `work` runs after `statusText` is shown.
  void addStep(QString statusText, std::function<void()> work);
  // Where the installed font families come from (QFontDatabase::families()
  // unless set).
  void setFontSource(FontSource source) { m_fontSource = std::move(source); }
  // The flag Esc sets; null: Esc does nothing.
  void setCancelFlag(std::atomic<bool>* flag) { m_cancel = flag; }
  // The folder looked in for "Updater" (appValues().AppFolder unless set).
  void setApplicationFolder(QString folder) { m_appFolder = std::move(folder); }

  // The font families listed so far (all of them once the splash closed,
  // unless Esc stopped the listing).
  const QStringList& fontFamilies() const { return m_fonts; }
  // True when the updater was found and started.
  bool updaterStarted() const { return m_updaterStarted; }

  QLabel* statusLabel() const { return m_status; }
  QProgressBar* progressBar() const { return m_progress; }

  // Esc: sets the cancel flag; the splash stays until its work is done.
  void reject() override;

 signals:
  // Every text the status line shows, as it is shown.
  void statusChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Step {
    QString text;
    std::function<void()> work;
  };
  void showStatus(const QString& text);
  void runStep(size_t index);
  void startFonts();
  void listFonts(qsizetype from);
  void finish();
  bool cancelled() const { return m_cancel && m_cancel->load(); }
  void setProgress(double stepsDone);

  std::vector<Step> m_steps;
  FontSource m_fontSource;
  std::atomic<bool>* m_cancel = nullptr;
  QString m_appFolder;
  QStringList m_allFonts;
  QStringList m_fonts;
  QString m_fontText;
  bool m_started = false;
  bool m_updaterStarted = false;
  QLabel* m_status = nullptr;
  QProgressBar* m_progress = nullptr;
};

}  // namespace vtl::shell::ui
