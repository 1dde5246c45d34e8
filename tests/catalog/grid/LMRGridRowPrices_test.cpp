/*
 * Covers two layers that fill the price cells of the article grid. A bounded row cache asks a
 * source to load and price a record, and the fake source counts those requests so that the test
 * can tell a cache hit from real work. GetCalcValue then turns a record, a column name and an
 * environment into the text of one cell. For that, five records are built by hand with the
 * helpers, two environments differ in a single switch, and a table pairs each call with its
 * expected cell.
 */
#include "catalog/grid/LMRGridRowPrices.h"

#include <gtest/gtest.h>

#include <QHash>
#include <map>

#include "catalog/grid/DataViewFormatter.h"

namespace {

// Articles made up by number; counts loads and pricings.
class TFakeSource : public TLMRGridArticleSource {
 public:
  // The counter goes up after the refusal of "MISSING", so loads counts successes. A row without a
  // number reads as empty text and would be loaded and counted like any other.
  bool LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) override {
    const QString lNumber = pRow.AsString("PartNo").value_or(QString());
    if (lNumber == "MISSING") return false;
    ++loads;
    pRecord.PartNo = tPartNoRec::Create(lNumber);
    return true;
  }
  bool CalculatePrices(tPartNoPMDRawDataLMR& pRecord) override {
    ++pricings;
    pRecord.Sales().PriceTypes().vPriceCalculationDone = true;
    return true;
  }
  int loads = 0;
  int pricings = 0;
};

class TOneRow : public TPartNoDataRow {
 public:
  explicit TOneRow(const QString& pPartNo) : vPartNo(pPartNo) {}
  // Any other column name gives an invalid QVariant, the way a row answers for a column it lacks.
  QVariant Value(const QString& pName) const override {
    return pName == "PartNo" ? QVariant(vPartNo) : QVariant();
  }

 private:
  QString vPartNo;
};

TEST(GridPricedRows, EachRowIsLoadedAndPricedOnce) {
  TFakeSource lSource;
  TLMRGridPricedRows lRows(&lSource, 2);
  // The key ignores case: AB1 loads, ab1 finds the same record, CD2 loads, and the last two are
  // hits. Five requests therefore cost two loads and two pricings.
  const QString lNumbers[] = {"AB1", "ab1", "CD2", "AB1", "CD2"};
  for (const QString& lNo : lNumbers) ASSERT_TRUE(lRows.Get(lNo, TOneRow(lNo)));
  EXPECT_EQ(lSource.loads, 2);
  EXPECT_EQ(lSource.pricings, 2);
  // The third distinct number exceeds the limit of 2, so one entry has to leave. AB1 is the oldest
  // both by loading and by last use, so this holds for either way of ageing.
  EXPECT_EQ(lRows.Get("EF3", TOneRow("EF3"))->PartNo.GetCompleteNumber(), "EF3");  // the oldest goes
  EXPECT_EQ(lRows.Count(), 2);
  // AB1 was pushed out by EF3 and has to come from the source again: AB1, CD2, EF3, AB1 make four
  // loads.
  lRows.Get("AB1", TOneRow("AB1"));
  EXPECT_EQ(lSource.loads, 4);
  EXPECT_EQ(lRows.Get("", TOneRow("")), nullptr);
  EXPECT_EQ(lRows.Get("MISSING", TOneRow("MISSING")), nullptr);
  lRows.Clear();
  EXPECT_EQ(lRows.Count(), 0);
  lRows.Get("AB1", TOneRow("AB1"));
  // Four loads before and one after Clear. The fake would have loaded and counted an empty number,
  // so the total of 5 also shows that the cache turns "" away without asking the source.
  EXPECT_EQ(lSource.loads, 5);
}

// Amounts are text with a decimal comma, and an empty text stands for a price on request. The
// calls here leave pNetPrice at false; record B gets its net price through its condition instead.
void Price(tPartNoPMDRawDataLMR& pRecord, const char* pType, const char* pCurrency, const char* pAmount,
           bool pNetPrice = false) {
  TAtomarCurrency lAmount = TAtomarCurrency::Create(QString::fromLatin1(pAmount));
  pRecord.Sales().PriceTypes().CreatePriceData(
      pType, TAtomarString::Create(pCurrency), TAtomarInteger::Create(1), TAtomarString::Create("ST"), false,
      TAtomarInteger::Create(1), TAtomarInteger::Create(1), lAmount, pNetPrice, false);
}

// A null argument leaves its field unassigned, which is not the same as a rebate of zero.
TLMRConditionData Condition(const char* pC1, const char* pC2, const char* pNetPrice = nullptr) {
  TLMRConditionData lCondition;
  lCondition.LOADED = true;
  lCondition.PartNo = TAtomarString::Create("X");
  lCondition.ScaleQty = TAtomarInteger::Create(1);
  if (pC1) lCondition.Condition1 = TAtomarFloat::Create(QString::fromLatin1(pC1));
  if (pC2) lCondition.Condition2 = TAtomarFloat::Create(QString::fromLatin1(pC2));
  if (pNetPrice) lCondition.NetPrice = TAtomarCurrency::Create(QString::fromLatin1(pNetPrice));
  return lCondition;
}

TEST(GridCalcValue, PricesRebatesNotesAndMarks) {
  // A: list prices in CHF and EUR, customer price, metal surcharge, rebate 10 % and 5 %.
  tPartNoPMDRawDataLMR A(pmdtPartNo);
  A.PartNo = tPartNoRec::Create("7QX2 100-1AA00");
  // The converter below doubles CHF amounts, so 50 CHF has to appear as 100,00 EUR.
  Price(A, "LP1", "CHF", "50");
  Price(A, "LP2", "EUR", "100");
  Price(A, "CP", "EUR", "85,5");
  Price(A, "MS", "EUR", "3");
  Price(A, "CPMS", "EUR", "88,5");
  // Rebates apply one after the other: 0.90 * 0.95 = 0.855, so COND shows 14,50% and not 15%.
  A.UsedConditions().Add(Condition("10", "5"));
  A.NetWeight().LoadFromSource(TAtomarFloat::Create(1.5), TAtomarString::Create("KG"));
  // B: a net-price condition; LP2 on request.
  tPartNoPMDRawDataLMR B(pmdtPartNo);
  B.PartNo = tPartNoRec::Create("7QX2 100-1AA01");
  Price(B, "LP2", "EUR", "");
  Price(B, "CP", "EUR", "70");
  Price(B, "CPMS", "EUR", "70");
  // Without rebates but with a net price, COND1 and COND read "netto", COND2 stays empty and
  // CONDINFO says "Festpreis".
  B.UsedConditions().Add(Condition(nullptr, nullptr, "70"));
  // C: incomplete number with a metal surcharge, no condition.
  tPartNoPMDRawDataLMR C(pmdtPartNo);
  // The dot makes the number incomplete. Its price and rebate cells stay empty under lEnv, while
  // the metal line of CONDINFO still appears.
  C.PartNo = tPartNoRec::Create("7QX2 300-3CC.0");
  Price(C, "LP2", "EUR", "20");
  Price(C, "MS", "EUR", "1,25");
  Price(C, "CPMS", "EUR", "21,25");
  // D: rebates possible but no condition loaded.
  tPartNoPMDRawDataLMR D(pmdtPartNo);
  // A complete number without a condition shows 0,00% in the rebate cells, unlike C, whose cell is
  // empty.
  D.PartNo = tPartNoRec::Create("7QX2 100-1AA02");
  Price(D, "LP2", "EUR", "10");
  Price(D, "CPMS", "EUR", "10");
  // E: no prices at all.
  tPartNoPMDRawDataLMR E(pmdtPartNo);
  E.PartNo = tPartNoRec::Create("7QX2 100-1AA03");

  const TDataViewFormatter lFormatter;
  TLMRGridCalcEnv lEnv;
  lEnv.Formatter = &lFormatter;
  lEnv.ShownCurrencySign = "EUR";
  lEnv.ToShown = [](const TAtomarCurrency& pAmount, const QString& pFrom) {
    TAtomarCurrency lResult = pAmount;
    // Unassigned and on-request amounts pass through untouched; doubling them would treat a
    // missing price as a number.
    if (pFrom == "CHF" && lResult.vAssigned && !lResult.vOnRequest)
      lResult.vValue = Currency::FromDouble(lResult.vValue.ToDouble() * 2);
    return lResult;
  };
  lEnv.Parser = [](const QString& pText) { return QString(pText).replace("[*LP*]", "LP2"); };
  // The copy has to be taken after lEnv is filled, since later changes to lEnv would not reach it.
  TLMRGridCalcEnv lShowIncomplete = lEnv;
  lShowIncomplete.KMatOnRequest = false;

  struct tCase {
    const char* name;
    const tPartNoPMDRawDataLMR* record;
    QString key, deliveryClass;
    QVariant value;
    const TLMRGridCalcEnv* env;
  };
  const QVariant Null = VarNull();
  const tCase kCases[] = {
      {"LP1", &A, "7QX2 100-1AA00", "", "100,00 EUR", &lEnv},  // converted into the shown currency
      {"LP2", &A, "7QX2 100-1AA00", "", "100,00 EUR", &lEnv},
      {"CP", &A, "7QX2 100-1AA00", "", "85,50 EUR", &lEnv},
      {"LP2", &B, "7QX2 100-1AA01", "", "70,00 EUR", &lEnv},  // net price: the customer price shows
      {"LP1", &B, "7QX2 100-1AA01", "", "70,00 EUR", &lEnv},
      {"MS", &B, "7QX2 100-1AA01", "", "", &lEnv},  // missing type
      {"MS", &A, "7QX2 100-1AA00", "", "3,00 EUR", &lEnv},
      {"LP2", &C, "7QX2 300-3CC.0", "", "", &lEnv},  // incomplete: no price
      {"LP2", &C, "7QX2 300-3CC.0", "", "20,00 EUR", &lShowIncomplete},
      {"LP2", &E, "7QX2 100-1AA03", "", Null, &lEnv},  // no price types
      {"LP2", &A, "", "", Null, &lEnv},                // no key
      {"COND1", &A, "7QX2 100-1AA00", "", "10,00%", &lEnv},
      {"COND2", &A, "7QX2 100-1AA00", "", "5,00%", &lEnv},
      {"COND", &A, "7QX2 100-1AA00", "", "14,50%", &lEnv},
      {"COND1", &B, "7QX2 100-1AA01", "", "netto", &lEnv},
      {"COND", &B, "7QX2 100-1AA01", "", "netto", &lEnv},
      {"COND2", &B, "7QX2 100-1AA01", "", "", &lEnv},
      {"COND1", &D, "7QX2 100-1AA02", "", "0,00%", &lEnv},  // no condition loaded
      {"COND2", &D, "7QX2 100-1AA02", "", "0,00%", &lEnv},
      {"COND", &D, "7QX2 100-1AA02", "", "0,00%", &lEnv},
      {"COND", &C, "7QX2 300-3CC.0", "", "", &lEnv},  // a dot: no rebate
      {"CONDINFO", &A, "7QX2 100-1AA00", "", "Rabatt 1: 10%\r\nRabatt 2: 5%\r\nMetall: 3,00 EUR ", &lEnv},
      {"CONDINFO", &B, "7QX2 100-1AA01", "", "Festpreis", &lEnv},
      {"CONDINFO", &C, "7QX2 300-3CC.0", "", "Metall: 1,25 EUR ", &lEnv},  // no leading break
      {"CONDINFO", &E, "7QX2 100-1AA03", "", "", &lEnv},
      {"PRICEFOOTNOTELP2", &A, "7QX2 100-1AA00", "", "*", &lEnv},
      {"PRICEFOOTNOTE LP2", &A, "7QX2 100-1AA00", "", "*", &lEnv},
      {"PRICEFOOTNOTE LP2", &B, "7QX2 100-1AA01", "", "", &lEnv},  // on request
      {"PRICEFOOTNOTE LP1", &B, "7QX2 100-1AA01", "", "", &lEnv},  // missing type
      {"DELIVERYTIMEFOOTNOTE", &A, "7QX2 100-1AA00", "", "**", &lEnv},
      {"DELIVERYTIMEFOOTNOTE", &A, "7QX2 100-1AA00", "X", "", &lEnv},
      {"DELIVERYTIMEFOOTNOTE", &A, "7QX2 100-1AA00", "A", "**", &lEnv},
      {"NETWEIGHT", &A, "7QX2 100-1AA00", "", "1,500 KG", &lEnv},
      {"USEDPRICETYPETAG", &A, "7QX2 100-1AA00", "", "LP2", &lEnv},
      {"SOMETHING", &A, "7QX2 100-1AA00", "", Null, &lEnv},
      {"CP", nullptr, "MISSING", "", Null, &lEnv},  // not loaded
      {"COND", nullptr, "MISSING", "", "", &lEnv},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.key.toStdString() +
                 (c.env == &lEnv ? "" : " (incomplete shown)"));
    const QVariant lValue = GetCalcValue(c.name, c.key, c.deliveryClass, c.record, *c.env);
    // Null and empty text are different results, but both turn into "" as a string. Comparing the
    // strings alone would let one pass for the other, so nullness is checked first in both
    // directions.
    if (VarIsNull(c.value)) {
      EXPECT_TRUE(VarIsNull(lValue)) << lValue.toString().toStdString();
    } else {
      EXPECT_FALSE(VarIsNull(lValue));
      EXPECT_EQ(lValue.toString().toStdString(), c.value.toString().toStdString());
    }
  }
}

}  // namespace
