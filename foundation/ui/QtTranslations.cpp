/*
 * Keeps at most one translator installed, held in a function-local static so that the next call
 * can take it out of the application before it is destroyed.
 */
#include "foundation/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> sTranslator;
  return sTranslator;
}
}  // namespace

bool LoadQtTranslations(const QString& pLanguage) {
  // The old one goes before the new load, so a failing call leaves none installed.
  if (Installed()) {
    QCoreApplication::removeTranslator(Installed().get());
    Installed().reset();
  }
  const QString lLanguage = pLanguage.left(2).toLower();
  if (lLanguage.size() < 2) return false;
  auto lTranslator = std::make_unique<QTranslator>();
  if (!lTranslator->load(QStringLiteral("qtbase_") + lLanguage,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(lTranslator.get())) return false;
  Installed() = std::move(lTranslator);
  return true;
}
