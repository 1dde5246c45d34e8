#pragma once
// The cart archive: a folder tree below the installation's archive folder,
// one per user ("<archive>/<login>/CARTS/"), mirroring the cart folders.
// Carts are copied or moved into it and back; a copy goes to a temporary
// file beside the target and is renamed over it, so an existing archived
// copy survives a failed copy. An open cart keeps its file locked through
// the copy (the lock lives beside the file, the copy only reads it).
#include <QString>
#include <memory>

#include "carts/SCDialogs.h"
#include "carts/SCTypes.h"

class QObject;
class TLMRBaseDataController;
class TShoppingCartViewer;

enum TArchiveAction { arAsk, arCopy, arMove, arCancel, arError };
enum TOverwriteAction { oaAsk, oaOverwrite, oaCancel, oaRename };

class TSCArchiveController {
 public:
  explicit TSCArchiveController(TLMRBaseDataController* pBasedataController);
  virtual ~TSCArchiveController() = default;
  TSCArchiveController(const TSCArchiveController&) = delete;
  TSCArchiveController& operator=(const TSCArchiveController&) = delete;

  virtual bool GetArchivePathActive() const;
  virtual QString GetAutoArchivationKey() const;
  virtual QString GetAutoOverwriteToArchiveKey() const;
  virtual QString GetAutoOverwriteToCartPathKey() const;
  // Empty without archive folder or login name; created when missing.
  virtual QString GetArchiveBasePath() const;
  virtual bool GetAutoArchivationActive() const;
  virtual void SetAutoArchivationActive(bool pValue);
  virtual bool GetAutoOverwriteToArchive() const;
  virtual void SetAutoOverwriteToArchive(bool pValue);
  virtual bool GetAutoOverwriteToCartPath() const;
  virtual void SetAutoOverwriteToCartPath(bool pValue);
  // pPath below pFromBase (whole folder names, any letter case) keeps its
  // place below pToBase; any other path keeps only its file name.
  virtual QString MapCartPath(const QString& pPath, const QString& pFromBase, const QString& pToBase) const;
  virtual TArchiveAction AskCopyOrMove(QObject* pParent, const QString& pTitle, const QString& pText);
  // oaRename sets pTarget to the proposed free name.
  virtual TOverwriteAction AskOverwrite(QObject* pParent, QString& pTarget);
  virtual QString GetCopyMoveToArchiveText() const;
  virtual QString GetCopyMoveFromArchiveText() const;
  virtual QString GetOverwriteCartText() const;
  virtual QString GetCopyMoveToArchiveTitle() const;
  virtual QString GetCopyMoveFromArchiveTitle() const;
  virtual QString GetOverwriteCartTitle() const;
  virtual std::unique_ptr<ISCSelectionDialog> CreateSelectionDialog();
  virtual TSCOrderTypes GetArchiveCartTypes() const;

  bool ArchivePathActive() const { return GetArchivePathActive(); }
  QString ArchiveBasePath() const { return GetArchiveBasePath(); }

  TArchiveAction CartToArchive(QObject* pParentForm, TShoppingCartViewer* pCart,
                               TArchiveAction pDefaultAction, TOverwriteAction pDefaultOvrAction);
  TArchiveAction CartToArchive(QObject* pParentForm, const QString& pCartPath, TArchiveAction pDefaultAction,
                               TOverwriteAction pDefaultOvrAction);
  TArchiveAction CartFromArchive(QObject* pParentForm, TShoppingCartViewer* pCart,
                                 TArchiveAction pDefaultAction, TOverwriteAction pDefaultOvrAction);
  TArchiveAction CartFromArchive(QObject* pParentForm, const QString& pCartPath,
                                 TArchiveAction pDefaultAction, TOverwriteAction pDefaultOvrAction);
  // The chosen archived cart, empty when none was chosen.
  QString SelectShoppingCartForArchivation(QObject* pParentForm, const QString& pCartBasePath);

  // The message box; the program's when unset.
  TSCMessageHook OnMessage;

 protected:
  // Copies pSource to pTarget whole: a temporary file beside the target,
  // then renamed over it.
  virtual bool CopyFileWhole(const QString& pSource, const QString& pTarget);
  QString CartsBasePath() const;
  QString LString(const char* pKey, const char* pDefault) const;
  int Ask(QObject* pParent, const QString& pText, const QString& pTitle, const QStringList& pButtons);

 private:
  bool SettingOn(const QString& pKey) const;
  void SetSetting(const QString& pKey, bool pValue);
  bool CopyCartFile(QObject* pParent, const QString& pSource, QString& pTarget, TArchiveAction& pAction,
                    TOverwriteAction pOvrAction);
  TArchiveAction TransferOpenCart(QObject* pParentForm, TShoppingCartViewer* pCart, bool pToArchive,
                                  TArchiveAction pDefaultAction, TOverwriteAction pDefaultOvrAction);
  TArchiveAction TransferFile(QObject* pParentForm, const QString& pCartPath, bool pToArchive,
                              TArchiveAction pDefaultAction, TOverwriteAction pDefaultOvrAction);

  TLMRBaseDataController* vBasedataController;
};
