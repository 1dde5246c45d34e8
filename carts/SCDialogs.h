#pragma once
// The dialogs the cart controllers ask, as the core sees them: the message
// box and the cart selection dialog. The windows in carts/ui register the
// real ones at start; tests give fakes. Without a registered one a question
// is answered as if closed and no selection is made.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "carts/SCTypes.h"
#include "foundation/text/LangStringHook.h"

class QObject;
class TLMRBaseDataController;
class TShoppingCartViewer;

// Shows pText with the button captions (one to three) over pParent; the
// index of the button pressed, -1 when the box was closed.
using TSCMessageHook = std::function<int(QObject* pParent, const QString& pText, const QString& pTitle,
                                         const QStringList& pButtons)>;

enum TSCSelectionType { stNew, stLoad, stActivate };

class TSCSelectionTypes {
 public:
  constexpr TSCSelectionTypes() = default;
  constexpr TSCSelectionTypes(std::initializer_list<TSCSelectionType> pTypes) {
    for (TSCSelectionType lType : pTypes) Include(lType);
  }
  constexpr void Include(TSCSelectionType pType) { vBits = quint8(vBits | (1u << pType)); }
  constexpr void Exclude(TSCSelectionType pType) { vBits = quint8(vBits & ~(1u << pType)); }
  constexpr bool Contains(TSCSelectionType pType) const { return (vBits >> pType) & 1u; }
  constexpr bool Empty() const { return vBits == 0; }
  constexpr bool operator==(const TSCSelectionTypes&) const = default;

 private:
  quint8 vBits = 0;
};

// What the user chose in the selection dialog.
struct TSCSelection {
  TSCSelectionType SelectionType = stNew;
  qint32 SCType = 0;
  QString Name;                             // stNew: the new cart's name; stLoad: the file name
  QString Path;                             // the folder
  TShoppingCartViewer* SCViewer = nullptr;  // stActivate
};

class ISCSelectionDialog {
 public:
  virtual ~ISCSelectionDialog() = default;
  // Settings the dialog keeps between runs (expanded folders, last choice).
  std::function<QString(const QString& pKey)> OnReadSetting;
  std::function<void(const QString& pKey, const QString& pValue)> OnWriteSetting;

  virtual void ClearActiveShoppingCartList() = 0;
  virtual void AddToActiveShoppingCartList(TShoppingCartViewer* pSCViewer) = 0;
  // The cart was closed while the dialog runs (a close is finished from the
  // event loop the dialog runs): it must not be offered or asked any more.
  virtual void RemoveFromActiveShoppingCartList(TShoppingCartViewer* pSCViewer) { (void)pSCViewer; }
  // Captions of the template choice; empty keeps the dialog's own.
  virtual void SetCaptions(const QString& pTitle, const QString& pLoadCaption,
                           const QString& pLoadButton) = 0;
  // Root folder and the folders of orders, offers and templates.
  virtual void SetFolders(const QString& pRoot, const QString& pOrders, const QString& pOffers,
                          const QString& pTemplates) = 0;
  virtual bool Init(TSCSelectionTypes pPossibleSelections, const TSCOrderTypes& pPossibleCartTypes,
                    TLMRBaseDataController* pBasedataController) = 0;
  // True when the user confirmed; pSelection holds the choice.
  virtual bool SelectShoppingCartDialog(QObject* pParent, TSCSelection& pSelection) = 0;
};

using TSCSelectionDialogFactory = std::function<std::unique_ptr<ISCSelectionDialog>(TLangStringHookFunc)>;

// The program's dialogs (process-wide, set once at start).
void SetSCMessageHook(TSCMessageHook pHook);
const TSCMessageHook& SCMessageHook();
void SetSCSelectionDialogFactory(TSCSelectionDialogFactory pFactory);
const TSCSelectionDialogFactory& SCSelectionDialogFactory();
