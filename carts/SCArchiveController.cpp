/*
 * Copies or moves cart files between the carts folder and a per-user archive folder, either for a
 * cart that is open in a viewer or for a bare path. CartToArchive and CartFromArchive only fix the
 * direction; TransferOpenCart and TransferFile map the path to the other base, settle copy or move
 * and hand over to CopyCartFile, which deals with an existing target and writes the copy. The
 * action is passed along by reference and ends as the result: arCopy or arMove when done, arCancel
 * or arError otherwise. A source is deleted only after its copy has succeeded. The stored on/off
 * settings are not consulted by the transfers, so callers pass their defaults in.
 */
#include "carts/SCArchiveController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "carts/ShoppingCartViewer.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Brings paths into one form so that MapCartPath can compare them as text: "/a/b/../Carts/"
// becomes "/a/Carts". The root "/" keeps its slash.
QString Folder(const QString& pPath) {
  QString lPath = QDir::cleanPath(QDir::fromNativeSeparators(pPath));
  while (lPath.size() > 1 && lPath.endsWith(QLatin1Char('/'))) lPath.chop(1);
  return lPath;
}

}  // namespace

// The controller may be null: the archive then counts as inactive, the settings read as off, and
// texts come out in their German defaults.
TSCArchiveController::TSCArchiveController(TLMRBaseDataController* pBasedataController)
    : vBasedataController(pBasedataController) {}

bool TSCArchiveController::GetArchivePathActive() const {
  return vBasedataController && vBasedataController->PathController() &&
         vBasedataController->PathController()->ArchivePathActive();
}

// Stored values are found under exactly this spelling, and the same holds for the two keys below.
// With a changed key, a user's saved choice would no longer be found and would read as off.
QString TSCArchiveController::GetAutoArchivationKey() const {
  return QStringLiteral("ordering/archivation/autoarchivation");
}
QString TSCArchiveController::GetAutoOverwriteToArchiveKey() const {
  return QStringLiteral("ordering/archivation/autooverwritetoarchive");
}
QString TSCArchiveController::GetAutoOverwriteToCartPathKey() const {
  return QStringLiteral("ordering/archivation/autooverwriteFromArchive");
}

// Has a side effect: the folder is created when it does not exist. With the archive base "/arch"
// and the user "u1" the result is "/arch/u1/CARTS/", with the slash at the end. An empty result
// means there is no usable archive, and callers must stop.
QString TSCArchiveController::GetArchiveBasePath() const {
  if (!GetArchivePathActive()) return QString();
  // The check above has already ruled out a null controller and a null path controller.
  TLMRPathController* lPaths = vBasedataController->PathController();
  // A login name is one folder: a "/" in it would climb or branch.
  QString lUser = lPaths->SpecialFolders().vUserName;
  lUser.remove(QLatin1Char('/'));
  // "." would drop the user's own level and ".." would leave the archive base. The test comes
  // after the slashes are removed, so "../" is caught as well.
  if (lUser.isEmpty() || lUser == QLatin1String(".") || lUser == QLatin1String("..")) return QString();
  const QString lBase = WithTrailingSlash(lPaths->ArchivePathBase()) + lUser + QStringLiteral("/CARTS/");
  // mkpath also succeeds when the folder already exists, so false is a real failure.
  if (!QDir().mkpath(lBase)) {
    TLogInfo::AddLog(QStringLiteral("The archive folder %1 cannot be created").arg(lBase));
    return QString();
  }
  return lBase;
}

bool TSCArchiveController::SettingOn(const QString& pKey) const {
  if (!vBasedataController || !vBasedataController->SettingsController()) return false;
  // Only the exact text "1" means on; a missing value or any other text means off.
  return vBasedataController->SettingsController()->GetValue(pKey, QStringLiteral("0")) == QLatin1String("1");
}

void TSCArchiveController::SetSetting(const QString& pKey, bool pValue) {
  if (!vBasedataController || !vBasedataController->SettingsController()) return;
  // Written to the user's data as "1" or "0", the form SettingOn reads. Without a settings
  // controller the change is silently dropped.
  vBasedataController->SettingsController()->SetValue(
      pKey, pValue ? QStringLiteral("1") : QStringLiteral("0"), shcUserdata);
}

bool TSCArchiveController::GetAutoArchivationActive() const { return SettingOn(GetAutoArchivationKey()); }
void TSCArchiveController::SetAutoArchivationActive(bool pValue) {
  SetSetting(GetAutoArchivationKey(), pValue);
}
bool TSCArchiveController::GetAutoOverwriteToArchive() const {
  return SettingOn(GetAutoOverwriteToArchiveKey());
}
void TSCArchiveController::SetAutoOverwriteToArchive(bool pValue) {
  SetSetting(GetAutoOverwriteToArchiveKey(), pValue);
}
bool TSCArchiveController::GetAutoOverwriteToCartPath() const {
  return SettingOn(GetAutoOverwriteToCartPathKey());
}
void TSCArchiveController::SetAutoOverwriteToCartPath(bool pValue) {
  SetSetting(GetAutoOverwriteToCartPathKey(), pValue);
}

// Keeps the subfolders below the base: "/a/Carts/x/c1" mapped from "/a/Carts" to "/arch/u1/CARTS/"
// gives "/arch/u1/CARTS/x/c1". A path outside the base keeps only its file name and lands directly
// in the target folder. Upper and lower case are treated alike when the base is compared.
QString TSCArchiveController::MapCartPath(const QString& pPath, const QString& pFromBase,
                                          const QString& pToBase) const {
  const QString lPath = Folder(pPath);
  const QString lFrom = Folder(pFromBase);
  // An empty base needs its own test, because every path starts with an empty string and the whole
  // source path would be appended to the target. A base that is the root already ends in a slash,
  // so no further slash is expected after it.
  QString lRest;
  // Whole folder names only: "/a/Carts2/x" is not below "/a/Carts".
  if (!pFromBase.isEmpty() && lPath.size() > lFrom.size() && lPath.startsWith(lFrom, Qt::CaseInsensitive) &&
      (lFrom.endsWith(QLatin1Char('/')) || lPath.at(lFrom.size()) == QLatin1Char('/')))
    lRest = lPath.mid(lFrom.size());
  else
    lRest = QFileInfo(lPath).fileName();
  while (lRest.startsWith(QLatin1Char('/'))) lRest.remove(0, 1);
  return WithTrailingSlash(pToBase) + lRest;
}

QString TSCArchiveController::LString(const char* pKey, const char* pDefault) const {
  // The defaults contain umlauts and are read as UTF-8.
  const QString lDefault = QString::fromUtf8(pDefault);
  return vBasedataController ? vBasedataController->LString(QString::fromLatin1(pKey), QString(), lDefault)
                             : lDefault;
}

// Returns the index of the chosen button, counted from 0. The hook of this object goes before the
// global one; with neither, the answer is -1, which both callers treat as cancel, so nothing is
// copied or overwritten without an answer.
int TSCArchiveController::Ask(QObject* pParent, const QString& pText, const QString& pTitle,
                              const QStringList& pButtons) {
  const TSCMessageHook& lHook = OnMessage ? OnMessage : SCMessageHook();
  return lHook ? lHook(pParent, pText, pTitle, pButtons) : -1;
}

TArchiveAction TSCArchiveController::AskCopyOrMove(QObject* pParent, const QString& pTitle,
                                                   const QString& pText) {
  // The order of the buttons must match the cases below; closing the question in any other way
  // cancels.
  switch (Ask(pParent, pText, pTitle,
              {LString("IDARCH_BtnCopy", "Kopieren"), LString("IDARCH_BtnMove", "Verschieben"),
               LString("IDBUTTON_Cancel", "Abbrechen")})) {
    case 0:
      return arCopy;
    case 1:
      return arMove;
    default:
      return arCancel;
  }
}

// pTarget changes only when the user chooses to rename; the caller then goes on with the new path.
TOverwriteAction TSCArchiveController::AskOverwrite(QObject* pParent, QString& pTarget) {
  // Worked out once, before the question, so the name shown to the user is the one the copy is
  // written to.
  const QString lProposed = GetFreeFilename(pTarget);
  // The first placeholder takes the whole target path, the second only the proposed file name.
  // Translations of the text must keep this order.
  const QString lText = FillPlaceholders(
      GetOverwriteCartText(), {QDir::toNativeSeparators(pTarget), QFileInfo(lProposed).fileName()});
  switch (Ask(pParent, lText, GetOverwriteCartTitle(),
              {LString("IDBUTTON_Overwrite", "Überschreiben"), LString("IDBUTTON_Rename", "Umbenennen"),
               LString("IDBUTTON_Cancel", "Abbrechen")})) {
    case 0:
      return oaOverwrite;
    case 1:
      pTarget = lProposed;
      return oaRename;
    default:
      return oaCancel;
  }
}

QString TSCArchiveController::GetCopyMoveToArchiveText() const {
  // The placeholder takes the cart's name; both transfer methods fill it before asking.
  return LString("IDArch_CopyMoveToArchive",
                 "Möchten Sie den Warenkorb [%s] ins Archiv kopieren oder verschieben?");
}
QString TSCArchiveController::GetCopyMoveFromArchiveText() const {
  return LString("IDArch_CopyMoveFromArchive",
                 "Möchten Sie den Warenkorb [%s] aus dem Archiv kopieren oder verschieben?");
}
QString TSCArchiveController::GetOverwriteCartText() const {
  return LString("IDARCH_OverwriteCartText",
                 "Der Warenkorb [%s] existiert schon im Zielverzeichnis.\r\nMöchten Sie den Warenkorb "
                 "überschreiben, unter neuem Namen [%s] speichern\r\noder Abbrechen?");
}
QString TSCArchiveController::GetCopyMoveToArchiveTitle() const {
  return LString("IDArch_CopyMoveToArchiveTitle", "Warenkorb archivieren");
}
QString TSCArchiveController::GetCopyMoveFromArchiveTitle() const {
  return LString("IDArch_CopyMoveFromArchiveTitle", "Warenkorb aus dem Archiv laden");
}
QString TSCArchiveController::GetOverwriteCartTitle() const {
  return LString("IDARCH_OverwriteCartTitle", "Warenkorb überschreiben");
}

std::unique_ptr<ISCSelectionDialog> TSCArchiveController::CreateSelectionDialog() {
  const TSCSelectionDialogFactory& lFactory = SCSelectionDialogFactory();
  // No registered factory means no dialog; the caller must test for null.
  if (!lFactory) return nullptr;
  return lFactory(vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc());
}

TSCOrderTypes TSCArchiveController::GetArchiveCartTypes() const { return TSCOrderTypes::Create(1, 2, 3); }

// When this is empty, a cart on its way to the archive is treated as lying outside the base and
// keeps only its file name.
QString TSCArchiveController::CartsBasePath() const {
  return vBasedataController && vBasedataController->PathController()
             ? vBasedataController->PathController()->ShoppingCartsBasePath()
             : QString();
}

// The copy is written to a temporary path and takes the target's name only in Commit, so a copy
// that breaks off leaves an existing target as it was. QFile::copy does not overwrite a file, so
// copying straight to an existing target would fail.
bool TSCArchiveController::CopyFileWhole(const QString& pSource, const QString& pTarget) {
  tTempFileBeside lTemp(pTarget);
  if (!QFile::copy(pSource, lTemp.Path())) return false;
  return lTemp.Commit();
}

// pAction comes in as arCopy or arMove and is turned into arCancel or arError when the copy does
// not come about. True means that the new file is in place. pTarget may hold another name
// afterwards.
bool TSCArchiveController::CopyCartFile(QObject* pParent, const QString& pSource, QString& pTarget,
                                        TArchiveAction& pAction, TOverwriteAction pOvrAction) {
  if (QFileInfo::exists(pTarget)) {
    // The user is asked only when the caller passed oaAsk. A rename changes pTarget here, so all
    // steps below work with the new name.
    const TOverwriteAction lOvr = pOvrAction != oaAsk ? pOvrAction : AskOverwrite(pParent, pTarget);
    // An overwrite replaces the old copy only once the new one is complete.
    if (lOvr == oaCancel || lOvr == oaAsk) pAction = arCancel;
  }
  if (pAction == arCancel) return false;
  // MapCartPath keeps subfolders, and the target side may not have them yet.
  if (!QDir().mkpath(QFileInfo(pTarget).absolutePath())) {
    TLogInfo::AddLog(QStringLiteral("The folder of %1 cannot be created").arg(pTarget));
    pAction = arError;
  } else if (!CopyFileWhole(pSource, pTarget)) {
    TLogInfo::AddLog(QStringLiteral("The cart %1 could not be copied to %2").arg(pSource, pTarget));
    pAction = arError;
  }
  return pAction == arCopy || pAction == arMove;
}

// For a cart that is open in a viewer: it may have to be saved first, and after a move it must be
// closed before its file is deleted.
TArchiveAction TSCArchiveController::TransferOpenCart(QObject* pParentForm, TShoppingCartViewer* pCart,
                                                      bool pToArchive, TArchiveAction pDefaultAction,
                                                      TOverwriteAction pDefaultOvrAction) {
  if (!GetArchivePathActive() || !pCart || !pCart->SCData()) return arError;
  const QString lArchive = GetArchiveBasePath();
  const QString lCarts = CartsBasePath();
  if (lArchive.isEmpty()) return arError;
  // Kept as a string of its own, since it is still needed after the cart and its form have been
  // closed.
  const QString lSource = pCart->Filepath();
  QString lTarget =
      pToArchive ? MapCartPath(lSource, lCarts, lArchive) : MapCartPath(lSource, lArchive, lCarts);
  // The archived copy must hold what the user sees.
  if (pToArchive && pCart->Cart()->CartChanged() && pCart->SCData()->Modified() && !pCart->Cart()->SaveCart())
    return arError;
  // Saving comes before the question, so a cart whose transfer is then cancelled has been saved
  // all the same.
  TArchiveAction lAction = pDefaultAction;
  if (lAction == arAsk)
    lAction = pToArchive ? AskCopyOrMove(pParentForm, GetCopyMoveToArchiveTitle(),
                                         FillPlaceholders(GetCopyMoveToArchiveText(), {pCart->Name()}))
                         : AskCopyOrMove(pParentForm, GetCopyMoveFromArchiveTitle(),
                                         FillPlaceholders(GetCopyMoveFromArchiveText(), {pCart->Name()}));
  // Covers the user's cancel as well as a caller that passed one of these values; nothing has been
  // copied yet.
  if (lAction == arCancel || lAction == arError) return lAction;
  // The lock stays held: the copy only reads the file.
  if (CopyCartFile(pParentForm, lSource, lTarget, lAction, pDefaultOvrAction) && lAction == arMove) {
    // The order matters: the cart gives up its file first, then the form closes, and only then is
    // the file deleted. pCart is not used after CloseForm.
    pCart->Cart()->CloseCart();
    pCart->CloseForm();
    // If the deletion fails, the new copy stays, so the cart exists in both places and the result
    // is arError.
    if (!ForceDeleteFile(lSource)) {
      TLogInfo::AddLog(QStringLiteral("The cart %1 could not be deleted after the move").arg(lSource));
      lAction = arError;
    }
  }
  return lAction;
}

// For a cart known only by its path: nothing is saved or closed, and the file is taken as it is on
// disk.
TArchiveAction TSCArchiveController::TransferFile(QObject* pParentForm, const QString& pCartPath,
                                                  bool pToArchive, TArchiveAction pDefaultAction,
                                                  TOverwriteAction pDefaultOvrAction) {
  if (!GetArchivePathActive()) return arError;
  const QString lArchive = GetArchiveBasePath();
  const QString lCarts = CartsBasePath();
  if (lArchive.isEmpty()) return arError;
  QString lTarget =
      pToArchive ? MapCartPath(pCartPath, lCarts, lArchive) : MapCartPath(pCartPath, lArchive, lCarts);
  TArchiveAction lAction = pDefaultAction;
  if (lAction == arAsk) {
    // There is no cart object to ask for a name, so the question shows the one taken from the
    // path.
    const QString lName = ExtractFilenameOnly(pCartPath, false);
    lAction = pToArchive ? AskCopyOrMove(pParentForm, GetCopyMoveToArchiveTitle(),
                                         FillPlaceholders(GetCopyMoveToArchiveText(), {lName}))
                         : AskCopyOrMove(pParentForm, GetCopyMoveFromArchiveTitle(),
                                         FillPlaceholders(GetCopyMoveFromArchiveText(), {lName}));
  }
  if (lAction == arCancel || lAction == arError) return lAction;
  // CopyCartFile must run before lAction is tested, because it may change it. If a move meets an
  // existing target and the user cancels, lAction becomes arCancel, the source is not touched and
  // arCancel is returned.
  if (CopyCartFile(pParentForm, pCartPath, lTarget, lAction, pDefaultOvrAction) && lAction == arMove &&
      !ForceDeleteFile(pCartPath)) {
    TLogInfo::AddLog(QStringLiteral("The cart %1 could not be deleted after the move").arg(pCartPath));
    lAction = arError;
  }
  return lAction;
}

TArchiveAction TSCArchiveController::CartToArchive(QObject* pParentForm, TShoppingCartViewer* pCart,
                                                   TArchiveAction pDefaultAction,
                                                   TOverwriteAction pDefaultOvrAction) {
  return TransferOpenCart(pParentForm, pCart, true, pDefaultAction, pDefaultOvrAction);
}

TArchiveAction TSCArchiveController::CartToArchive(QObject* pParentForm, const QString& pCartPath,
                                                   TArchiveAction pDefaultAction,
                                                   TOverwriteAction pDefaultOvrAction) {
  return TransferFile(pParentForm, pCartPath, true, pDefaultAction, pDefaultOvrAction);
}

TArchiveAction TSCArchiveController::CartFromArchive(QObject* pParentForm, TShoppingCartViewer* pCart,
                                                     TArchiveAction pDefaultAction,
                                                     TOverwriteAction pDefaultOvrAction) {
  return TransferOpenCart(pParentForm, pCart, false, pDefaultAction, pDefaultOvrAction);
}

TArchiveAction TSCArchiveController::CartFromArchive(QObject* pParentForm, const QString& pCartPath,
                                                     TArchiveAction pDefaultAction,
                                                     TOverwriteAction pDefaultOvrAction) {
  return TransferFile(pParentForm, pCartPath, false, pDefaultAction, pDefaultOvrAction);
}

// Only lets the user choose; the transfer is a separate call with the returned path. An empty
// result covers a missing dialog, a failed Init and a cancelled choice alike.
QString TSCArchiveController::SelectShoppingCartForArchivation(QObject* pParentForm,
                                                               const QString& pCartBasePath) {
  std::unique_ptr<ISCSelectionDialog> lDialog = CreateSelectionDialog();
  if (!lDialog) {
    TLogInfo::AddLog(QStringLiteral("No cart selection dialog is available"));
    return QString();
  }
  lDialog->ClearActiveShoppingCartList();
  lDialog->SetFolders(pCartBasePath, pCartBasePath, pCartBasePath, pCartBasePath);
  if (!lDialog->Init(TSCSelectionTypes{stLoad}, GetArchiveCartTypes(), vBasedataController)) return QString();
  TSCSelection lChoice;
  lChoice.SelectionType = stLoad;
  // The selection type is tested again because the dialog fills lChoice; an answer of another
  // type, or one without a name, counts as no choice.
  if (!lDialog->SelectShoppingCartDialog(pParentForm, lChoice) || lChoice.SelectionType != stLoad ||
      lChoice.Name.isEmpty())
    return QString();
  return WithTrailingSlash(lChoice.Path) + lChoice.Name;
}
