/*
 * Ties the bookmark menu, the two dialogs and the button to one bookmark list. The hooks must be
 * set before Init, which loads the list and hands the text hook to the dialogs. The menu, the
 * button and both dialogs reload the list before they use it, and a change made through a dialog
 * rebuilds the menu. Choosing a bookmark ends in Navigate, which moves the tree, and UpdateMenu
 * ticks the item of the current node.
 */
#include "catalog/ui/BookmarkController.h"

#include <QLineEdit>
#include <QMenu>

#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FoAddBookmark.h"
#include "catalog/ui/FoManageBookmarks.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/TreeNodeItemMenuItem.h"

TBookmarkController::TBookmarkController(QWidget* pParentForm)
    : QObject(pParentForm),
      vAddDialog(new TFoAddBookmark(pParentForm)),
      vManageDialog(new TFoManageBookmarks(pParentForm)) {
  vManageDialog->SetOnBookmarkNavigate([this](QObject*, const QString& pKey) { Navigate(pKey); });
}

TBookmarkController::~TBookmarkController() = default;

void TBookmarkController::SetOnGetSettings(TGetSettingsHookFunc pHook) {
  vBookmarks.SetOnGetSettings(std::move(pHook));
}

void TBookmarkController::SetOnSetSettings(TSetSettingsHookFunc pHook) {
  vBookmarks.SetOnSetSettings(std::move(pHook));
}

void TBookmarkController::SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

void TBookmarkController::Init(TLMRMenuController* pMenuController, TLMRTreeDataController* pTreeController) {
  vMenuController = pMenuController;
  vTreeController = pTreeController;
  // Set before Load so that the list can find its nodes from the start.
  vBookmarks.SetFindNode([this](const TLMRTreeKey& pKey) -> TLMRTreeNodeItem* {
    return vTreeController ? vTreeController->FindNode(pKey) : nullptr;
  });
  vBookmarks.Load();
  vAddDialog->SetOnGetLString(FOnGetLString);
  vAddDialog->SetLangstrings();
  vManageDialog->SetOnGetLString(FOnGetLString);
  vManageDialog->SetLangstrings();
}

// Judges by the list as last loaded, so a caller that must see other windows' bookmarks loads
// first.
bool TBookmarkController::CurrentNodeHasBookmark() const {
  const TLMRTreeNodeItem* lNode = vTreeController ? vTreeController->CurrentNode() : nullptr;
  return lNode && vBookmarks.Find(lNode->Key().GetKeyStr());
}

bool TBookmarkController::CanAddBookmark() const {
  return vTreeController && vTreeController->CurrentNode() && !CurrentNodeHasBookmark();
}

QMenu* TBookmarkController::GetDropdownMenu(QWidget* pMnuOwner) {
  if (!vMenu && vMenuController) {
    vMenu = vMenuController->CreatePopup(kBookmarkMenuName, pMnuOwner);
    // The fixed entries are noted before any bookmark is added, because RebuildMenuItems deletes
    // every action that is not among them.
    if (vMenu) vFixedItems = vMenu->actions();
  }
  // Bookmarks other windows stored meanwhile show too.
  vBookmarks.Load();
  RebuildMenuItems();
  return vMenu;
}

void TBookmarkController::RebuildMenuItems() {
  // Emptied first, since the items it points to are deleted below.
  vMenuItems.clear();
  if (!vMenu) return;
  const QList<QAction*> lActions = vMenu->actions();
  for (qsizetype i = lActions.size(); i-- > 0;) {
    if (vFixedItems.contains(lActions[i])) continue;
    vMenu->removeAction(lActions[i]);
    // removeAction only takes the action out of the menu; without the delete it would live on as
    // the menu's child.
    delete lActions[i];
  }
  for (int i = 0; i < vBookmarks.Count(); ++i) {
    const TBookmarkItem* lBookmark = vBookmarks.Items(i);
    auto* lItem = new TTreeNodeItemMenuItem(vMenu);
    // "&" of a name stands for itself.
    lItem->setText(QString(lBookmark->BookmarkName()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    lItem->SetNodeKey(lBookmark->TreeKey());
    lItem->setCheckable(true);
    connect(lItem, &QAction::triggered, this, [this, lItem] { Navigate(lItem->NodeKey()); });
    vMenu->addAction(lItem);
    vMenuItems.insert(lBookmark->TreeKey().toUpper(), lItem);
  }
  UpdateMenu();
}

void TBookmarkController::UpdateMenu() {
  const TLMRTreeNodeItem* lNode = vTreeController ? vTreeController->CurrentNode() : nullptr;
  const QString lCurrent = lNode ? lNode->Key().GetKeyStr().toUpper() : QString();
  // Every item is set, not just the matching one, so that the previous node loses its tick.
  for (auto it = vMenuItems.cbegin(); it != vMenuItems.cend(); ++it)
    it.value()->setChecked(it.key() == lCurrent);
}

void TBookmarkController::Navigate(const QString& pKeyText) {
  if (!vTreeController) return;
  // A key whose node is not found leaves the current node as it is.
  if (TLMRTreeNodeItem* lNode = vTreeController->FindNode(TLMRTreeKey::Create(pKeyText)))
    vTreeController->SetCurrentNode(lNode);
}

void TBookmarkController::OnBookmarkButtonClick(QObject*) {
  if (!vMenuController) return;
  // Another window may have bookmarked the node meanwhile.
  vBookmarks.Load();
  // Without a current node, or with one already bookmarked, the button leads to the manage action.
  const QString lAction = CanAddBookmark() ? kActionAdd : kActionManage;
  TLMRMenuEntry* lEntry = vMenuController->GetLMRMenuEntryFromFromKey(lAction, 0);
  if (auto* lItem = lEntry ? qobject_cast<QAction*>(lEntry->MenuObj()) : nullptr) lItem->trigger();
}

QString TBookmarkController::NodeCaption(const TBookmarkItem& pItem) const {
  // The bookmark must have its node here. A node without a caption in this language shows its key
  // text.
  const QString lText = pItem.TreeItem()->GetText(vCurrentGUILanguage);
  return lText.isEmpty() ? pItem.TreeKey() : lText;
}

bool TBookmarkController::ShowAddBookmarkDialog() {
  TLMRTreeNodeItem* lNode = vTreeController ? vTreeController->CurrentNode() : nullptr;
  vBookmarks.Load();
  if (!lNode || CurrentNodeHasBookmark()) return false;
  const QString lText = lNode->GetText(vCurrentGUILanguage);
  vAddDialog->txtBookmarkName->setText(lText.isEmpty() ? lNode->Key().GetKeyStr() : lText);
  // The node was taken before the dialog opened, so the bookmark goes to it even if the current
  // node changes meanwhile.
  if (vAddDialog->exec() != QDialog::Accepted) return false;
  const QString lName = vAddDialog->txtBookmarkName->text();
  if (lName.isEmpty() || !vBookmarks.Add(lNode, lName)) return false;
  RebuildMenuItems();
  return true;
}

bool TBookmarkController::ShowManageBookmarksDialog() {
  vBookmarks.Load();
  vManageDialog->ClearRows();
  QStringList lShown;
  for (int i = 0; i < vBookmarks.Count(); ++i) {
    const TBookmarkItem* lBookmark = vBookmarks.Items(i);
    vManageDialog->AddRow({lBookmark->TreeKey(), NodeCaption(*lBookmark), lBookmark->BookmarkName()});
    lShown << lBookmark->TreeKey();
  }
  if (vManageDialog->exec() != QDialog::Accepted) return false;
  QHash<QString, QString> lRenames;
  for (const TFoManageBookmarks::TRow& lRow : vManageDialog->Rows()) {
    lRenames.insert(lRow.NodeKey, lRow.Name);
    // What stays in lShown are the rows gone from the dialog. With A, B and C shown and B removed,
    // lRenames ends up with A and C and lShown with B alone. A bookmark another window adds
    // meanwhile is in neither.
    lShown.removeAll(lRow.NodeKey);
  }
  vBookmarks.Change(lRenames, lShown);
  RebuildMenuItems();
  return true;
}
