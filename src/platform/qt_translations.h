#pragma once
// Qt's own texts (standard buttons such as "OK" and "Yes", the file and folder
// dialogs, the text boxes' menus) in Chinese, as the rest of the program is,
// whatever the system's language: Qt's catalogues from the Qt installation's
// translations folder (Debian: qt6-translations-l10n). A program keeps one
// for as long as it shows windows.
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace vtl::platform {

// Qt's catalogues the programs use: qtbase first (it must be there), then
// those of the modules some windows show (web pages, music).
inline constexpr const char* kQtCatalogues[] = {"qtbase", "qtwebengine", "qtmultimedia"};
inline constexpr char kQtTextLocale[] = "zh_CN";

class QtTranslations {
 public:
  // Installs every catalogue found into the running application (which must
  // exist). A missing qtbase catalogue is said once on standard error: the
  // program goes on with Qt's English texts.
  explicit QtTranslations(const QString& folder = defaultFolder());
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  // The Qt installation's translations folder.
  static QString defaultFolder();

  // True when Qt's own texts are Chinese (the qtbase catalogue is installed).
  bool baseLoaded() const { return m_baseLoaded; }
  const QStringList& loaded() const { return m_loaded; }

 private:
  std::vector<std::unique_ptr<QTranslator>> m_translators;
  QStringList m_loaded;
  bool m_baseLoaded = false;
};

}  // namespace vtl::platform
