#pragma once
// Whether the installed external configurators start offline with the
// catalogue: the user's settings "Catalog/VEXEL/OFF" (written "1" on a
// network start and "0" otherwise when empty) and ".../ASKFORSTART", and
// the user's answer when asked, which the do-not-ask-again box keeps.
#include <QString>
#include <functional>

struct TConfiguratorStartHooks {
  // The setting's value, pDefault when it has none.
  std::function<QString(const QString& pKey, const QString& pDefault)> Read;
  // Stores a value at the user level.
  std::function<void(const QString& pKey, const QString& pValue)> Write;
  // Asks whether to start them; the modal result (6 for Yes) and whether
  // the box "do not show again" was ticked.
  std::function<int(bool& pDontAskAgain)> Ask;
};

// True when they are to start; false without an installation.
bool DecideConfiguratorStart(bool pInstalled, bool pNetworkStart, const TConfiguratorStartHooks& pHooks);
