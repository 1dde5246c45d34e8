/*
 * Runs the windows of an order send: a call builds its dialog, shows it and hands back the answer.
 * AcceptOrderTerms looks up its captions itself, while EDIFACTWindowDialogs returns three
 * callbacks for a sender to call later.
 */
#include "exchange/ui/SendOrderDialogs.h"

#include "exchange/ui/FoShowEDIAGB.h"
#include "foundation/ui/FoMessageBox.h"
#include "shell/ui/FoLoginDialog.h"

bool AcceptOrderTerms(QWidget* pParent, const TLangStringHookFunc& pOnGetLString, const QString& pFile) {
  TFoShowEDIAGB lDialog(pParent);
  bool lDontShow = false;
  return lDialog.GO(LookupText(pOnGetLString, "IDEDIAGB_ButtonOK", "Gelesen und akzeptiert"),
                    LookupText(pOnGetLString, "IDButton_Cancel", "Abbrechen"), lDontShow, pFile,
                    LookupText(pOnGetLString, "IDCATALOG_AGBDONTSHOWAGAIN", "AGB nicht mehr anzeigen"),
                    LookupText(pOnGetLString, "IDEDIAGB_ButtonSaveAs", "AGB Speichern unter..."));
}

// The callbacks keep pParent as a bare pointer, so that window must still exist, or be null, when
// one is called. The text hook is copied into those that look up texts.
TEDIFACTDialogs EDIFACTWindowDialogs(QWidget* pParent, TLangStringHookFunc pOnGetLString) {
  TEDIFACTDialogs lDialogs;
  lDialogs.ShowMessage = [pParent, pOnGetLString](const QString& pText, const QString& pButton) {
    ShowMessageBox(pParent, pText, LookupText(pOnGetLString, "IDSENDDLG_Title", "Bestellung abschicken"),
                   mbtOK, {pButton});
  };
  lDialogs.AcceptTerms = [pParent](const QString& pFile, const QString& pOK, const QString& pCancel,
                                   const QString& pSaveAs, const QString& pDontShow) {
    TFoShowEDIAGB lDialog(pParent);
    bool lDontShowAgain = false;
    // GO takes the don't-show caption before the save-as caption, the reverse of this callback's
    // own order.
    return lDialog.GO(pOK, pCancel, lDontShowAgain, pFile, pDontShow, pSaveAs);
  };
  lDialogs.Login = [pParent, pOnGetLString](const QString& pTitle, const QString& pInfo, QString& pLogin,
                                            QString& pPassword) {
    TFoLoginDialog lDialog(pParent, pOnGetLString);
    // pLogin and pPassword are the caller's own strings, passed on by reference.
    return lDialog.GetLogin(pTitle, pInfo, kEDIFACTLoginHelpContext, pLogin, pPassword);
  };
  return lDialogs;
}
