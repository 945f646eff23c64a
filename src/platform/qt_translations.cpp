/*
 * Loads and installs Qt's own catalogues for a fixed locale from a folder. Each installed
 * translator is kept alive until the destructor removes it from the application.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace vtl::platform {

QString QtTranslations::defaultFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QtTranslations::QtTranslations(const QString& folder) {
  for (const char* catalogue : kQtCatalogues) {
    const QString name = QString::fromLatin1(catalogue) + QLatin1Char('_') +
                         QString::fromLatin1(kQtTextLocale);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) {
      // Only a missing first catalogue is reported, and m_baseLoaded tracks that catalogue alone.
      if (catalogue == kQtCatalogues[0]) {
        std::fprintf(stderr, "%s: Qt's Chinese texts (%s.qm) are not in %s\n",
                     qPrintable(QCoreApplication::applicationName()),
                     qPrintable(name), qPrintable(folder));
      }
      continue;
    }
    // A translator that cannot be installed is dropped here, so the destructor removes only
    // installed ones.
    if (!QCoreApplication::installTranslator(translator.get())) continue;
    if (catalogue == kQtCatalogues[0]) m_baseLoaded = true;
    m_loaded << name;
    m_translators.push_back(std::move(translator));
  }
}

QtTranslations::~QtTranslations() {
  for (const auto& translator : m_translators) QCoreApplication::removeTranslator(translator.get());
}

}  // namespace vtl::platform
