#pragma once
// What the article grids of a catalogue window show their rows with, over
// the composition root: the article loader and pricing as the rows' price
// source, the value formatter, the interface texts, the program's variables
// and links, the shown currency and the customer whose conditions price the
// rows. The data area's grids and the search window's result grids take
// theirs from here, so that an article shows the same prices in both.
#include <QString>
#include <memory>
#include <vector>

class TDataViewFormatter;
class TLMRBaseDataController;
class TLMRGridDataViewController;
class TLMRGridLoaderArticleSource;

class TLMRGridEnvironment {
 public:
  // The root is not owned and outlives the environment.
  explicit TLMRGridEnvironment(TLMRBaseDataController* pRoot);
  ~TLMRGridEnvironment();
  TLMRGridEnvironment(const TLMRGridEnvironment&) = delete;
  TLMRGridEnvironment& operator=(const TLMRGridEnvironment&) = delete;

  // Gives the view (not owned, it must not outlive the environment) the
  // sources above, before its Init; then it shares the price context.
  void Attach(TLMRGridDataViewController* pView);
  // The customer of the prices and the shown currency as they are now, for
  // every attached view. The priced rows stay: the caller reads the rows
  // again or refreshes the views.
  void SetPriceContext(const QString& pCustomerNumber, const QString& pCustomerPriceGroup);

  const TLMRGridLoaderArticleSource& Source() const { return *vSource; }

 private:
  TLMRBaseDataController* vRoot;
  std::unique_ptr<TLMRGridLoaderArticleSource> vSource;
  std::unique_ptr<TDataViewFormatter> vFormatter;
  std::vector<TLMRGridDataViewController*> vViews;
};
