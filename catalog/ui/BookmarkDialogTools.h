#pragma once
// What the two bookmark dialogs share: the button row, its texts and the
// place on the screen.
#include "foundation/text/LangStringHook.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

struct TBookmarkDialogButtons {
  QPushButton* vOk;
  QPushButton* vCancel;
  QPushButton* vHelp;
};

// The right-aligned row OK / Cancel / ?; OK is the default and accepts,
// Cancel rejects, help is left to the dialog.
TBookmarkDialogButtons AddBookmarkDialogButtons(QDialog* pDialog, QVBoxLayout* pLayout);
void SetBookmarkButtonTexts(const TLangStringHookFunc& pHook, QPushButton* pOk, QPushButton* pCancel);
void CentreOnScreen(QDialog* pDialog);
