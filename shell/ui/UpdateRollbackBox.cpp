/*
 * Wraps the message box in a callback whose QPointer turns null if the window is deleted before
 * the callback runs.
 */
#include "shell/ui/UpdateRollbackBox.h"

#include <QPointer>

#include "foundation/ui/FoMessageBox.h"

tRollbackMessageBox RollbackMessageBoxOver(QWidget* pParent) {
  return [tParent = QPointer<QWidget>(pParent)](const QString& pMessage, const QString& pTitle,
                                                const QStringList& pButtonCaptions) {
    return ShowMessageBox(tParent.data(), pMessage, pTitle, mbtOK, pButtonCaptions);
  };
}
