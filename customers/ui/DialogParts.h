#pragma once
// Pieces the customer dialogs share: text lookup with a German default and
// the button row under the dialog's content.
#include <QString>

#include "foundation/text/LangStringHook.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

// The text of a key through the hook, or the default when there is no hook.
QString LookupText(const TLangStringHookFunc& pHook, const char* pKey, const char* pDefault);

struct TDialogButtons {
  QPushButton* vOK;
  QPushButton* vCancel;
  QPushButton* vHelp;
};

// Adds the right-aligned row "OK caption / Abbrechen / ?" to the layout. The OK
// button is the default, starts disabled and accepts; Cancel rejects. The help
// button is left for the caller to connect.
TDialogButtons AddDialogButtons(QDialog* pDialog, QVBoxLayout* pLayout, const QString& pOKCaption,
                                const QString& pOKObjectName);
