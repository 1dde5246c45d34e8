/*
 * Shows the article page of one catalogue node in a grid and reads it again whenever a filter
 * changes. Load finds the page and resets the filters; Requery then hands the WHERE part of the
 * active filter to the view, loads the rows and tells the frame. The filters ask for tree and page
 * through callbacks, so they work on the vTree and vPage of the latest Load. Init must have
 * succeeded first, since Requery does nothing until vInitialised is set.
 */
#include "catalog/ui/DataAreaGrid.h"

#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FraGridFilterLMRDefault.h"
#include "catalog/ui/FraGridFilterLMRTecData.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/LMRGridEnvironment.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"

TDataAreaGrid::TDataAreaGrid(TLMRBaseDataController* pRoot, TFraLMRGrid* pFrame,
                             TfraGridFilterLMRDefault* pTextFilter, TfraGridFilterLMRTecData* pTecFilter)
    : vRoot(pRoot), vFrame(pFrame), vTextFilter(pTextFilter), vTecFilter(pTecFilter) {
  vView = std::make_unique<TLMRGridDataViewController>(
      std::make_unique<TLMRGridQueryBuilder>(pRoot->DBBackend()), pRoot->LMRGridDefinitions());
  vEnvironment = std::make_unique<TLMRGridEnvironment>(pRoot);
}

TDataAreaGrid::~TDataAreaGrid() { DeInit(); }

bool TDataAreaGrid::Init(const QString& pGridDef, TLMRMenuController* pMenus) {
  TLMRBaseDataController* lRoot = vRoot;
  vEnvironment->Attach(vView.get());
  if (!vView->Init(pGridDef, true)) {
    TLogInfo::AddLog(QStringLiteral("Data area: the grid view %1 could not be used").arg(pGridDef));
    return false;
  }
  vFrame->Init(vView.get(), lRoot->LStringHook());
  vFrame->LoadDBGridView(true);
  // The view gets each action first, with the focused row; only one it declines goes on to the
  // window, if a handler is set.
  vFrame->OnMenuAction = [this](const QString& pAction) {
    if (!vView->DoMenuAction(pAction, vFrame->FocusedRow()) && OnWindowMenuAction)
      OnWindowMenuAction(pAction);
  };
  if (pMenus)
    vFrame->SetMenus(pMenus, QStringLiteral("DATAGRID_CONTEXT"), QStringLiteral("DATAGRID_SELECTIONBUTTON"));
  // Passed as functions, not values: tree and page are still null here and change with each Load.
  const auto lTree = [this] { return vTree; };
  const auto lPage = [this] { return Page(); };
  const auto lFilterChanged = [this](QObject*) { Requery(); };
  vTextFilter->Init(lRoot->DBBackend(), lRoot->SettingsController(), lTree, lPage, lFilterChanged,
                    lRoot->LStringHook());
  if (vTecFilter) {
    vTecFilter->Init(lRoot->DBBackend(), lRoot->SettingsController(), lTree, lPage, lFilterChanged,
                     lRoot->LStringHook());
    // vInitialised is still false, so a change event raised by setting the language ends at the
    // first check in Requery.
    vTecFilter->BeginUpdate();
    vTecFilter->SetCurrentDataLanguage(lRoot->CurrentDataLanguage());
    vTecFilter->EndUpdate();
  }
  vInitialised = true;
  return true;
}

// Also called by the destructor; the flag makes a second call, or one after a failed Init, do
// nothing. It is cleared first so that a filter event during the teardown starts no query.
void TDataAreaGrid::DeInit() {
  if (!vInitialised) return;
  vInitialised = false;
  vFrame->DeInit();
  vTextFilter->DeInit();
  if (vTecFilter) vTecFilter->DeInit();
}

bool TDataAreaGrid::Load(TLMRTreeType* pTreeType, tLMRNodeDataItemPtr pNodeData, int pContentType) {
  vTree = pTreeType;
  // Kept as a member because vPage is a plain pointer obtained from this item.
  vNodeData = std::move(pNodeData);
  vPage = nullptr;
  if (vNodeData)
    for (int i = 0; i < vNodeData->PageCount(); ++i) {
      tLMRNodeDataPageItem* lPage = vNodeData->GetPageByIndex(i);
      // The first page of the wanted content type wins; pages without a definition are passed
      // over.
      if (lPage && lPage->Definition() && lPage->Definition()->ContentType() == pContentType) {
        vPage = lPage;
        break;
      }
    }
  // The filters start anew for the node; their event is held back meanwhile.
  vLoading = true;
  // With vLoading set, an event from either reset returns early from Requery, so a Load runs one
  // query, not one more per filter.
  for (TfraGridFilter* lFilter :
       {static_cast<TfraGridFilter*>(vTextFilter), static_cast<TfraGridFilter*>(vTecFilter)}) {
    if (!lFilter) continue;
    lFilter->BeginUpdate();
    lFilter->ResetFilter();
    lFilter->EndUpdate();
  }
  vLoading = false;
  return Requery();
}

bool TDataAreaGrid::Requery() {
  if (vLoading || !vInitialised) return false;
  // Without a page the grid is emptied, or it would go on showing the previous node's rows.
  if (!vPage) {
    Close();
    return false;
  }
  UpdatePriceContext();
  // The tech-data filter, when the node has one, replaces the text filter.
  const bool lTecData = vTecFilter && vTecFilter->GetFilterActive();
  vTextFilter->setVisible(!lTecData);
  if (lTecData)
    vView->SetFilter(gfkTecData, vTecFilter->GetSQLWherePart());
  else
    vView->SetFilter(gfkText, vTextFilter->GetSQLWherePart());
  // The frame is told even when the query failed, because the rows it knew may be gone.
  const bool lResult = vView->LoadGridData(vTree, vPage);
  vFrame->RowsChanged();
  return lResult;
}

void TDataAreaGrid::UpdatePriceContext() {
  // Without a customer callback, number and price group are both empty.
  const auto lCustomer = OnCustomer ? OnCustomer() : std::pair<QString, QString>();
  vEnvironment->SetPriceContext(lCustomer.first, lCustomer.second);
}

void TDataAreaGrid::Close() {
  vView->CloseGridData();
  vFrame->RowsChanged();
}

void TDataAreaGrid::Refresh() {
  // Customer and currency may have changed since the rows were read.
  UpdatePriceContext();
  vView->Refresh();
  vFrame->vcxGrid->viewport()->update();
}

void TDataAreaGrid::LoadSettings() { vFrame->LoadUserSettings(vRoot->SettingsController(), kSettingsRoot); }

void TDataAreaGrid::SaveSettings() { vFrame->SaveUserSettings(vRoot->SettingsController(), kSettingsRoot); }

bool TDataAreaGrid::MoveTo(const QString& pPartNo) { return vFrame->GotoData(pPartNo); }

bool TDataAreaGrid::CurrentRowKey(QString& pKey) {
  // The key comes from the first primary key field, or from PartNo when the grid defines none.
  // Without a focused row pKey stays untouched; with an empty value it is overwritten and the
  // result is still False.
  if (!vView->Rows() || vFrame->FocusedRow() < 0) return false;
  tLMRGridController& lGrid = vView->GridController();
  pKey = FocusedValue(lGrid.PKeyFieldCount() > 0 ? lGrid.GetPKeyFieldName(0) : QStringLiteral("PartNo"));
  return !pKey.isEmpty();
}

// Gives an empty string for no rows, a row out of range or an unknown field, so callers cannot
// tell these from an empty value.
QString TDataAreaGrid::FocusedValue(const QString& pField) const {
  const TLMRGridRowStore* lRows = vView->Rows();
  const int lRow = vFrame->FocusedRow();
  if (!lRows || lRow < 0 || lRow >= lRows->RowCount() || !lRows->HasField(pField)) return QString();
  return lRows->Value(lRow, pField).toString();
}
