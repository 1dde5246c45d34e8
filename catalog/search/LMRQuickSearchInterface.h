#pragma once
// The places a quick search looks into: the article grids of the data area
// and the product tree (the product page's target lives with the windows).
// The grid target also owns the rule by which a search text becomes the
// conditions of an article query; its "Ex" form recognises configured
// order numbers as well.
//
// Every value of a condition is bound; the conditions are built on the
// thread that owns the target (the complete search prepares its queries on
// the user-interface thread before its worker starts).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "articles/PartNoRec.h"
#include "catalog/grid/SQLCondition.h"

class tDBBackend;
class tPartNoNormalizer;
class tPartNoPMDDataLoaderTpl;
class tXDSAnalyzer;
class TLMRGridDataViewController;
class TLMRTreeDataController;

class TLMRQuickSearchInterface {
 public:
  explicit TLMRQuickSearchInterface(const QString& pID) : vID(pID) {}
  virtual ~TLMRQuickSearchInterface() = default;
  TLMRQuickSearchInterface(const TLMRQuickSearchInterface&) = delete;
  TLMRQuickSearchInterface& operator=(const TLMRQuickSearchInterface&) = delete;

  const QString& ID() const { return vID; }
  virtual bool GetActive() const { return vActive; }
  virtual void SetActive(bool pValue) { vActive = pValue; }
  // True when the target found the key and showed it.
  virtual bool Search(const QString& pKey, const QString& pLangISO);
  virtual bool Init() = 0;

 protected:
  // Every search passes its key through here first.
  virtual QString PrepareSearchKey(const QString& pKey) const { return pKey; }

  QString vID;
  bool vActive = true;
};

enum TLMRSearchFieldFlag {
  sgfEqual = 1,
  sgfLikeFromStart = 2,
  sgfLike = 4,
  sgfNeedTextDelimiter = 8,
  sgfTextSearch = 16,
  sgfArticleNumberSearch = 32,
  sgfUseTablenameInField = 64,
  sgfBaseNumberSearch = 128
};
// A set of TLMRSearchFieldFlag as their bits.
using TLMRSearchFieldFlags = unsigned;

struct TLMRSearchFieldEntry {
  bool UsePrefix = false;
  QString TableName;
  QString FieldName;
  TLMRSearchFieldFlags Flags = 0;
};

// What the grid target reads besides its grid: the backend's tables, the
// option-key analyser for base numbers and the article loader (none owned).
struct TLMRSearchConditionSources {
  tDBBackend* DBBackend = nullptr;
  tXDSAnalyzer* XDSAnalyzer = nullptr;
  tPartNoPMDDataLoaderTpl* ArticleLoader = nullptr;
  // The language of the texts the conditions look at (a search names its own).
  QString DataLanguage = QStringLiteral("DE");
};

// Goes to the grid row of a key text; true when the row is there.
using TLMRGotoDataFunc = std::function<bool(const QString& pKeyText)>;

class TLMRQuickSearchInterfaceGridView : public TLMRQuickSearchInterface {
 public:
  // The grid may be none (the conditions alone are asked for then).
  TLMRQuickSearchInterfaceGridView(const QString& pID, TLMRGridDataViewController* pGridViewController,
                                   const TLMRSearchConditionSources& pSources);
  ~TLMRQuickSearchInterfaceGridView() override;

  // Empties the field list; true when a grid is set.
  bool Init() override;
  // Active while the grid shows rows.
  bool GetActive() const override;
  // Finds the next match after the focused row of the grid's node, in
  // PartNo order, and goes there; stays on the last match.
  bool Search(const QString& pKey, const QString& pLangISO) override;

  bool AddSearchfield(const QString& pSearchTableName, const QString& pSearchFieldName,
                      bool pUseTableNamePrefix, TLMRSearchFieldFlags pSearchFlags);
  const std::vector<TLMRSearchFieldEntry>& SearchFields() const { return vSearchFields; }
  // The fields of the data area's article grids.
  void AddArticleGridFields();

  // The conditions for the key over the fields' tables of that prefix,
  // joined by OR; empty when no field yields one. For the whole catalogue a
  // field of a joined table (texts, customer numbers) becomes a condition on
  // the article's number, so that rows are ruled out before the joins; in a
  // node's few rows the joined column is tested as it stands.
  void SetWholeCatalogue(bool pValue) { vWholeCatalogue = pValue; }
  TSQLCondition GetSearchSQLWhere(const QString& pKey, const QString& pTablePrefix);

  // How the grid frame goes to a row (set by the window).
  TLMRGotoDataFunc OnGotoData;
  const QString& LastSearchSQL() const { return vLastSearchSQL; }
  const QVariantList& LastSearchValues() const { return vLastSearchValues; }

 protected:
  // The readable form of the key (S) as the normaliser gives it.
  tPartNoRec ReadableOf(const QString& pKey);
  // The readable base number of a normalised number; empty when none.
  tPartNoRec ReadableBaseOf(const tPartNoRec& pNormalized);
  TSQLCondition GetSearchFieldCondition(const TLMRSearchFieldEntry& pEntry, const QString& pValue,
                                        const QString& pTablePrefix) const;

  TLMRGridDataViewController* vGridViewController;
  TLMRSearchConditionSources vSources;
  std::vector<TLMRSearchFieldEntry> vSearchFields;
  // The PartNo column of the last quick search's rows, in query order.
  QStringList vSearchDS;
  bool vSearchDSOpen = false;
  QString vLastSearchSQL;
  QVariantList vLastSearchValues;
  QString vDataLanguage;
  bool vWholeCatalogue = false;
  std::unique_ptr<tPartNoNormalizer> vNormalizer;
};

class TLMRQuickSearchInterfaceGridViewEx : public TLMRQuickSearchInterfaceGridView {
 public:
  using TLMRQuickSearchInterfaceGridView::TLMRQuickSearchInterfaceGridView;
  // True for a configured number that is no article of the base data;
  // pPartNo then becomes its complete readable number.
  bool IsClassifiedPartNo(QString& pPartNo);
};

class TLMRQuickSearchInterfaceTree : public TLMRQuickSearchInterface {
 public:
  TLMRQuickSearchInterfaceTree(const QString& pID, TLMRTreeDataController* pTreeController)
      : TLMRQuickSearchInterface(pID), vTreeController(pTreeController) {}
  bool Init() override { return vTreeController != nullptr; }
  bool GetActive() const override { return true; }
  // Makes the next node after the current one whose text matches the key current.
  bool Search(const QString& pKey, const QString& pLangISO) override;

 private:
  TLMRTreeDataController* vTreeController;
};
