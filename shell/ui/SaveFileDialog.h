#pragma once
// The save dialog of the shell's windows: Qt's own file dialog, the same on
// every desktop, that asks before it overwrites a file and appends the
// default extension to a name without one.
#include <QString>

class QWidget;

// The chosen file, or an empty text when the user cancelled. pFilter is a
// Qt name filter ("ZIP (*.ZIP)"); pProposed a file name or path.
QString AskSaveFileName(QWidget* pParent, const QString& pTitle, const QString& pProposed,
                        const QString& pFilter, const QString& pDefaultSuffix);
