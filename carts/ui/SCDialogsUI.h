#pragma once
// The windows behind the cart controllers' dialog hooks: the system's
// message box for their questions, the save dialog of the shop file and
// the settings dialog on its EDIFACT page.
#include <QString>
#include <QStringList>

class QObject;
class TLMRBaseDataController;
class TSCController;

// The message box with one (OK), two (yes, no) or three (yes, no, cancel)
// buttons under the given captions; the index of the button, -1 when a box
// of one button was closed.
int SCShowMessage(QObject* pParent, const QString& pText, const QString& pTitle, const QStringList& pButtons);
// A filter "Description (*.ext)|*.EXT" as the save dialog shows it.
QString SCSaveDialogFilter(const QString& pFilter);

// Registers the message box as the carts' message hook (process-wide).
void RegisterSCMessageBox();
// Gives the controller its save dialog and its EDIFACT settings.
void ConnectSCControllerWindows(TSCController& pController, TLMRBaseDataController* pBasedataController);
