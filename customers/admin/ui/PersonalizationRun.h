#pragma once
// The catalogue's personalisation command: a TLMRPersonalizer over the
// composition root, its dialogs bound to the region selector, the login
// dialog and the progress summary window.
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;
class TLMRBaseDataController;
struct TLMRPersonalizerServices;

// The countries as (ISO code, name) in the current data language.
using TPersonalizerCountries = std::function<QList<std::pair<QString, QString>>()>;

// What the personaliser needs of the root, without its dialogs.
TLMRPersonalizerServices PersonalizerServicesFromRoot(TLMRBaseDataController& pRoot);
// Binds the region selector (filled with pCountries), the shop login
// dialog, the proxy login and the progress summary window over pParent.
void BindPersonalizerDialogs(TLMRPersonalizerServices& pServices, QWidget* pParent,
                             TPersonalizerCountries pCountries);
// The whole run over pParent; true when a profile was applied. Callers
// refresh their views whatever it returns.
bool RunPersonalization(TLMRBaseDataController& pRoot, QWidget* pParent);
