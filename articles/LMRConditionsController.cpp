/*
 * Finds the customer conditions (net price or rebates) that apply to an article and keeps the
 * winning row with its quantity scales. The controller is given a table, a priority list and
 * customer data first; LoadConditions then builds or reuses a SELECT, reads the rows in priority
 * order and collects the scales in vFoundCondition. In most condition columns NULL means that the
 * row applies to every value, and the sort order puts the more specific rows first. Hidden rebates
 * are loaded as bytes and count as on request until DecipherRebate has turned them into a
 * percentage.
 */
#include "articles/LMRConditionsController.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "articles/CryptEngineLMR.h"
#include "articles/PMDValueNames.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// Columns of the condition table.
const QString kProjectNumber = QStringLiteral("ProjectNumber");
const QString kCustomerPriceGroup = QStringLiteral("CustomerPriceGroup");
const QString kCustomerNumber = QStringLiteral("CustomerNumber");
const QString kPartNo = QStringLiteral("PartNo");
const QString kPartNoBasePart = QStringLiteral("PartNoBasePart");
const QString kPGR = QStringLiteral("PGR");
const QString kLKZ = QStringLiteral("LKZ");
const QString kFAGR = QStringLiteral("FAGR");
const QString kScaleNo = QStringLiteral("ScaleNo");

// Names a priority list must hold.
const QStringList kPriorityNames{kProjectNumber,
                                 kCustomerPriceGroup,
                                 kCustomerNumber,
                                 QStringLiteral("CustomerGroup"),
                                 kPartNo,
                                 kPartNoBasePart,
                                 kFAGR,
                                 kPGR,
                                 kLKZ};

QString Q(const QString& pName) { return SQLTools::QuoteIdentifier(pName); }

// Blanks around the commas are dropped but empty elements stay in the list, so SetPriorityList can
// refuse a text such as "PGR,,LKZ".
QStringList PriorityNames(const QString& pList) {
  QStringList lNames = pList.split(QLatin1Char(','));
  for (QString& lName : lNames) lName = lName.trimmed();
  return lNames;
}

// Half away from zero.
double RoundTo3(double pValue) { return std::round(pValue * 1000.0) / 1000.0; }

TAtomarString TextField(const tDBDataset& pDS, const QString& pName) {
  const std::optional<QString> lValue = pDS.AsString(pName);
  return lValue ? TAtomarString::Create(*lValue) : TAtomarString();
}

TAtomarInteger IntegerField(const tDBDataset& pDS, const QString& pName) {
  const std::optional<qint64> lValue = pDS.AsInteger(pName);
  // A number outside the 32-bit range becomes unassigned; a plain cast would wrap it into a
  // different, believable number.
  if (!lValue || *lValue < std::numeric_limits<qint32>::min() || *lValue > std::numeric_limits<qint32>::max())
    return TAtomarInteger();
  return TAtomarInteger::Create(qint32(*lValue));
}

TAtomarFloat FloatField(const tDBDataset& pDS, const QString& pName) {
  const std::optional<double> lValue = pDS.AsFloat(pName);
  return lValue ? TAtomarFloat::Create(*lValue) : TAtomarFloat();
}

bool NotFinite(const TAtomarFloat& pValue) { return pValue.vAssigned && !std::isfinite(pValue.vValue); }

}  // namespace

// ---- TLMRConditionData ----------------------------------------------------------------------

TLMRConditionData::TLMRConditionData(const tDBDataset* pDS) {
  // Reads the dataset's current row without moving on. With no dataset, a closed one or one at its
  // end, the members keep their defaults and LOADED is not set here.
  if (!pDS || !pDS->Active() || pDS->Eof()) return;
  const tDBDataset& lDS = *pDS;
  LOADED = true;
  // The column is optional: a table without it, or a row with no value in it, counts as not
  // hidden.
  if (lDS.FieldExists(QStringLiteral("IsHidden")))
    IsHidden = lDS.AsBoolean(QStringLiteral("IsHidden")).value_or(false);
  CustomerNumber = TextField(lDS, kCustomerNumber);
  CustomerPriceGroup = TextField(lDS, kCustomerPriceGroup);
  ProjectNumber = TextField(lDS, kProjectNumber);
  PartNo = TextField(lDS, kPartNo);
  PartNoBasePart = TextField(lDS, kPartNoBasePart);
  PriceGroup = TextField(lDS, kPGR);
  ListCode = TextField(lDS, kLKZ);
  ProductGroup = TextField(lDS, kFAGR);
  ScaleNo = IntegerField(lDS, kScaleNo);
  ScaleQty = IntegerField(lDS, QStringLiteral("ScaleQty"));
  const QString lNetprice = QStringLiteral("Netprice");
  // When no amount can be read, a NULL column and one with other content are told apart: NULL goes
  // through VarNull, the other case leaves the price unassigned.
  if (const std::optional<double> lPrice = lDS.AsCurrency(lNetprice))
    NetPrice = TAtomarCurrency::Create(Currency::FromDouble(*lPrice));
  else
    NetPrice = lDS.IsNull(lNetprice) ? TAtomarCurrency::Create(VarNull()) : TAtomarCurrency();
  CurrencyISO = TextField(lDS, QStringLiteral("CurrencyISO"));
  if (IsHidden) {
    // The rebate of a hidden row is in Condition3 as encrypted bytes, so Condition1 and Condition2
    // are not read. RebateOnRequest stays set until DecipherRebate succeeds, which keeps the row
    // from passing as one without a rebate.
    HiddenRebate = lDS.AsBytes(QStringLiteral("Condition3")).value_or(QByteArray());
    RebateOnRequest = true;
  } else {
    Condition1 = FloatField(lDS, QStringLiteral("Condition1"));
    Condition2 = FloatField(lDS, QStringLiteral("Condition2"));
    // A stored NaN or infinity is no rebate either.
    RebateOnRequest = NotFinite(Condition1) || NotFinite(Condition2);
  }
}

bool TLMRConditionData::IsNetprice() const {
  // RebateOnRequest has to be tested separately, because GetTotalRebate also returns 0 in that
  // state and an unknown rebate would look like none. The comparison with 0 works on a value
  // rounded to three decimals.
  return !RebateOnRequest && !PartNo.vValue.isEmpty() && NetPrice.vAssigned && GetTotalRebate() == 0;
}

bool TLMRConditionData::MatchesRequirements(const TLMRConditionData& pCompareData) const {
  return CustomerNumber.IsEqual(pCompareData.CustomerNumber) &&
         CustomerPriceGroup.IsEqual(pCompareData.CustomerPriceGroup) &&
         ProjectNumber.IsEqual(pCompareData.ProjectNumber) && PartNo.IsEqual(pCompareData.PartNo) &&
         PriceGroup.IsEqual(pCompareData.PriceGroup) && ListCode.IsEqual(pCompareData.ListCode) &&
         ProductGroup.IsEqual(pCompareData.ProductGroup);
}

double TLMRConditionData::GetTotalRebate() const {
  if (RebateOnRequest) return 0;
  double lRest = 100;
  // The second rebate applies to what the first one leaves, so they do not simply add up: 10 and 5
  // leave 90, then 95 * 90 / 100 = 85.5, which makes a total of 14.5. An unassigned or zero rebate
  // leaves the rest unchanged.
  if (Condition1.vAssigned && Condition1.vValue != 0) lRest = 100 - Condition1.vValue;
  if (Condition2.vAssigned && Condition2.vValue != 0) lRest = (100 - Condition2.vValue) * lRest / 100;
  return RoundTo3(100 - lRest);
}

QString TLMRConditionData::GetValueFromPMDName(const QString& pValueName, qint32) const {
  const QString lName = pValueName.toUpper();
  // Names are compared in upper case, so the caller's spelling does not matter. An unknown name
  // gives an empty text, as do the rebate values while the rebate is on request.
  if (lName == QLatin1String("NETPRICE")) return PMDAmount(NetPrice);
  if (lName == QLatin1String("ISNETPRICE"))
    return NetPrice.vAssigned && !NetPrice.vOnRequest && NetPrice.vValue > Currency() ? QStringLiteral("1")
                                                                                      : QStringLiteral("0");
  if (lName == QLatin1String("CURRENCYISO")) return PMDText(CurrencyISO);
  if (lName == QLatin1String("CONDITION1")) return RebateOnRequest ? QString() : Condition1.ValueAsStrF(3);
  if (lName == QLatin1String("CONDITION2")) return RebateOnRequest ? QString() : Condition2.ValueAsStrF(3);
  if (lName == QLatin1String("CONDITIONCOMPLETE"))
    return RebateOnRequest ? QString() : TAtomarFloat::Create(GetTotalRebate()).ValueAsStrF(3);
  if (lName == QLatin1String("SCALEQTY")) return PMDText(ScaleQty);
  if (lName == QLatin1String("CUSTOMERNUMBER")) return PMDText(CustomerNumber);
  if (lName == QLatin1String("CUSTOMERPRICEGROUP")) return PMDText(CustomerPriceGroup);
  if (lName == QLatin1String("PROJECTNUMBER")) return PMDText(ProjectNumber);
  return QString();
}

bool TLMRConditionData::DecipherRebate(const TCryptEngineLMR& pCrypt) {
  if (!IsHidden) return true;
  // The row's own customer number, price group, list code and product group go into the decryption
  // along with the bytes, so these members must still hold what was loaded.
  const TDeciphered<double> lRebate = pCrypt.DecryptCustomerRebate<double>(
      CustomerNumber.vValue, PriceGroup.vValue, ListCode.vValue, ProductGroup.vValue, HiddenRebate);
  RebateOnRequest = lRebate.vOnRequest;
  Condition1 = lRebate.vOnRequest ? TAtomarFloat() : TAtomarFloat::Create(lRebate.vValue);
  // The deciphered value is the whole rebate. A second one left over here would be applied on top
  // of it by GetTotalRebate.
  Condition2 = TAtomarFloat();
  return !lRebate.vOnRequest;
}

// ---- TLMRConditionDataScales ------------------------------------------------------------------

void TLMRConditionDataScales::Clear() {
  for (TLMRConditionData& lData : vData) lData.Clear();
  vCount = 0;
}

void TLMRConditionDataScales::Add(const TLMRConditionData& pData) {
  // Entries beyond kMaxCount are dropped without a report; LoadConditions stops reading at the
  // same limit.
  if (vCount < kMaxCount) vData[size_t(vCount++)] = pData;
}

const TLMRConditionData& TLMRConditionDataScales::Data(int pIndex) const {
  static const TLMRConditionData kCleared;
  // Indexes run from 1 to the count, while the array starts at 0. Any other index gives a shared
  // cleared entry, so the returned reference is valid even for an empty list.
  return (pIndex >= 1 && pIndex <= vCount) ? vData[size_t(pIndex - 1)] : kCleared;
}

TLMRConditionData TLMRConditionDataScales::GetData(int pIndex) const { return Data(pIndex); }

void TLMRConditionDataScales::SetData(int pIndex, const TLMRConditionData& pData) {
  if (pIndex >= 1 && pIndex <= vCount) vData[size_t(pIndex - 1)] = pData;
}

bool TLMRConditionDataScales::LoadFromSource(const TLMRConditionDataScales& pData) {
  // Without this test a list copied onto itself would be emptied by Clear before its entries are
  // read.
  if (&pData == this) return true;
  Clear();
  for (int n = 1; n <= pData.vCount; ++n) Add(pData.Data(n));
  return true;
}

TLMRConditionData TLMRConditionDataScales::ConditionForQty(qint32 pQty) const {
  // Quantities below 1 are treated as 1. The last entry whose ScaleQty is reached wins, which
  // relies on the entries standing in rising order: with scales from 1, 10 and 50, a quantity of
  // 20 gives the second. When none is reached the result is a default condition.
  const qint32 lQty = std::max(pQty, qint32(1));
  const TLMRConditionData* lResult = nullptr;
  for (int n = 0; n < vCount; ++n)
    if (vData[size_t(n)].ScaleQty.vValue <= lQty) lResult = &vData[size_t(n)];
  return lResult ? *lResult : TLMRConditionData();
}

// ---- TLMRConditionController -----------------------------------------------------------------

bool TLMRConditionController::SetConditionTable(tDBHandler* pDBHandler, const QString& pTableName) {
  vDBHandler = pDBHandler;
  vTableName = pTableName;
  // The sort order was checked against the columns of the former table. Emptying it makes
  // BuildSelectSQL check the new table and drop its stored statement texts.
  vOrderBy.clear();
  vStatements.Clear();
  return true;
}

bool TLMRConditionController::SetCustomerData(const QString& pCustomerNumber,
                                              const QString& pCustomerPriceGroup,
                                              const QString& pProjectNumber) {
  vUsedCustomerNumber = pCustomerNumber;
  vUsedCustomerPriceGroup = pCustomerPriceGroup;
  vUsedProjectNumber = pProjectNumber;
  // Conditions found for the former customer no longer apply. The stored statement texts can stay,
  // since customer values are bound as parameters and the choice of text is made anew for each
  // query.
  return Reset();
}

bool TLMRConditionController::Reset() {
  vFoundCondition.Clear();
  return true;
}

bool TLMRConditionController::SetPriorityList(const QString& pPriorityList) {
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  const QStringList lNames = PriorityNames(pPriorityList);
  // Both checks run before anything is stored, so a refused list leaves the former one in force.
  // The required names may come in any order and letter case, and further names are allowed if
  // they are plain identifiers.
  for (const QString& lName : lNames)
    if (!kName.match(lName).hasMatch()) return false;
  for (const QString& lRequired : kPriorityNames)
    if (!lNames.contains(lRequired, Qt::CaseInsensitive)) return false;
  vPriorityList = lNames.join(QStringLiteral(", "));
  vOrderBy.clear();
  return true;
}

void TLMRConditionController::WhereTerms(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                                         const TAtomarString& pListCode, const TAtomarString& pProductGroup,
                                         QVariantList& pParams, QStringList* pTerms) const {
  // Without pTerms only the values are bound: the text is the same for
  // every article of one shape (which values are empty).
  const auto lAdd = [pTerms](const auto& pMakeTerm) {
    // The term comes as a function so that no text is built when only values are wanted. The
    // values are appended outside it, in the order of the question marks, so both ways of calling
    // yield the same parameters.
    if (pTerms) *pTerms << pMakeTerm();
  };
  // NULL binds every value; a column is compared only when there is a value
  // to compare with.
  const auto lNullOrEqual = [&](const QString& pColumn, const QString& pValue) {
    if (pValue.isEmpty()) return lAdd([&] { return Q(pColumn) + QStringLiteral(" IS NULL"); });
    pParams << pValue;
    lAdd([&] { return QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(Q(pColumn)); });
  };
  // The row's value begins pValue, taken as text: no character of the row
  // acts as a pattern.
  const auto lNullOrPrefix = [&](const QString& pColumn, const QString& pValue) {
    pParams << pValue;
    // The stored text is compared with an equally long start of the value: a base part "AB1"
    // matches part number "AB123" but not "AB2".
    lAdd([&] { return QStringLiteral("(%1 IS NULL OR substr(?, 1, length(%1)) = %1)").arg(Q(pColumn)); });
  };
  lNullOrEqual(kProjectNumber, vUsedProjectNumber);
  lNullOrEqual(kCustomerPriceGroup, vUsedCustomerPriceGroup);
  lNullOrEqual(kCustomerNumber, vUsedCustomerNumber);
  // Most rows bind no part number, so its index finds nearly the whole
  // table; "+" keeps SQLite to the customer's or price group's index.
  pParams << pPartNo.vValue;
  // These two part number terms keep the same text and always bind a value, even an empty one.
  // BuildSelectSQL relies on that, as its choice of a stored text ignores the part number.
  lAdd([] { return QStringLiteral("(+%1 IS NULL OR +%1 = ?)").arg(Q(kPartNo)); });
  lNullOrPrefix(kPartNoBasePart, pPartNo.vValue);
  lNullOrEqual(kPGR, pPriceGroup.vValue);
  if (pListCode.vValue.isEmpty())
    lAdd([] { return Q(kLKZ) + QStringLiteral(" IS NULL"); });
  else
    lNullOrPrefix(kLKZ, pListCode.vValue);
  lNullOrEqual(kFAGR, pProductGroup.vValue);
}

QString TLMRConditionController::BuildWhereClause(const TAtomarString& pPartNo,
                                                  const TAtomarString& pPriceGroup,
                                                  const TAtomarString& pListCode,
                                                  const TAtomarString& pProductGroup,
                                                  QVariantList& pParams) const {
  QStringList lTerms;
  WhereTerms(pPartNo, pPriceGroup, pListCode, pProductGroup, pParams, &lTerms);
  return lTerms.join(QStringLiteral(" AND "));
}

QString TLMRConditionController::BuildSelectSQL(const TAtomarString& pPartNo,
                                                const TAtomarString& pPriceGroup,
                                                const TAtomarString& pListCode,
                                                const TAtomarString& pProductGroup,
                                                QVariantList& pParams) const {
  const QString lTable = vDBHandler->QuotedTableName(vTableName);
  // An empty result means that there is no statement to run; LoadConditions then opens no dataset.
  if (lTable.isEmpty()) return QString();
  // The columns are checked once for the table and the list.
  if (vOrderBy.isEmpty()) {
    QStringList lOrder;
    for (const QString& lName : PriorityNames(vPriorityList)) {
      const QString lColumn = vDBHandler->QuotedFieldName(vTableName, lName);
      if (lColumn.isEmpty()) {
        TLogInfo::AddLog(QStringLiteral("Conditions\tNo column \"%1\" of the priority list in table \"%2\"")
                             .arg(lName, vTableName));
        // vOrderBy is still empty here, so the next call checks the columns again.
        return QString();
      }
      // SQLite sorts NULL below every value, so DESC puts rows that bind the column ahead of rows
      // that leave it open. Earlier names weigh more: with ProjectNumber first, a row for the
      // project precedes one that binds only the customer number.
      lOrder << lColumn + QStringLiteral(" DESC");
    }
    // Rows with equal bindings then follow each other by scale number, the order in which
    // LoadConditions collects a chain of scales.
    lOrder << Q(kScaleNo) + QStringLiteral(" ASC");
    vOrderBy = lOrder.join(QStringLiteral(", "));
    vSelectByShape.clear();
  }
  // Which of the values are empty decides the text.
  const int lShape = int(vUsedProjectNumber.isEmpty()) | int(vUsedCustomerPriceGroup.isEmpty()) << 1 |
                     int(vUsedCustomerNumber.isEmpty()) << 2 | int(pPriceGroup.vValue.isEmpty()) << 3 |
                     int(pListCode.vValue.isEmpty()) << 4 | int(pProductGroup.vValue.isEmpty()) << 5;
  if (vSelectTable != lTable) {
    vSelectByShape.clear();
    vSelectTable = lTable;
  }
  // The key has one bit per empty value: with only the project number and the list code empty it
  // is 1 + 16 = 17. On a hit the null argument makes WhereTerms append just the values for the
  // stored text.
  if (const auto lFound = vSelectByShape.constFind(lShape); lFound != vSelectByShape.cend()) {
    WhereTerms(pPartNo, pPriceGroup, pListCode, pProductGroup, pParams, nullptr);
    return *lFound;
  }
  const QString lSQL =
      QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
          .arg(lTable, BuildWhereClause(pPartNo, pPriceGroup, pListCode, pProductGroup, pParams), vOrderBy);
  vSelectByShape.insert(lShape, lSQL);
  return lSQL;
}

bool TLMRConditionController::LoadConditions(const TAtomarString& pPartNo, const TAtomarString& pPriceGroup,
                                             const TAtomarString& pListCode,
                                             const TAtomarString& pProductGroup, bool pUseHiddenConditions) {
  if (vTableName.isEmpty() || !vDBHandler) return false;
  Reset();
  QElapsedTimer lTimer;
  lTimer.start();
  bool lResult = false;
  try {
    QVariantList lParams;
    const QString lSQL = BuildSelectSQL(pPartNo, pPriceGroup, pListCode, pProductGroup, lParams);
    tDBDataset* lDS = lSQL.isEmpty() ? nullptr
                                     : vStatements.Open(
                                           lSQL, vDBHandler, [&lSQL] { return lSQL; }, lParams);
    const tDBCloseAfterRead lClose(lDS);
    if (lDS) {
      lResult = !lDS->Eof();
      // The first row taken wins; its scales are the taken rows right
      // after it with the same binding and the next scale numbers.
      for (; !lDS->Eof() && vFoundCondition.Count() < TLMRConditionDataScales::kMaxCount; lDS->Next()) {
        const TLMRConditionData lCondition(lDS);
        // Net price rows are taken in either mode; other rows must match the requested kind. A
        // skipped row does not end the chain of scales, since only taken rows are compared below.
        if (lCondition.IsHidden != pUseHiddenConditions && !lCondition.IsNetprice()) continue;
        const int lCount = vFoundCondition.Count();
        // The binding is compared with the first taken row, the scale number with the last: 1, 2,
        // 3, 5 ends after 3. The sum is formed in 64 bits so that adding 1 to the largest 32-bit
        // number cannot overflow.
        if (lCount > 0 &&
            (!lCondition.MatchesRequirements(vFoundCondition.Data(1)) ||
             qint64(lCondition.ScaleNo.vValue) != qint64(vFoundCondition.Data(lCount).ScaleNo.vValue) + 1))
          break;
        vFoundCondition.Add(lCondition);
      }
    }
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Conditions\tQuery failed: ") + QString::fromLocal8Bit(lError.what()));
  }
  // The time in milliseconds is also stored after a failed query, because exceptions end in the
  // handler above.
  vQueryTime = qint32(lTimer.elapsed());
  return lResult;
}
