#pragma once
// The search of a composed catalogue window: its search controller with
// the window's quick-search targets (product page, both article grids,
// product tree), the search window, and the search box's history. The
// program plugs it into the window with SetSearch.
#include <array>
#include <memory>

#include "catalog/LMRCatalogTargets.h"
#include "catalog/search/LMRSearchController.h"

class TFoSearch;
class TLMRCatalogWindow;
class TLMRGridEnvironment;
class TLMRMenuController;

class TLMRCatalogSearch : public ILMRCatalogSearch, public ILMRSearchResultView {
 public:
  // A search over the window (not owned, outlives it); none (logged) when
  // its grids cannot be set up.
  static std::unique_ptr<TLMRCatalogSearch> Create(TLMRCatalogWindow* pWindow);
  explicit TLMRCatalogSearch(TLMRCatalogWindow* pWindow);
  ~TLMRCatalogSearch() override;

  bool Init();
  // Saves the history.
  void DeInit();
  // Customer, conditions or shown currency changed: the result grids' prices anew.
  void ShownCurrencyChanged();

  // ILMRCatalogSearch
  QString SearchText() const override;
  void QuickAndCompleteSearch(const QString& pText) override;
  void CompleteSearch() override;
  bool HasResults() const override { return vController->HasResultlist(); }
  void ShowResultList() override { vController->ShowLastResultList(); }

  // ILMRSearchResultView
  void ShowSearchWindow() override;
  bool HasResultlist() const override;
  void StartProgress() override;
  void StopProgress() override;
  void ProgressStep(int pPercent) override;
  void Start() override;
  void Stop() override;
  void SetTabsSearching(bool pSearching) override;
  bool SetResultArea(TSearchResultType pType, const QString& pSearchText, int pCount) override;
  void GridRowsChanged(TSearchResultType pType) override;
  void SetTreeResult(TLMRSearchTreeResult pResult) override;
  void SetArticleTreeSection(TSearchResultType pType, const QString& pPartNo,
                             TLMRSearchTreeResult pResult) override;
  bool AskYesNo(const QString& pText) override;
  void ShowNotice(const QString& pText) override;

  TLMRSearchController* Controller() const { return vController.get(); }
  TFoSearch* SearchForm() const { return vFoSearch.get(); }
  // The menu entries of the type's result grid; none for a type without a grid.
  TLMRMenuController* GridMenus(TSearchResultType pType) const;

 private:
  void Search(TLMRSearchTypes pTypes, const QString& pText);
  // The search box's list from the history.
  void FillSearchBox();
  // The result grids price for the window's customer in the shown currency.
  void UpdatePriceContext();
  // The type's grid frame: its pop-up menu, the actions of its entries and
  // the entries' states as the focused row changes.
  void SetGridMenus(TSearchResultType pType);

  TLMRCatalogWindow* vWindow;
  std::unique_ptr<TLMRGridEnvironment> vGridEnvironment;
  std::unique_ptr<TLMRSearchController> vController;
  std::unique_ptr<TFoSearch> vFoSearch;
  // Each grid its own, so that one grid's entry states leave the others alone.
  std::array<std::unique_ptr<TLMRMenuController>, 7> vGridMenus;
};
