#pragma once
// Folder walks of the update classes: History folders, update storage,
// configurator folders and the rollback's saved files. Linux gives folder
// entries in no order, so every walk takes them in name order, and "the
// first marker" or "the first failing folder" is the same on every run.
#include <QString>
#include <QStringList>

// Full paths of the plain files (symbolic links excluded) directly in the
// folder whose names match the mask ("*" and "?", without regard to case),
// in name order. A missing folder gives none; pOK, when given, is set false
// when the folder could not be read.
QStringList FindUpdateFiles(const QString& pFolder, const QString& pMask, bool* pOK = nullptr);
// Names of the real sub-folders (symbolic links excluded) whose names do
// not begin with ".", in name order.
QStringList FindUpdateSubFolders(const QString& pFolder, bool* pOK = nullptr);
// The folder's "History" sub-folder found without regard to case, with a
// trailing "/"; empty when there is none.
QString FindHistoryFolder(const QString& pBaseFolder);
