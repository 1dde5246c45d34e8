#include "shell/ConfiguratorStart.h"

bool DecideConfiguratorStart(bool pInstalled, bool pNetworkStart, const TConfiguratorStartHooks& pHooks) {
  if (!pInstalled) return false;
  const QString lOffKey = QStringLiteral("Catalog/VEXEL/OFF");
  const QString lAskKey = QStringLiteral("Catalog/VEXEL/ASKFORSTART");
  // Several minutes of start-up on every workstation of a network are
  // too much unless someone asks for them.
  QString lOff = pHooks.Read(lOffKey, QString());
  if (lOff.isEmpty()) {
    lOff = pNetworkStart ? QStringLiteral("1") : QStringLiteral("0");
    pHooks.Write(lOffKey, lOff);
  }
  if (lOff != QLatin1String("0")) return false;
  if (pHooks.Read(lAskKey, QStringLiteral("1")) != QLatin1String("1")) return true;
  bool lDontAskAgain = false;
  const bool lStart = pHooks.Ask(lDontAskAgain) == 6;
  if (lDontAskAgain) {
    if (!lStart) pHooks.Write(lOffKey, QStringLiteral("1"));
    pHooks.Write(lAskKey, QStringLiteral("0"));
  }
  return lStart;
}
