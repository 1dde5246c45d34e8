#pragma once
// Customer conditions: rebates or a net price that the customer database
// grants one customer (or price group, or project) for one article (or
// base part, product group, price group, list code), per quantity scale.
// TLMRConditionController selects, for one article, the most specific
// condition of the table "Conditions" with its scales; pricing applies it,
// and articles and cart positions keep what was used.
//
// A hidden condition keeps its rebate enciphered in "Condition3". Those are
// eight bytes that stay bytes: read as a double, about one value in 2,048
// would be a NaN pattern that a conversion may change. The rebate of a
// hidden condition is on request until DecipherRebate turns it into a
// possible number.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

#include "foundation/db/DBStatementCache.h"
#include "foundation/values/AtomarDataTypes.h"

class tDBDataset;
class tDBHandler;
class TCryptEngineLMR;

struct TLMRConditionData {
  bool LOADED = false;
  // Entered by hand (a cart position), not read.
  bool MANUAL = false;
  bool IsHidden = false;
  TAtomarString CustomerNumber;
  TAtomarString CustomerPriceGroup;
  TAtomarString ProjectNumber;
  TAtomarString PartNo;
  TAtomarString PartNoBasePart;
  // "PGR".
  TAtomarString PriceGroup;
  // "LKZ".
  TAtomarString ListCode;
  // "FAGR".
  TAtomarString ProductGroup;
  TAtomarInteger ScaleNo;
  TAtomarInteger ScaleQty;
  // Cleared and NULL: assigned, on request.
  TAtomarCurrency NetPrice = TAtomarCurrency::Create(VarNull());
  TAtomarString CurrencyISO;
  // Rebates in percent; the second applies on top of the first. A hidden
  // row has no second one, and its first only once deciphered.
  TAtomarFloat Condition1;
  TAtomarFloat Condition2;
  // Hidden row: the enciphered rebate as read from "Condition3".
  QByteArray HiddenRebate;
  // The rebate is not known as a number (a hidden one not deciphered).
  bool RebateOnRequest = false;

  // Cleared.
  TLMRConditionData() = default;
  // The current row of pDS; cleared when there is none.
  explicit TLMRConditionData(const tDBDataset* pDS);

  void Clear() { *this = TLMRConditionData(); }
  bool IsAssigned() const { return LOADED || MANUAL; }
  // A net price for one part number: no rebate applies on top.
  bool IsNetprice() const;
  // Same binding: customer, customer price group, project, part number,
  // price group, list code and product group (not the base part).
  bool MatchesRequirements(const TLMRConditionData& pCompareData) const;
  // Both rebates combined, in percent to three decimals (10 and 5 give
  // 14.5); 0 while the rebate is on request, which callers check first.
  double GetTotalRebate() const;
  // "NETPRICE", "ISNETPRICE", "CURRENCYISO", "CONDITION1", "CONDITION2",
  // "CONDITIONCOMPLETE", "SCALEQTY", "CUSTOMERNUMBER", "CUSTOMERPRICEGROUP",
  // "PROJECTNUMBER"; anything else and a rebate on request give "".
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;
  // A hidden condition's rebate into Condition1, from the vector of its own
  // customer number, PGR, LKZ and FAGR. False when it stays on request: the
  // cipher has no key, the bytes do not decipher, or to no possible rebate.
  // True and nothing done for any other condition.
  bool DecipherRebate(const TCryptEngineLMR& pCrypt);
};

// The scales of one condition, numbered 1 to 10.
class TLMRConditionDataScales {
 public:
  static constexpr int kMaxCount = 10;

  void Clear();
  // Appends a copy; nothing with ten held.
  void Add(const TLMRConditionData& pData);
  int Count() const { return vCount; }
  // A copy of entry pIndex (1 … Count), a cleared record outside.
  TLMRConditionData GetData(int pIndex) const;
  const TLMRConditionData& Data(int pIndex) const;
  // Replaces entry pIndex (1 … Count); nothing outside.
  void SetData(int pIndex, const TLMRConditionData& pData);
  bool LoadFromSource(const TLMRConditionDataScales& pData);
  // The last condition whose ScaleQty is not above pQty (below 1 counts as
  // 1); a cleared record when none is.
  TLMRConditionData ConditionForQty(qint32 pQty) const;

 private:
  std::array<TLMRConditionData, kMaxCount> vData;
  int vCount = 0;
};

// Reads the condition of one article for the customer set before. The
// main thread's; one query per LoadConditions. Pricing asks for article
// after article, so the checked ORDER BY and the prepared statements (one
// per shape of the filter) are kept until the table or the list changes.
class TLMRConditionController {
 public:
  static inline const QString kDefaultPriorityList = QStringLiteral(
      "ProjectNumber, CustomerNumber, CustomerPriceGroup, PartNo, PartNoBasePart, FAGR, PGR, LKZ");

  TLMRConditionController() = default;
  virtual ~TLMRConditionController() = default;
  TLMRConditionController(const TLMRConditionController&) = delete;
  TLMRConditionController& operator=(const TLMRConditionController&) = delete;

  // pDBHandler is not owned and must outlive the reader's queries.
  bool SetConditionTable(tDBHandler* pDBHandler, const QString& pTableName);
  bool SetCustomerData(const QString& pCustomerNumber, const QString& pCustomerPriceGroup,
                       const QString& pProjectNumber);
  bool Reset();
  // The winning condition of the article and its scales into
  // FoundConditions; true when the query gave any row. Rows are taken when
  // their IsHidden equals pUseHiddenConditions or they are net prices. The
  // texts count whether or not they are assigned.
  bool LoadConditions(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                      const TAtomarString& pListCode, const TAtomarString& pProductGroup,
                      bool pUseHiddenConditions);
  TLMRConditionData FindConditionFor(qint32 pScaleQty) const {
    return vFoundCondition.ConditionForQty(pScaleQty);
  }

  // Milliseconds of the last query.
  qint32 QueryTime() const { return vQueryTime; }
  const TLMRConditionDataScales& FoundConditions() const { return vFoundCondition; }
  // Comma-separated columns that order the query, most significant first,
  // each descending (a value before NULL).
  const QString& PriorityList() const { return vPriorityList; }
  // Replaced only by a list of column names that holds each of
  // "ProjectNumber", "CustomerPriceGroup", "CustomerNumber",
  // "CustomerGroup", "PartNo", "PartNoBasePart", "FAGR", "PGR" and "LKZ";
  // false (and the list kept) otherwise.
  bool SetPriorityList(const QString& pPriorityList);

 protected:
  // The filter, its values appended to pParams in order.
  virtual QString BuildWhereClause(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                                   const TAtomarString& pListCode, const TAtomarString& pProductGroup,
                                   QVariantList& pParams) const;
  // The whole query; empty (logged) when the table or a column of the
  // priority list is not in the database.
  virtual QString BuildSelectSQL(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                                 const TAtomarString& pListCode, const TAtomarString& pProductGroup,
                                 QVariantList& pParams) const;

 private:
  // The filter's terms (none when pTerms is null) and, in their order, its values.
  void WhereTerms(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                  const TAtomarString& pListCode, const TAtomarString& pProductGroup, QVariantList& pParams,
                  QStringList* pTerms) const;

  tDBHandler* vDBHandler = nullptr;
  QString vTableName;
  QString vUsedCustomerNumber;
  QString vUsedCustomerPriceGroup;
  QString vUsedProjectNumber;
  qint32 vQueryTime = 0;
  TLMRConditionDataScales vFoundCondition;
  QString vPriorityList = kDefaultPriorityList;
  // The ORDER BY of the table and priority list; empty until checked.
  mutable QString vOrderBy;
  // The query text by shape (which filter values are empty), for the table
  // it was made for.
  mutable QHash<int, QString> vSelectByShape;
  mutable QString vSelectTable;
  tDBStatementCache vStatements;
};
