#pragma once
// The names the cart selection dialog checks and proposes: a new cart's
// name in its target folder, and the names of folders the user creates or
// renames below the cart folders.
#include <QString>
#include <QStringList>

// Why a new cart cannot be created under a name, in the order the dialog
// reports them.
enum TSCCreateNameError { cneNone, cneEmpty, cneIllegalChars, cneAlreadyOpen, cneAlreadyExists };

// pOpenCartNames: the file names (with extension) of the carts open here.
TSCCreateNameError CheckNewCartName(const QString& pName, const QString& pFolder, qint32 pSCType,
                                    const QStringList& pOpenCartNames);

// pBase, or pBase with 1, 2, ... appended, the first without a cart file of
// pSCType in pFolder.
QString ProposeCartName(const QString& pBase, const QString& pFolder, qint32 pSCType);

// A folder name the user gave: refused when empty, "." or "..", when it
// leaves the folder (a "/" or "\") or holds characters a file name cannot,
// and when pParent already holds an entry of that name.
bool IsAcceptableFolderName(const QString& pName, const QString& pParent);

// pBase without "*", or with 1, 2, ... appended, the first not in pParent.
QString ProposeFolderName(const QString& pBase, const QString& pParent);
