#pragma once
// Folders through the desktop: showing one in the file manager, and the
// platform's folder picker. Tests put their own picker in its place, since
// the platform's dialog cannot be driven offscreen.
#include <QString>
#include <functional>

class QWidget;

// Opens the folder in the desktop's file manager; false when it does not
// exist or the desktop refused.
bool ShowFolderInDesktop(const QString& pFolder);

// The picked folder (with "/" at the end), empty when the user cancelled.
// pStart is where the picker opens.
QString SelectFolder(QWidget* pParent, const QString& pTitle, const QString& pStart);

using TSelectFolderFunc =
    std::function<QString(QWidget* pParent, const QString& pTitle, const QString& pStart)>;
// Replaces the platform's picker; none restores it.
void SetSelectFolderFunc(TSelectFolderFunc pFunc);
