#pragma once
// The search window of a catalogue window: six result tabs (articles,
// descriptions, product tree, documents, old articles, customer articles),
// each with its count line, a status text while the search runs and the
// progress ring. Closing it only hides it; a running search goes on.
#include <QWidget>
#include <functional>

#include "catalog/search/LMRSearchTypes.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TFraLMRGrid;
class TFraSearchResultTreeSection;
class TFraSearchTreeResult;
class TfraProgress;

// A set of result types as their bits.
using TSearchResultTypes = unsigned;
constexpr TSearchResultTypes ResultTypeBit(TSearchResultType pType) { return 1u << pType; }

class TFraSearchResult : public QWidget {
  Q_OBJECT

 public:
  explicit TFraSearchResult(QWidget* pParent = nullptr);
  ~TFraSearchResult() override;

  bool Init();
  void SetLangStrings();
  void SetONLangISOHook(TLangStringHookFunc pHook) { FONLangISOHook = std::move(pHook); }

  TSearchResultTypes ResultTypes() const { return vResultTypes; }
  // Shows exactly the tabs of the types in the set.
  void SetResultTypes(TSearchResultTypes pTypes);
  bool ResultTypeOK(TSearchResultType pType) const;

  void StartProgress();
  void StopProgress();
  void ProgressStep(int pPercent);
  void Start();
  void Stop();
  void SetTabsSearching(bool pSearching);
  // The tab's count line and state; rtNONE: pCount is the total. True
  // when the result pages show.
  bool SetResultArea(TSearchResultType pType, const QString& pSearchText, int pCount);
  int ResultCount() const { return vResultCount; }

  // The grid frame of a grid type; none for others.
  TFraLMRGrid* GridFrame(TSearchResultType pType) const;
  // The tree section below the grid of the article and description tabs.
  TFraSearchResultTreeSection* TreeSectionOf(TSearchResultType pType) const;
  QWidget* TabOf(TSearchResultType pType) const;
  QLabel* CountLabelOf(TSearchResultType pType) const;
  // The page control shows.
  bool PagesVisible() const;

  QLabel* paSearchResults;
  QTabWidget* apcData;
  TFraSearchTreeResult* FraSearchTree;
  TfraProgress* fraProgress;

 private:
  QString Text(const QString& pKey, const QString& pDefault) const;

  struct TTab;
  std::vector<TTab> vTabs;  // in the order of the tabs
  TTab* TabEntry(TSearchResultType pType) const;
  TLangStringHookFunc FONLangISOHook;
  TSearchResultTypes vResultTypes = 0;
  bool vCursorSaved = false;
  int vResultCount = 0;
  int vTabToActivate = -1;
  bool vPagesShown = false;
};

class TFoSearch : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpTopic = 3002;

  explicit TFoSearch(QWidget* pParent = nullptr);
  // The text lookup and the tabs: the customer and old-data tabs only when
  // the catalogue has those tables.
  bool Init(TLangStringHookFunc pHook, bool pWithCustomerArticles, bool pWithOldData);
  void DeInit() {}

  std::function<void(int pContext)> OnShowHelp;

  TFraSearchResult* FraSearchResult;
  QPushButton* btClose;
  QPushButton* btHelp;

 protected:
  void closeEvent(QCloseEvent* pEvent) override;
};
