/*
 * Connects the cart code, which asks through hooks, to real Qt windows. One hook is process-wide
 * and receives the message box function; the others are set on a given controller and open a save
 * dialog, a timed notice or the settings dialog. Parents arrive as plain objects and are cast to
 * widgets, so a parent that is no widget leaves the window without an owner.
 */
#include "carts/ui/SCDialogsUI.h"

#include <QFileDialog>
#include <QWidget>

#include "carts/SCController.h"
#include "carts/SCDialogs.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "shell/ui/FoLMRSettings.h"

int SCShowMessage(QObject* pParent, const QString& pText, const QString& pTitle,
                  const QStringList& pButtons) {
  QWidget* lOwner = qobject_cast<QWidget*>(pParent);
  switch (pButtons.size()) {
    case 0:
    case 1:
      return ShowMessageBox(lOwner, pText, pTitle, mbtOK, pButtons) == mrOk ? 0 : -1;
    case 2:
      switch (ShowMessageBox(lOwner, pText, pTitle, mbtYes | mbtNo, pButtons)) {
        case mrYes:
          return 0;
        case mrNo:
          return 1;
        default:
          return -1;
      }
    // Any result besides yes and no, closing included, becomes index 2 here, so three buttons
    // never give -1. With two buttons such a result gives -1.
    default:
      switch (ShowMessageBox(lOwner, pText, pTitle, mbtYes | mbtNo | mbtCancel, pButtons)) {
        case mrYes:
          return 0;
        case mrNo:
          return 1;
        default:
          return 2;
      }
  }
}

// For example "Order (*.edi)|*.EDI" becomes "Order (*.edi *.EDI)". Without a mask after the bar
// the description is returned unchanged.
QString SCSaveDialogFilter(const QString& pFilter) {
  const QString lDescription = pFilter.section(QLatin1Char('|'), 0, 0);
  const QString lMask = pFilter.section(QLatin1Char('|'), 1, 1);
  if (lMask.isEmpty()) return lDescription;
  // File names here tell letter cases apart; the mask takes both.
  const QString lBoth = lMask.toLower() == lMask ? lMask : lMask.toLower() + QLatin1Char(' ') + lMask;
  return lDescription.section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") + lBoth +
         QLatin1Char(')');
}

void RegisterSCMessageBox() { SetSCMessageHook(&SCShowMessage); }

void ConnectSCControllerWindows(TSCController& pController, TLMRBaseDataController* pBasedataController) {
  pController.OnSaveFileDialog = [](QObject* pParent, const QString& pFilter, const QString& pFolder,
                                    QString& pFile) {
    const QString lChosen =
        QFileDialog::getSaveFileName(qobject_cast<QWidget*>(pParent), QString(),
                                     WithTrailingSlash(pFolder) + pFile, SCSaveDialogFilter(pFilter));
    // A cancelled dialog leaves the proposed name in pFile untouched.
    if (lChosen.isEmpty()) return false;
    pFile = lChosen;
    return true;
  };
  pController.OnTimedInfo = [](QObject* pParent, const QString& pText, int pMilliseconds, bool pWarning) {
    TFoShowAsyncTimedInfo::CreateEX(qobject_cast<QWidget*>(pParent), pMilliseconds, pText, pWarning);
  };
  // The data controller is captured as a bare pointer and must outlive this hook.
  pController.OnEDIFACTSettings = [pBasedataController](QObject* pParent) {
    TFoLMRSettings lSettings(qobject_cast<QWidget*>(pParent));
    lSettings.GO(pBasedataController, pgEDIFACT);
  };
}
