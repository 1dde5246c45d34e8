/*
 * Joins the search controller to the catalogue window and to a separate search window that shows
 * the results. The search box supplies the text, the controller searches and calls back through
 * the result view methods, and these pass on to the frame of the search window. A chosen hit
 * travels the other way, as a jump in the catalogue window. Init has to succeed before a search is
 * started, which Create sees to, and DeInit saves the history and then lets go of the grids.
 */
#include "catalog/ui/LMRCatalogSearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/XDSDataController.h"
#include "catalog/LMRCatalog.h"
#include "catalog/ui/DataAreaGrid.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoSearch.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraSearchTreeResult.h"
#include "catalog/ui/LMRCatalogDesktop.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "catalog/ui/LMRGridEnvironment.h"
#include "catalog/ui/LMRQuickSearchInterfaceWebBrowser.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"

namespace {
// The result types shown in a grid: Init gives each of them prices, a frame and menus, and DeInit
// releases the frames again.
constexpr TSearchResultType kResultGridTypes[] = {rtArticles, rtArticlesDescriptions, rtArticlesOld,
                                                  rtCustomerArticles, rtDocuments};
}  // namespace

// A constructor cannot return a failure, so the object is built first and dropped again when Init
// refuses.
std::unique_ptr<TLMRCatalogSearch> TLMRCatalogSearch::Create(TLMRCatalogWindow* pWindow) {
  auto lSearch = std::make_unique<TLMRCatalogSearch>(pWindow);
  if (!lSearch->Init()) {
    TLogInfo::AddLog(QStringLiteral("Search: the result grids could not be set up; the search is off"));
    return nullptr;
  }
  return lSearch;
}

TLMRCatalogSearch::TLMRCatalogSearch(TLMRCatalogWindow* pWindow) : vWindow(pWindow) {
  TLMRBaseDataController* lRoot = pWindow->BaseDataController();
  vGridEnvironment = std::make_unique<TLMRGridEnvironment>(lRoot);
  TLMRSearchSources s;
  s.DBBackend = lRoot->DBBackend();
  s.XDSAnalyzer = lRoot->XDSAnalyzer();
  s.ArticleLoader = lRoot->XDSArticleLoader();
  s.Definitions = lRoot->LMRGridDefinitions();
  s.TreeData = lRoot->LMRTreeData();
  s.GetSettings = GetSettingsHookOf(lRoot->SettingsController());
  s.SetSettings = SaveSettingsHookOf(lRoot->SettingsController());
  s.Text = [lRoot](const QString& pKey, const QString& pDefault) {
    return HookText(lRoot->LStringHook(), pKey, pDefault);
  };
  // Asked anew at each call, since a preload can start or end while the window is open. Without a
  // preload controller the answer is no.
  s.PreloadActive = [lRoot] {
    return lRoot->PreloadController() && lRoot->PreloadController()->PreloadActive();
  };
  s.FindSuccessor = [lRoot](const QString& pPartNo) {
    tPartNoPMDDataLoaderLMR* lLoader = lRoot->XDSArticleLoader();
    return lLoader ? lLoader->FindSuccessorNumber(pPartNo) : QString();
  };
  // Both languages are read once here, unlike the functions above, which go to the root at each
  // call.
  s.DataLanguage = lRoot->CurrentDataLanguage();
  s.GUILanguage = lRoot->CurrentGUILanguage();
  vController = std::make_unique<TLMRSearchController>(s, NewXDSDataControllerLMR(*lRoot));
  vController->SetView(this);
  vController->OnJumpToArticle = [this](const TLMRTreeNodeItemJumpInfo& pJump) {
    return vWindow->JumpToArticle(pJump);
  };
  vController->SetOnMenuActionEvent([this](const QString& pAction, const QStringList& pParams) {
    // The name is put into upper case before the lookup, so the case in which the event writes it
    // does not matter.
    vWindow->Handle()->DoParamMenuAction(TLMRMenuActionTranslate::ActionFromString(pAction.toUpper()),
                                         pParams);
  });
  // A window of its own: it closes with the search, not with the form.
  vFoSearch = std::make_unique<TFoSearch>();
  vFoSearch->OnShowHelp = [](int pContext) { tHelpController::ShowHelp(pContext); };
}

// Left alone, members go in reverse order of declaration, which would destroy the search form
// before the controller. The two resets turn that around.
TLMRCatalogSearch::~TLMRCatalogSearch() {
  // The search ends before the grids it writes into go.
  vController.reset();
  vFoSearch.reset();
}

// The search form comes first because its frame supplies the trees and grids wired below. Then
// follow the quick search targets, the prices, the controller and at last the grid frames. The
// form or the controller can refuse, and the result is then false.
bool TLMRCatalogSearch::Init() {
  TLMRBaseDataController* lRoot = vWindow->BaseDataController();
  tDBBackend* lBackend = lRoot->DBBackend();
  // The form is told whether the tables for customer and old article data exist. Without a backend
  // both count as absent.
  const bool lCustomer = lBackend && lBackend->GetLogicalTableInfo(QStringLiteral("CustData_ArticleData"));
  const bool lOld = lBackend && lBackend->GetLogicalTableInfo(QStringLiteral("OldData_ArticleData"));
  if (!vFoSearch->Init(lRoot->LStringHook(), lCustomer, lOld)) return false;
  TFraSearchResult* lFrame = vFoSearch->FraSearchResult;
  const auto lJump = [this](const TLMRTreeNodeItemJumpInfo* pJump) { vController->JumpToArticle(pJump); };
  lFrame->FraSearchTree->FOnTreeNodeClick = lJump;
  // These two types have a tree section beside their grid, and a click in it jumps just as one in
  // the search tree does.
  for (TSearchResultType lType : {rtArticles, rtArticlesDescriptions})
    lFrame->TreeSectionOf(lType)->FOnTreeNodeClick = lJump;
  // The window's own targets come first, in the order they are asked.
  TFraLMRDataArea* lArea = vWindow->Form()->FraLMRDataArea;
  vController->AddQuickSearchInterface(
      std::make_unique<TLMRQuickSearchInterfaceWebBrowser>(QStringLiteral("WEB"), lArea->webLMData));
  const TLMRSearchConditionSources lSources{lBackend, lRoot->XDSAnalyzer(), lRoot->XDSArticleLoader(),
                                            lRoot->CurrentDataLanguage()};
  // The index runs along with the IDs: OD takes the window's grid 0 (order data) and ODA takes
  // grid 1 (accessories).
  int lIndex = 0;
  for (const char* lID : {"OD", "ODA"}) {
    TDataAreaGrid* lGrid = vWindow->Grid(lIndex++);
    auto lTarget =
        std::make_unique<TLMRQuickSearchInterfaceGridView>(QString::fromLatin1(lID), lGrid->View(), lSources);
    lTarget->Init();
    lTarget->AddArticleGridFields();
    // The bare grid pointer may be kept, since the window owns the grid and outlives this search.
    lTarget->OnGotoData = [lGrid](const QString& pKey) { return lGrid->MoveTo(pKey); };
    vController->AddQuickSearchInterface(std::move(lTarget));
  }
  vController->AddQuickSearchInterface(
      std::make_unique<TLMRQuickSearchInterfaceTree>(QStringLiteral("TREE"), vWindow->TreeController()));
  // Prices, texts and links as in the data area's grids.
  for (TSearchResultType lType : kResultGridTypes) vGridEnvironment->Attach(vController->Grid(lType));
  // Customer and price group are in place before the controller is initialised.
  UpdatePriceContext();
  if (!vController->Init()) return false;
  for (TSearchResultType lType : kResultGridTypes) {
    TFraLMRGrid* lGrid = lFrame->GridFrame(lType);
    lGrid->Init(vController->Grid(lType), lRoot->LStringHook());
    lGrid->LoadDBGridView(lType != rtDocuments && lType != rtArticlesOld);
    if (lType == rtDocuments) lGrid->SetGridRowHeight(-1);
    SetGridMenus(lType);
  }
  // The result list command follows the results.
  vController->OnSearchFinished = [this] { vWindow->Handle()->SetMenues(); };
  // The settings bring the stored history back, so the search box is filled after them.
  vController->LoadSettings();
  FillSearchBox();
  return true;
}

// A failed save is only logged and does not stop the rest. The controller ends before the grid
// frames are released, in the same order as in the destructor.
void TLMRCatalogSearch::DeInit() {
  if (!vController->SaveSettings())
    TLogInfo::AddLog(QStringLiteral("Search: the search history could not be saved"));
  vController->DeInit();
  vFoSearch->hide();
  TFraSearchResult* lFrame = vFoSearch->FraSearchResult;
  for (TSearchResultType lType : kResultGridTypes) lFrame->GridFrame(lType)->DeInit();
}

// Wires the grid in both directions: a chosen entry arrives through OnMenuAction, and the view
// reports the state of the entries through OnMenuState. The callbacks hold plain pointers, so
// vGridMenus has to keep the menu controller for as long as they can run.
void TLMRCatalogSearch::SetGridMenus(TSearchResultType pType) {
  TLMRBaseDataController* lRoot = vWindow->BaseDataController();
  auto lMenus = std::make_unique<TLMRMenuController>(lRoot->MenuData());
  lMenus->SetONLangISOHook(lRoot->LStringHook());
  TFraLMRGrid* lFrame = vFoSearch->FraSearchResult->GridFrame(pType);
  TLMRGridDataViewController* lView = vController->Grid(pType);
  // The grid's own actions first; the rest are the window's.
  lFrame->OnMenuAction = [this, lFrame, lView](const QString& pAction) {
    if (!lView->DoMenuAction(pAction, lFrame->FocusedRow())) vWindow->Handle()->DoMenuAction(pAction);
  };
  lFrame->SetMenus(lMenus.get(), TLMRSearchController::ContextMenuOf(pType));
  // This pointer stays valid after the move at the end, because moving a unique_ptr does not move
  // the object it owns.
  TLMRMenuController* lEntries = lMenus.get();
  lView->OnMenuState = [lEntries](const TLMRGridMenuState& pState) {
    // Both parts of the state are optional, and one that is not set leaves the entry as it was.
    if (pState.Enabled) lEntries->SetMenueEnabled(pState.Key, *pState.Enabled);
    if (pState.Visible) lEntries->SetMenueVisible(pState.Key, *pState.Visible);
  };
  vGridMenus[pType] = std::move(lMenus);
}

// The range test guards the array index. A type inside the range that never got menus yields null
// as well.
TLMRMenuController* TLMRCatalogSearch::GridMenus(TSearchResultType pType) const {
  return pType > rtNONE && pType < rtTreeNodes ? vGridMenus[pType].get() : nullptr;
}

void TLMRCatalogSearch::UpdatePriceContext() {
  const auto [lNumber, lPriceGroup] = vWindow->PriceCustomer();
  vGridEnvironment->SetPriceContext(lNumber, lPriceGroup);
}

// The context is renewed first, so that the controller reprices for the present customer and not
// for the previous one.
void TLMRCatalogSearch::ShownCurrencyChanged() {
  UpdatePriceContext();
  vController->ShownCurrencyChanged();
}

QString TLMRCatalogSearch::SearchText() const { return vWindow->Form()->cxCoSearch->currentText(); }

// Both bits are set, so a single run covers the quick search targets and the complete search.
void TLMRCatalogSearch::QuickAndCompleteSearch(const QString& pText) {
  Search(SearchTypeBit(stQuickSearch) | SearchTypeBit(stCompleteSearch), pText);
}

void TLMRCatalogSearch::CompleteSearch() { Search(SearchTypeBit(stCompleteSearch), QString()); }

void TLMRCatalogSearch::Search(TLMRSearchTypes pTypes, const QString& pText) {
  // The customer may have changed since the last results were priced.
  UpdatePriceContext();
  // The lookup list gets the text of the box and not pText. The two can differ when the search is
  // started from elsewhere, as by ShowArticleInCatalog in the window.
  vController->LookupList().SetText(SearchText());
  vController->StartSearch(pTypes, pText);
  // The search may have changed the list or its text, so the box is read back from it.
  FillSearchBox();
}

void TLMRCatalogSearch::FillSearchBox() {
  QComboBox* lBox = vWindow->Form()->cxCoSearch;
  // Clearing and refilling would send change signals as if the user had edited the box. They are
  // blocked until the end of the method.
  const QSignalBlocker lBlock(lBox);
  lBox->clear();
  lBox->addItems(vController->LookupList().Items());
  // Adding items to an empty combo box selects the first one and puts it into the edit field, so
  // the text has to be set last.
  lBox->setEditText(vController->LookupList().Text());
}

void TLMRCatalogSearch::ShowSearchWindow() {
  // Only a hidden window is centred, so one the user has moved stays where it is. An owner at
  // (100, 100) of 1000 by 800 has its centre at (599, 499). A search window of 400 by 300 has its
  // own at (199, 149) and so goes to (400, 350).
  if (!vFoSearch->isVisible()) {
    const QRect lOwner = vWindow->Form()->frameGeometry();
    vFoSearch->move(lOwner.center() - vFoSearch->rect().center());
  }
  vFoSearch->show();
  vFoSearch->raise();
}

// Answers from the pages the search window shows, whereas HasResults in the header asks the
// controller.
bool TLMRCatalogSearch::HasResultlist() const { return vFoSearch->FraSearchResult->PagesVisible(); }
void TLMRCatalogSearch::StartProgress() { vFoSearch->FraSearchResult->StartProgress(); }
void TLMRCatalogSearch::StopProgress() { vFoSearch->FraSearchResult->StopProgress(); }
void TLMRCatalogSearch::ProgressStep(int pPercent) { vFoSearch->FraSearchResult->ProgressStep(pPercent); }
void TLMRCatalogSearch::Start() { vFoSearch->FraSearchResult->Start(); }
void TLMRCatalogSearch::Stop() { vFoSearch->FraSearchResult->Stop(); }
void TLMRCatalogSearch::SetTabsSearching(bool pSearching) {
  vFoSearch->FraSearchResult->SetTabsSearching(pSearching);
}
bool TLMRCatalogSearch::SetResultArea(TSearchResultType pType, const QString& pSearchText, int pCount) {
  return vFoSearch->FraSearchResult->SetResultArea(pType, pSearchText, pCount);
}
void TLMRCatalogSearch::GridRowsChanged(TSearchResultType pType) {
  // A type without a grid frame gives null, and the call has no effect.
  if (TFraLMRGrid* lGrid = vFoSearch->FraSearchResult->GridFrame(pType)) lGrid->RowsChanged();
}
void TLMRCatalogSearch::SetTreeResult(TLMRSearchTreeResult pResult) {
  vFoSearch->FraSearchResult->FraSearchTree->SetResult(std::move(pResult));
}

void TLMRCatalogSearch::SetArticleTreeSection(TSearchResultType pType, const QString& pPartNo,
                                              TLMRSearchTreeResult pResult) {
  TFraSearchResultTreeSection* lSection = vFoSearch->FraSearchResult->TreeSectionOf(pType);
  if (!lSection) return;
  // An empty order number empties the caption, while the result is still set below.
  lSection->lblCaption->setText(
      pPartNo.isEmpty()
          ? QString()
          : TFraSearchResultTreeSection::CaptionFor(HookText(vWindow->BaseDataController()->LStringHook(),
                                                             TFraSearchResultTreeSection::kCaptionKey,
                                                             TFraSearchResultTreeSection::kCaptionDefault),
                                                    pPartNo));
  lSection->SetResult(std::move(pResult));
}

bool TLMRCatalogSearch::AskYesNo(const QString& pText) {
  TLMRBaseDataController* lRoot = vWindow->BaseDataController();
  const QStringList lCaptions = {
      HookText(lRoot->LStringHook(), QStringLiteral("IDBUTTON_YES"), QStringLiteral("Ja")),
      HookText(lRoot->LStringHook(), QStringLiteral("IDBUTTON_No"), QStringLiteral("Nein"))};
  // The captions follow the order of the buttons, yes before no. Any answer other than mrYes
  // counts as no.
  return ShowMessageBox(vFoSearch.get(), pText, vFoSearch->windowTitle(), mbtYes | mbtNo, lCaptions) == mrYes;
}

void TLMRCatalogSearch::ShowNotice(const QString& pText) {
  vWindow->Desktop()->ShowTimedInfo(pText, TLMRSearchController::kNoticeMilliseconds, false);
}
