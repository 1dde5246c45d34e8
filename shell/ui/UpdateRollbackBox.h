#pragma once
// The rollback notice of the update rollback as the system's message box
// with one OK button, centred on the given window (the start screen).
#include "shell/UpdateRollbackController.h"

class QWidget;

tRollbackMessageBox RollbackMessageBoxOver(QWidget* pParent);
