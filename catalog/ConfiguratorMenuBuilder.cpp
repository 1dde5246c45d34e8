/*
 * Works out the configurators menu from the controllers and the article tree.
 * BuildConfiguratorMenus first decides whether the menu shows and returns early if not, then calls
 * BuildIPCConfiguratorMenu once per available mode and adds the generic entries and hooks. Both
 * functions read "name=value" lines, but split them at different places. The sources are only
 * read, and a null one leaves its part of the menu empty.
 */
#include "catalog/ConfiguratorMenuBuilder.h"

#include <algorithm>

#include "articles/ConfiguratorController.h"
#include "articles/IPCConfiguratorController.h"
#include "catalog/tree/LMRTreeData.h"

namespace {

// Climbs from pNode to the root, so a node counts as its own ancestor; a null pNode gives false.
bool IsAncestorOrSelf(const TLMRTreeNodeItem* pAncestor, const TLMRTreeNodeItem* pNode) {
  for (const TLMRTreeNodeItem* n = pNode; n; n = n->Parent())
    if (n == pAncestor) return true;
  return false;
}

QString CaptionOf(const TMultiLangText& pText, const QString& pLangISO) {
  const TLangText* lText = pText.GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}

}  // namespace

QList<TConfiguratorMenuGroup> BuildIPCConfiguratorMenu(const TConfiguratorMenuSources& pSources, bool pOnline,
                                                       bool pOffline) {
  QList<TConfiguratorMenuGroup> lGroups;
  if (pOnline == pOffline || !pSources.IPC || !pSources.Trees) return lGroups;
  const TLMRTreeType* lTree = pSources.Trees->GetTreeType(0, 1.0f);
  const TLMRTreeNodeItem* lRoot = lTree ? lTree->RootNode() : nullptr;
  if (!lRoot) return lGroups;
  const TIPCConfiguratorController& lIPC = *pSources.IPC;
  for (int i = 0; i < lRoot->ItemCount(); ++i) {
    const TLMRTreeNodeItem* lTop = lRoot->GetItem(i);
    if (!lTop) continue;
    TConfiguratorMenuGroup lGroup;
    lGroup.Caption = lTop->GetText(pSources.DataLanguage);
    // A group without a caption in the data language shows its key instead, so the sub-menu never
    // has a blank title for that reason.
    if (lGroup.Caption.isEmpty()) lGroup.Caption = lTop->Key().GetKeyStr();
    for (const QString& lLine : lIPC.ConfiguratorNodes()) {
      // The first "=" separates the node key from the configurator key; lines without one are
      // skipped.
      const qsizetype lSep = lLine.indexOf(QLatin1Char('='));
      if (lSep < 0) continue;
      const TLMRTreeNodeItem* lNode = lTree->FindNode(TLMRTreeKey::Create(lLine.left(lSep)));
      if (!lNode || !IsAncestorOrSelf(lTop, lNode)) continue;
      const TIPCConfigurator* lConf = lIPC.GetConfigurator(lLine.mid(lSep + 1));
      if (!lConf || (pOnline && !lConf->Online()) || (pOffline && !lConf->Offline())) continue;
      const TConfiguratorMenuItem lItem{CaptionOf(lConf->Caption(), pSources.DataLanguage), lConf->Key()};
      // Several nodes below one group may name the same configurator; it is listed once per group.
      if (!lGroup.Items.contains(lItem)) lGroup.Items << lItem;
    }
    if (lGroup.Items.isEmpty()) continue;
    // Captions that differ only in case keep the order of the configurator list.
    std::stable_sort(lGroup.Items.begin(), lGroup.Items.end(),
                     [](const TConfiguratorMenuItem& a, const TConfiguratorMenuItem& b) {
                       return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
                     });
    lGroups << lGroup;
  }
  return lGroups;
}

TConfiguratorMenus BuildConfiguratorMenus(const TConfiguratorMenuSources& pSources) {
  TConfiguratorMenus m;
  m.Online = pSources.IPC && pSources.OnlineAvailable;
  m.Offline = pSources.IPC && pSources.OfflineAvailable;
  const bool lGeneric =
      pSources.Generic && pSources.Generic->GetConfiguratorsExist(pSources.DataLanguage.toUpper());
  m.Visible = m.Online || m.Offline || lGeneric;
  if (!m.Visible) return m;
  if (m.Online) m.OnlineGroups = BuildIPCConfiguratorMenu(pSources, true, false);
  if (m.Offline) m.OfflineGroups = BuildIPCConfiguratorMenu(pSources, false, true);
  if (!pSources.Generic) return m;
  // Splits at the last "=", so the name may hold one itself: "A=B=K7" gives the name "A=B" and the
  // value "K7".
  const auto Split = [](const QString& pLine, QString& pName, QString& pValue) {
    const qsizetype lSep = pLine.lastIndexOf(QLatin1Char('='));
    if (lSep < 0) return false;
    pName = pLine.left(lSep);
    pValue = pLine.mid(lSep + 1);
    return true;
  };
  QString lName, lValue;
  if (lGeneric)
    if (const QStringList* lList = pSources.Generic->GetConfiguratorList(pSources.DataLanguage.toUpper()))
      for (const QString& lLine : *lList)
        if (Split(lLine, lName, lValue)) m.Generic << TConfiguratorMenuItem{lName, lValue};
  // The list stored under the empty language holds the hooks. It is read even when lGeneric is
  // false, provided an IPC mode made the menu visible; a line without a name has no entry to bind
  // to and is dropped.
  if (const QStringList* lHooks = pSources.Generic->GetConfiguratorList(QString()))
    for (const QString& lLine : *lHooks)
      if (Split(lLine, lName, lValue) && !lName.isEmpty()) m.Hooks << qMakePair(lName, lValue);
  return m;
}
