#include "catalog/ui/DataAreaGrid.h"

#include "articles/LMRCountryCurrencyController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/FraGridFilterLMRDefault.h"
#include "catalog/ui/FraGridFilterLMRTecData.h"
#include "catalog/ui/FraLMRGrid.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/SWVarsController.h"
#include "foundation/ui/MenuController.h"

TDataAreaGrid::TDataAreaGrid(TLMRBaseDataController* pRoot, TFraLMRGrid* pFrame,
                             TfraGridFilterLMRDefault* pTextFilter, TfraGridFilterLMRTecData* pTecFilter)
    : vRoot(pRoot), vFrame(pFrame), vTextFilter(pTextFilter), vTecFilter(pTecFilter) {
  vView = std::make_unique<TLMRGridDataViewController>(
      std::make_unique<TLMRGridQueryBuilder>(pRoot->DBBackend()), pRoot->LMRGridDefinitions());
  vSource = std::make_unique<TLMRGridLoaderArticleSource>(pRoot->PartNoPMDDataLoaderLMR(),
                                                          pRoot->PricingController(), locPartNoData,
                                                          pRoot->MetalFactorController());
  vFormatter = std::make_unique<TDataViewFormatter>(pRoot->LStringHook());
}

TDataAreaGrid::~TDataAreaGrid() { DeInit(); }

bool TDataAreaGrid::Init(const QString& pGridDef, TLMRMenuController* pMenus) {
  TLMRBaseDataController* lRoot = vRoot;
  TLMRCountryCurrencyController* lCurrencies = lRoot->LMRCountryCurrencyController();
  vView->SetArticleSource(vSource.get());
  vView->SetDataLanguage(lRoot->CurrentDataLanguage());
  vView->SetURLData(lRoot->URLData());
  vView->OnIsOnline = [lRoot] { return lRoot->CatalogHasInternetAccess(); };
  vView->OnProgramVar = [lRoot](TSWVarName pName, const QString& pParam) {
    return lRoot->GetVarFromName(pName, pParam);
  };
  TLMRGridCalcEnv& lEnv = vView->CalcEnv();
  lEnv.Formatter = vFormatter.get();
  lEnv.Lang = lRoot->LStringHook();
  lEnv.Parser = [lRoot](const QString& pText) { return lRoot->Parser()->Parse(pText, sweNone); };
  lEnv.ToShown = [lCurrencies](const TAtomarCurrency& pAmount, const QString& pFrom) {
    return lCurrencies->CurrencyConvert(pAmount, pFrom, lCurrencies->ShownCurrency());
  };
  vView->GridController().ONLangISOHook = lRoot->LStringHook();
  vView->GridController().OnGridTextFormatter = [this](const QString&, const QString& pValue,
                                                       const QString& pMask) {
    return vFormatter->Format(pValue, pMask);
  };
  if (!vView->Init(pGridDef, true)) {
    TLogInfo::AddLog(QStringLiteral("Data area: the grid view %1 could not be used").arg(pGridDef));
    return false;
  }
  vFrame->Init(vView.get(), lRoot->LStringHook());
  vFrame->LoadDBGridView(true);
  vFrame->OnMenuAction = [this](const QString& pAction) {
    if (!vView->DoMenuAction(pAction, vFrame->FocusedRow()) && OnWindowMenuAction)
      OnWindowMenuAction(pAction);
  };
  if (pMenus) {
    const auto lGridAction = [this](QObject*, const QString& pKey, bool& pDone) {
      vFrame->OnMenuAction(pKey);
      pDone = true;
    };
    vFrame->SetMenue(gmtPartNoContext,
                     pMenus->CreatePopup(QStringLiteral("DATAGRID_CONTEXT"), vFrame, lGridAction));
    vFrame->SetMenue(gmtMultiselectButton,
                     pMenus->CreatePopup(QStringLiteral("DATAGRID_SELECTIONBUTTON"), vFrame, lGridAction));
  }
  const auto lTree = [this] { return vTree; };
  const auto lPage = [this] { return Page(); };
  const auto lFilterChanged = [this](QObject*) { Requery(); };
  vTextFilter->Init(lRoot->DBBackend(), lRoot->SettingsController(), lTree, lPage, lFilterChanged,
                    lRoot->LStringHook());
  if (vTecFilter) {
    vTecFilter->Init(lRoot->DBBackend(), lRoot->SettingsController(), lTree, lPage, lFilterChanged,
                     lRoot->LStringHook());
    vTecFilter->BeginUpdate();
    vTecFilter->SetCurrentDataLanguage(lRoot->CurrentDataLanguage());
    vTecFilter->EndUpdate();
  }
  vInitialised = true;
  return true;
}

void TDataAreaGrid::DeInit() {
  if (!vInitialised) return;
  vInitialised = false;
  vFrame->DeInit();
  vTextFilter->DeInit();
  if (vTecFilter) vTecFilter->DeInit();
}

bool TDataAreaGrid::Load(TLMRTreeType* pTreeType, tLMRNodeDataItemPtr pNodeData, int pContentType) {
  vTree = pTreeType;
  vNodeData = std::move(pNodeData);
  vPage = nullptr;
  if (vNodeData)
    for (int i = 0; i < vNodeData->PageCount(); ++i) {
      tLMRNodeDataPageItem* lPage = vNodeData->GetPageByIndex(i);
      if (lPage && lPage->Definition() && lPage->Definition()->ContentType() == pContentType) {
        vPage = lPage;
        break;
      }
    }
  // The filters start anew for the node; their event is held back meanwhile.
  vLoading = true;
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
  const bool lResult = vView->LoadGridData(vTree, vPage);
  vFrame->RowsChanged();
  return lResult;
}

void TDataAreaGrid::UpdatePriceContext() {
  const auto lCustomer = OnCustomer ? OnCustomer() : std::pair<QString, QString>();
  vSource->CustomerNumber = lCustomer.first;
  vSource->CustomerPriceGroup = lCustomer.second;
  vSource->SourcePriceType = vRoot->CurrentPriceTypeStr();
  TLMRCountryCurrencyController* lCurrencies = vRoot->LMRCountryCurrencyController();
  const TLMRCurrencyEntry* lShown = lCurrencies->GetCurrencyData(lCurrencies->ShownCurrency());
  vView->CalcEnv().ShownCurrencySign = lShown ? lShown->CurrencyStr() : lCurrencies->ShownCurrency();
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
  if (!vView->Rows() || vFrame->FocusedRow() < 0) return false;
  tLMRGridController& lGrid = vView->GridController();
  pKey = FocusedValue(lGrid.PKeyFieldCount() > 0 ? lGrid.GetPKeyFieldName(0) : QStringLiteral("PartNo"));
  return !pKey.isEmpty();
}

QString TDataAreaGrid::FocusedValue(const QString& pField) const {
  const TLMRGridRowStore* lRows = vView->Rows();
  const int lRow = vFrame->FocusedRow();
  if (!lRows || lRow < 0 || lRow >= lRows->RowCount() || !lRows->HasField(pField)) return QString();
  return lRows->Value(lRow, pField).toString();
}
