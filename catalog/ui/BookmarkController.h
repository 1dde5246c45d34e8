#pragma once
// The bookmarks of one catalogue window: the drop-down menu of the bookmark
// button, the add and manage dialogs, and the jump to a bookmarked node.
// The bookmarks themselves and their storage are TBookmarkList's; every
// change is written at once (see catalog/bookmarks/BookmarkList.h).
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "catalog/bookmarks/BookmarkList.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/LangStringHook.h"

class QAction;
class QMenu;
class QWidget;
class TFoAddBookmark;
class TFoManageBookmarks;
class TLMRMenuController;
class TLMRTreeDataController;
class TTreeNodeItemMenuItem;

class TBookmarkController : public QObject {
  Q_OBJECT

 public:
  static inline const QString kBookmarkMenuName = QStringLiteral("CATALOG_BOOKMARKSBUTTON_POPUP");
  static inline const QString kActionAdd = QStringLiteral("MNUBOOKMARK_ADD");
  static inline const QString kActionManage = QStringLiteral("MNUBOOKMARKMANAGER_OPEN");

  // Both dialogs belong to pParentForm.
  explicit TBookmarkController(QWidget* pParentForm);
  ~TBookmarkController() override;

  // Neither controller is owned. Reads the bookmarks and sets the dialogs' texts.
  void Init(TLMRMenuController* pMenuController, TLMRTreeDataController* pTreeController);

  // The bookmark menu: the entries of the menu definition, then one item
  // per bookmark in key order.
  QMenu* GetDropdownMenu(QWidget* pMnuOwner);
  // The bookmark button: adds a bookmark for the current node, or opens
  // the manager when it has one, through the window's menu action.
  void OnBookmarkButtonClick(QObject* Sender);
  bool ShowAddBookmarkDialog();
  bool ShowManageBookmarksDialog();
  // Checks the item of the current node's bookmark, unchecks the others.
  void UpdateMenu();

  bool CanAddBookmark() const;
  bool CurrentNodeHasBookmark() const;

  const QString& CurrentGUILanguage() const { return vCurrentGUILanguage; }
  void SetCurrentGUILanguage(const QString& pValue) { vCurrentGUILanguage = pValue; }
  void SetOnGetSettings(TGetSettingsHookFunc pHook);
  void SetOnSetSettings(TSetSettingsHookFunc pHook);
  void SetOnGetLString(TLangStringHookFunc pHook);

  TBookmarkList& Bookmarks() { return vBookmarks; }
  TFoAddBookmark* AddDialog() const { return vAddDialog; }
  TFoManageBookmarks* ManageDialog() const { return vManageDialog; }

 private:
  void RebuildMenuItems();
  void Navigate(const QString& pKeyText);
  QString NodeCaption(const TBookmarkItem& pItem) const;

  TLMRMenuController* vMenuController = nullptr;
  TLMRTreeDataController* vTreeController = nullptr;
  QPointer<QMenu> vMenu;
  QList<QAction*> vFixedItems;
  QString vCurrentGUILanguage;
  TBookmarkList vBookmarks;
  QHash<QString, TTreeNodeItemMenuItem*> vMenuItems;  // upper-cased key text
  TLangStringHookFunc FOnGetLString;
  TFoAddBookmark* vAddDialog;
  TFoManageBookmarks* vManageDialog;
};
