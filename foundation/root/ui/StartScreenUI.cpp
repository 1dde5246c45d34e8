/*
 * Binds each start-up hook to the splash screen or message box; the lambdas capture nothing and
 * ask for the splash screen when called, not when bound.
 */
#include "foundation/root/ui/StartScreenUI.h"

#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoStartScreen.h"

TLMRStartUpUI StartScreenUI() {
  TLMRStartUpUI lUI;
  lUI.SetText = [](const QString& pText) { SetSplashText(pText); };
  lUI.ShowProgress = [] { ShowSplashProgress(); };
  lUI.HideProgress = [] { HideSplashProgress(); };
  lUI.SetProgress = [](int pPercent) { SetSplashProgress(pPercent); };
  lUI.AskYesNo = [](const QString& pMessage, const QString& pTitle, const QStringList& pCaptions) {
    return ShowMessageBox(GetSplashScreen(), pMessage, pTitle, mbtYes | mbtNo, pCaptions);
  };
  lUI.ShowMessage = [](QObject* pOwner, const QString& pMessage, const QStringList& pCaptions) {
    // The cast yields null for a missing owner and for an object that is no widget, so both fall
    // back to the splash screen.
    QWidget* lOwner = qobject_cast<QWidget*>(pOwner);
    ShowMessageBox(lOwner ? lOwner : GetSplashScreen(), pMessage, QString(), mbtOK, pCaptions);
  };
  return lUI;
}
