/*
 * Decides whether a name can be used for a new cart or folder, and finds a free one to propose.
 * Both tasks rest on EntryExists, which looks in the target folder without regard to case; carts
 * are looked up by file name with extension. Nothing is created or reserved here, so an answer
 * holds for the moment of the call.
 */
#include "carts/SCSelectionNames.h"

#include <QFileInfo>

#include "carts/SCTemplate.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Names are compared without case, as the cart files were written for.
bool EntryExists(const QString& pFolder, const QString& pName) {
  return IsPlainName(pName) && !ResolveFileNoCase(WithTrailingSlash(pFolder), pName).isEmpty();
}

bool NameIn(const QString& pName, const QStringList& pNames) {
  for (const QString& lName : pNames)
    if (lName.compare(pName, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The loop ends: a folder holds finitely many entries.
template <class TTaken>
QString FirstFree(const QString& pBase, TTaken pTaken) {
  // With "Cart" and "Cart1" taken the result is "Cart2"; the lowest free number wins, so gaps are
  // filled.
  if (!pTaken(pBase)) return pBase;
  for (int lNumber = 1;; ++lNumber) {
    const QString lCandidate = pBase + QString::number(lNumber);
    if (!pTaken(lCandidate)) return lCandidate;
  }
}

}  // namespace

TSCCreateNameError CheckNewCartName(const QString& pName, const QString& pFolder, qint32 pSCType,
                                    const QStringList& pOpenCartNames) {
  if (pName.isEmpty()) return cneEmpty;
  if (!IsValidFilename(pName)) return cneIllegalChars;
  // The type's extension takes part in the comparison, so an order and an offer can share a name
  // in one folder.
  const QString lFileName = QFileInfo(TSCTemplate::MakeFilepath(pSCType, pFolder, pName)).fileName();
  // Asked before the folder is searched, so an open cart that also has a file is reported as open.
  if (NameIn(lFileName, pOpenCartNames)) return cneAlreadyOpen;
  if (EntryExists(pFolder, lFileName)) return cneAlreadyExists;
  return cneNone;
}

QString ProposeCartName(const QString& pBase, const QString& pFolder, qint32 pSCType) {
  return FirstFree(pBase, [&](const QString& pName) {
    return EntryExists(pFolder, QFileInfo(TSCTemplate::MakeFilepath(pSCType, pFolder, pName)).fileName());
  });
}

bool IsAcceptableFolderName(const QString& pName, const QString& pParent) {
  if (pName.trimmed().isEmpty() || pName == QLatin1String(".") || pName == QLatin1String("..")) return false;
  if (!IsValidFilename(pName) || !IsPlainName(pName)) return false;
  // Case does not count: "parts" is refused beside an existing "Parts".
  return !EntryExists(pParent, pName);
}

QString ProposeFolderName(const QString& pBase, const QString& pParent) {
  QString lBase = pBase;
  lBase.remove(QLatin1Char('*'));
  return FirstFree(lBase, [&](const QString& pName) { return EntryExists(pParent, pName); });
}
