#pragma once
// Pieces the customer dialogs share: the button row under the dialog's
// content; text lookup with a German default (LookupText) comes with the
// hook header.
#include <QString>

#include "foundation/text/LangStringHook.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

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
