#pragma once
// Per-window registry of the menu entries built from the definitions:
// windows enable and hide entries by key and receive the chosen actions.
#include <QObject>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ui/MenuLoaderTMS.h"

class QMenu;
class QToolBar;

class TLMRMenuController : public QObject {
  Q_OBJECT

 public:
  explicit TLMRMenuController(TLMRMenueData* pData, QObject* pParent = nullptr);
  ~TLMRMenuController() override;

  // The pop-up menu of that name (owned by pMnuOwner), or none.
  QMenu* CreatePopup(const QString& pMenuName, QWidget* pMnuOwner,
                     const TLMRMenuActionProc& pOptionalMenuAction = nullptr);
  bool FillToolbar(const QString& pMenuName, QToolBar* pToolbar,
                   const TLMRMenuActionProc& pOptionalMenuAction = nullptr);

  // Takes the entry over and registers it under its key and menu object.
  bool AddMenueEntry(std::unique_ptr<TLMRMenuEntry> pData);
  // Entries with that key, letter case ignored.
  int GetLMRMenuEntryKeyCount(const QString& pKey) const;
  TLMRMenuEntry* GetLMRMenuEntryFromFromKey(const QString& pKey, int pIndex) const;
  TLMRMenuEntry* GetLMRMenuEntryFromMenuObject(const QObject* pData) const;

  void SetMenueEnabled(const QString& pKey, bool pData);
  void SetMenueVisible(const QString& pKey, bool pData);
  bool GetMenueEnabled(const QString& pKey) const;
  bool GetMenueVisible(const QString& pKey) const;

  TLMRMenueLoaderTMS* Loader() const { return vLoader.get(); }
  void SetONLangISOHook(TLangStringHookFunc pHook) { FONLangISOHook = std::move(pHook); }
  void SetOnMenuAction(TLMRMenuActionProc pProc) { FOnMenuAction = std::move(pProc); }
  int EntryCount() const { return int(vEntries.size()); }

 private:
  // The click handler of every built item and button.
  void MenuClick(QObject* Sender);
  void RemoveMenuObject(QObject* pMenuObj);
  // First position of pKey in the key index and the number of entries with
  // that key, both without regard to case.
  std::pair<size_t, int> FindKey(const QString& pKey) const;
  TMenuEvent ClickHandler();

  std::unique_ptr<TLMRMenueLoaderTMS> vLoader;
  TLangStringHookFunc FONLangISOHook;
  TLMRMenuActionProc FOnMenuAction;
  std::vector<std::unique_ptr<TLMRMenuEntry>> vEntries;
  // Sorted without regard to case; a new key goes before equal ones.
  std::vector<std::pair<QString, TLMRMenuEntry*>> vKeyIndex;
};
