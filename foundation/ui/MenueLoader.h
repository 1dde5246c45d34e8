#pragma once
// The builder base that turns menu definitions into pop-up menus and tool-bar
// content, the link between a menu key and one built menu object, and the
// menu item class the builders create.
#include <QAction>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "foundation/text/LangStringHook.h"
#include "foundation/catalog/MenueData.h"

class QMenu;
class QToolBar;
class QWidget;
class TLMRMenuEntry;

// Called with the clicked menu object and its key; a handler sets pDONE when it handled the action.
using TLMRMenuActionProc = std::function<void(QObject* SENDER, const QString& pActionKey, bool& pDONE)>;
// The picture for an icon name, or a null pixmap.
using TIconLoaderHookFunc = std::function<QPixmap(const QString& pIconName)>;
// A menu object is about to be destroyed.
using TMenuObjectNotify = std::function<void(QObject* pMenuObj)>;
// A new entry; the receiver takes it over.
using TMenuEntryNotify = std::function<void(std::unique_ptr<TLMRMenuEntry> pEntry)>;
// The click handler given to every built menu object.
using TMenuEvent = std::function<void(QObject* Sender)>;

// Menu objects that report their destruction (menu items, tool-bar buttons).
class TLMRDestroyNotifier {
 public:
  virtual ~TLMRDestroyNotifier() = default;
  void SetOnDestroy(TMenuObjectNotify pNotify) { FOnDestroy = std::move(pNotify); }
  bool HasOnDestroy() const { return bool(FOnDestroy); }

 protected:
  // Called first thing in the destructor of the menu object.
  void RaiseOnDestroy(QObject* pSelf);

 private:
  TMenuObjectNotify FOnDestroy;
};

// A menu item that carries a text and an object.
class TLMRMenuItem : public QAction, public TLMRDestroyNotifier {
  Q_OBJECT

 public:
  explicit TLMRMenuItem(QObject* AOwner);
  ~TLMRMenuItem() override;

  const QString& TAG() const { return vTAG; }
  void SetTAG(const QString& pTag) { vTAG = pTag; }
  QObject* Data() const { return vData; }
  void SetData(QObject* pData) { vData = pData; }
  // -1 marks the default entry of a pop-up menu, 0 any other.
  int Tag() const { return vTag; }
  void SetTag(int pTag) { vTag = pTag; }

 private:
  QString vTAG;
  QObject* vData = nullptr;  // not owned
  int vTag = 0;
};

// Link between a menu key and one built menu object (not owned).
class TLMRMenuEntry {
 public:
  TLMRMenuEntry(const QString& pKey, TLMRMenuActionProc pOnAction, QObject* pMenuObj);
  virtual ~TLMRMenuEntry() = default;
  TLMRMenuEntry(const TLMRMenuEntry&) = delete;
  TLMRMenuEntry& operator=(const TLMRMenuEntry&) = delete;

  const QString& Key() const { return vKey; }
  const TLMRMenuActionProc& OnAction() const { return FOnAction; }
  void SetOnAction(TLMRMenuActionProc pProc) { FOnAction = std::move(pProc); }
  QObject* MenuObj() const { return vMenuObj.data(); }

  bool Enabled() const { return GetEnabled(); }
  bool Visible() const { return GetVisible(); }
  bool Checked() const { return GetChecked(); }

  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool pValue) = 0;
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool pValue) = 0;
  virtual bool GetChecked() const = 0;
  virtual void SetChecked(bool pValue) = 0;

 protected:
  QString vKey;
  TLMRMenuActionProc FOnAction;
  QPointer<QObject> vMenuObj;
};

class TLMRMenueLoader {
 public:
  TLMRMenueLoader() = default;
  virtual ~TLMRMenueLoader() = default;
  TLMRMenueLoader(const TLMRMenueLoader&) = delete;
  TLMRMenueLoader& operator=(const TLMRMenueLoader&) = delete;

  TLMRMenueData* MenueData() const { return vMenuData; }
  void SetMenueData(TLMRMenueData* pData) { vMenuData = pData; }
  void SetONLangISOHook(TLangStringHookFunc pHook) { FONLangISOHook = std::move(pHook); }
  void SetOnIconLoaderHook(TIconLoaderHookFunc pHook) { FOnIconLoaderHook = std::move(pHook); }
  void SetOnAddToMenuEntryList(TMenuEntryNotify pNotify) { FOnAddToMenuEntryList = std::move(pNotify); }
  void SetOnRemoveFromMenuEntryList(TMenuObjectNotify pNotify) {
    FOnRemoveFromMenuEntryList = std::move(pNotify);
  }

  // The picture from the icon hook; none without a hook.
  QPixmap LoadIcon(const QString& pIconName) const;
  // The text of the key in the current language with the default; the key itself without a hook.
  QString TranslateText(const QString& pKey, const QString& pDefault) const;

  // Fills the menu pOwner from a "menue" element.
  virtual bool LoadMenueFromNode(const pugi::xml_node& pNode, QMenu* pOwner,
                                 const TLMRMenuActionProc& pOptionalMenuAction,
                                 const TMenuEvent& pMenuEvent) = 0;
  // Fills a tool bar from a "menue" element.
  virtual bool LoadToolbarFromNode(const pugi::xml_node& pNode, QToolBar* pToolbar,
                                   const TLMRMenuActionProc& pOptionalMenuAction,
                                   const TMenuEvent& pMenuEvent) = 0;
  // The new pop-up menu, owned by pMnuOwner, or none.
  virtual QMenu* CreatePopup(const QString& pMenuName, QWidget* pMnuOwner, const TMenuEvent& pMenuEvent,
                             const TLMRMenuActionProc& pOptionalMenuAction) = 0;
  virtual bool CreateToolbarContent(const QString& pMenuName, QToolBar* pToolbar,
                                    const TMenuEvent& pMenuEvent,
                                    const TLMRMenuActionProc& pOptionalMenuAction) = 0;
  virtual std::unique_ptr<TLMRMenuEntry> CreateMenueEntry(const QString& pKey,
                                                          const TLMRMenuActionProc& pOnAction,
                                                          QObject* pMenuObj) = 0;

 protected:
  // Hands a new entry to OnAddToMenuEntryList; without a receiver it is dropped.
  void RaiseAddToMenuEntryList(std::unique_ptr<TLMRMenuEntry> pEntry);
  const TMenuObjectNotify& OnRemoveFromMenuEntryList() const { return FOnRemoveFromMenuEntryList; }

 private:
  TLMRMenueData* vMenuData = nullptr;  // not owned
  TLangStringHookFunc FONLangISOHook;
  TIconLoaderHookFunc FOnIconLoaderHook;
  TMenuEntryNotify FOnAddToMenuEntryList;
  TMenuObjectNotify FOnRemoveFromMenuEntryList;
};
