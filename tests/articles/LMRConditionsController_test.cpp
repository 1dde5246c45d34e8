/*
 * Tests how a condition table is searched for a customer and an article, and how the conditions
 * found are read, deciphered and turned into rebates or net prices. The database tests describe
 * rows as values, write them into a private copy of a template database, set the customer, load,
 * and compare what the reader then holds. The later tests build condition records and scale lists
 * by hand and need no database. Cipher key and vector are set through free functions, not on an
 * object, so the fixture puts test values in place before each of its tests and takes them away
 * afterwards.
 */
#include "articles/LMRConditionsController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "CipherTestValues.h"
#include "LogCapture.h"
#include "foundation/db/DBHandler.h"

namespace {

// One row of the condition table, built up by the columns it sets;
// CurrencyISO carries a label by which the tests name the row.
struct tRow {
  const char* vLabel = "row";
  const char* vProject = nullptr;
  const char* vCustomerPriceGroup = nullptr;
  const char* vCustomer = nullptr;
  const char* vPartNo = nullptr;
  const char* vBasePart = nullptr;
  const char* vPGR = nullptr;
  const char* vLKZ = nullptr;
  const char* vFAGR = nullptr;
  // An unset optional is written as NULL, so a scale or rebate of 0 stays distinct from none.
  std::optional<int> vScaleNo;
  std::optional<int> vScaleQty;
  std::optional<double> vNetprice;
  std::optional<double> vCondition1;
  std::optional<double> vCondition2;
  // The enciphered rebate as raw bytes. A null array is written as NULL, anything else as a blob.
  QByteArray vCondition3;
  bool vHidden = false;

  // Changes a copy and returns it, so calls can be chained and a shared row such as lGood can be
  // varied from case to case without being altered. The value has its own template type and need
  // only be assignable to the field.
  template <class T, class V>
  tRow With(T tRow::*pField, V pValue) const {
    tRow r = *this;
    r.*pField = pValue;
    return r;
  }
  tRow Label(const char* p) const { return With(&tRow::vLabel, p); }
  tRow Project(const char* p) const { return With(&tRow::vProject, p); }
  tRow CustomerPriceGroup(const char* p) const { return With(&tRow::vCustomerPriceGroup, p); }
  tRow Customer(const char* p) const { return With(&tRow::vCustomer, p); }
  tRow PartNo(const char* p) const { return With(&tRow::vPartNo, p); }
  tRow BasePart(const char* p) const { return With(&tRow::vBasePart, p); }
  tRow PGR(const char* p) const { return With(&tRow::vPGR, p); }
  tRow LKZ(const char* p) const { return With(&tRow::vLKZ, p); }
  tRow FAGR(const char* p) const { return With(&tRow::vFAGR, p); }
  tRow ScaleNo(int p) const { return With(&tRow::vScaleNo, std::optional<int>(p)); }
  tRow ScaleQty(int p) const { return With(&tRow::vScaleQty, std::optional<int>(p)); }
  tRow Netprice(double p) const { return With(&tRow::vNetprice, std::optional<double>(p)); }
  tRow Condition1(double p) const { return With(&tRow::vCondition1, std::optional<double>(p)); }
  tRow Condition3(const QByteArray& p) const { return With(&tRow::vCondition3, p); }
  tRow Hidden() const { return With(&tRow::vHidden, true); }
};

tRow Row(const char* pLabel = "row") { return tRow().Label(pLabel); }

// The customer the conditions are selected for.
struct tCustomer {
  // Not explicit, so the case tables can write {} or {"4711"} for a customer. What is left out
  // becomes an empty text: {"4711", "", "P-7"} has a project but no price group.
  tCustomer(const char* pNumber = "", const char* pPriceGroup = "", const char* pProject = "")
      : vNumber(pNumber), vPriceGroup(pPriceGroup), vProject(pProject) {}
  const char* vNumber;
  const char* vPriceGroup;
  const char* vProject;
};

// The article: part number, PGR, LKZ, FAGR.
struct tArticle {
  // Cases that pass {} as the article rely on this number: the rows for part 7QX2210-4BC00 and
  // those for the base parts 7QX2 and 7QX22 are meant to fit it.
  const char* vPartNo = "7QX2210-4BC00";
  const char* vPGR = "";
  const char* vLKZ = "";
  const char* vFAGR = "";

  tArticle PartNo(const char* p) const { return With(&tArticle::vPartNo, p); }
  tArticle PGR(const char* p) const { return With(&tArticle::vPGR, p); }
  tArticle LKZ(const char* p) const { return With(&tArticle::vLKZ, p); }
  tArticle FAGR(const char* p) const { return With(&tArticle::vFAGR, p); }

 private:
  tArticle With(const char* tArticle::*pField, const char* pValue) const {
    tArticle a = *this;
    a.*pField = pValue;
    return a;
  }
};

tArticle Article() { return tArticle(); }

// A null pointer gives an invalid variant, which stands for NULL, while "" gives a text of length
// zero. The part number cases need the two kept apart.
QVariant Text(const char* p) { return p ? QVariant(QString::fromUtf8(p)) : QVariant(); }
template <class T>
QVariant Number(const std::optional<T>& p) {
  return p ? QVariant(*p) : QVariant();
}
TAtomarString Atomar(const char* p) { return TAtomarString::Create(QString::fromUtf8(p)); }

// The eight bytes of the double in the machine's own order, not a printed number.
QByteArray BytesOf(double pValue) { return QByteArray(reinterpret_cast<const char*>(&pValue), 8); }

bool IsNaNPattern(const QByteArray& pBytes) {
  double lValue;
  std::memcpy(&lValue, pBytes.constData(), 8);
  return std::isnan(lValue);
}

// Gives each test its own database file, an open handler and a reader already set to the table
// Conditions. Tests may therefore change rows, tables and the priority list without affecting one
// another.
class LMRConditions : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the tests can use vDB and vReader
  // without checking them first. TearDown runs all the same.
  void SetUp() override {
    ciphertest::ConfigureTestValues();
    ASSERT_TRUE(vDir.isValid());
    const QString lPath = vDir.path() + QStringLiteral("/CustomerData.mdb");
    // A copy of the template the build made.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_CUSTOMER_TEMPLATE), lPath));
    // The copy can take over a read-only mode from the template, and the tests have to write to
    // it.
    ASSERT_TRUE(QFile::setPermissions(lPath, QFile::ReadOwner | QFile::WriteOwner));
    vDB = std::make_unique<tDBHandler>(lPath, dtADOACC);
    ASSERT_TRUE(vDB->OpenDatabase());
    // Scratch data: no waiting for the disk at every commit.
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("PRAGMA synchronous = OFF")));
    // The reader gets a plain pointer; vDB keeps the ownership.
    vReader.SetConditionTable(vDB.get(), QStringLiteral("Conditions"));
  }
  // Removes key and vector, so a later test in the same process doesn't inherit them. It also runs
  // when an assertion has left a test early, for instance between taking the key away and putting
  // it back.
  void TearDown() override { ciphertest::Configure(std::nullopt, std::nullopt); }

  void Insert(const tRow& r) {
    // The values must stand in the order of the column list, sixteen of each. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(vDB->SQLExecute(
        QStringLiteral(
            "INSERT INTO Conditions (CurrencyISO, ProjectNumber, CustomerPriceGroup, CustomerNumber, PartNo, "
            "PartNoBasePart, PGR, LKZ, FAGR, ScaleNo, ScaleQty, Netprice, Condition1, Condition2, "
            "Condition3, IsHidden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Text(r.vLabel), Text(r.vProject), Text(r.vCustomerPriceGroup), Text(r.vCustomer), Text(r.vPartNo),
         Text(r.vBasePart), Text(r.vPGR), Text(r.vLKZ), Text(r.vFAGR), Number(r.vScaleNo),
         Number(r.vScaleQty), Number(r.vNetprice), Number(r.vCondition1), Number(r.vCondition2),
         r.vCondition3.isNull() ? QVariant() : QVariant(r.vCondition3), r.vHidden}));
  }
  // Empties the table first, so a case sees only its own rows. One transaction around the delete
  // and all inserts makes it a single commit however many rows there are.
  void Replace(const std::vector<tRow>& pRows) {
    ASSERT_TRUE(vDB->TransactionStart());
    ASSERT_TRUE(vDB->SQLExecute(QStringLiteral("DELETE FROM Conditions")));
    for (const tRow& r : pRows) Insert(r);
    ASSERT_TRUE(vDB->TransactionCommit());
  }
  bool Load(const tCustomer& c, const tArticle& a, bool pHidden = false) {
    // Set anew on each load, with empty texts where the case gives none, so no customer data is
    // left over from the case before.
    vReader.SetCustomerData(QString::fromUtf8(c.vNumber), QString::fromUtf8(c.vPriceGroup),
                            QString::fromUtf8(c.vProject));
    return vReader.LoadConditions(Atomar(a.vPartNo), Atomar(a.vPGR), Atomar(a.vLKZ), Atomar(a.vFAGR),
                                  pHidden);
  }
  // Labels of the conditions found, in order.
  QStringList Found() const {
    QStringList lLabels;
    // Positions in the list of conditions run from 1 to Count, both included.
    for (int n = 1; n <= vReader.FoundConditions().Count(); ++n)
      lLabels << vReader.FoundConditions().Data(n).CurrencyISO.vValue;
    return lLabels;
  }
  // A hidden rebate row of customer 4711 for the price group A1.
  tRow HiddenRow(const char* pLabel, double pRebate) {
    QByteArray lBytes;
    // Customer number and price group enter the encryption, so they must be the ones the row is
    // given below; otherwise the stored bytes would not decipher to pRebate. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(TCryptEngineLMR().EncryptCustomerRebate(QStringLiteral("4711"), QStringLiteral("A1"),
                                                        QString(), QString(), pRebate, lBytes));
    return Row(pLabel).Customer("4711").PGR("A1").Condition3(lBytes).Hidden();
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // reader goes before the handler it points to, and the database is closed before its directory
  // is removed.
  QTemporaryDir vDir;
  std::unique_ptr<tDBHandler> vDB;
  TLMRConditionController vReader;
};

}  // namespace

// Checks which rows are chosen when several fit. Some cases insert the losing row first, so the
// order of insertion cannot bring about the expected result.
TEST_F(LMRConditions, WinnersInPriorityOrder) {
  // Bound to a price group as well as to the customer, so it fits only articles with PGR A1. That
  // is why the cases using it set that PGR.
  const tRow lCustomerRow = Row("customer").Customer("4711").PGR("A1").Condition1(10);
  const tRow lPartNoRow = Row("partno").PartNo("7QX2210-4BC00").Condition1(20);
  const tRow lNetPriceRow = Row("net").PartNo("7QX2210-4BC00").Netprice(42);
  const struct {
    const char* vName;
    std::vector<tRow> vRows;
    tCustomer vCustomer;
    tArticle vArticle;
    // Off, hidden rows are passed over. On, plain rebates are passed over instead, while hidden
    // rebates and net prices can still be found.
    bool vHidden;
    // Several labels appear only where the rows share their binding and the scale numbers have no
    // gap: 1, 2, 4 stops after 2. In the case with "other s2", the row bound to customer and part
    // comes first, and s1, bound to the customer alone, ends the condition although its scale
    // number is lower.
    QStringList vWinners;
  } kCases[] = {
      // The part number row differs in its keys and stops the loop.
      {"customer beats part number",
       {lPartNoRow, lCustomerRow},
       {"4711"},
       Article().PGR("A1"),
       false,
       {"customer"}},
      {"part number without customer row",
       {lPartNoRow, lCustomerRow},
       {"0815"},
       Article().PGR("A1"),
       false,
       {"partno"}},
      {"project beats customer",
       {lCustomerRow, Row("project").Project("P-7").Condition1(3)},
       {"4711", "", "P-7"},
       Article().PGR("A1"),
       false,
       {"project"}},
      {"scales 1, 2, 4 give 1 and 2",
       {Row("s4").Customer("4711").ScaleNo(4).Condition1(8),
        Row("s1").Customer("4711").ScaleNo(1).Condition1(5),
        Row("s2").Customer("4711").ScaleNo(2).Condition1(6)},
       {"4711"},
       {},
       false,
       {"s1", "s2"}},
      {"the more specific binding wins, another one ends the condition",
       {Row("s1").Customer("4711").ScaleNo(1).Condition1(5),
        Row("other s2").Customer("4711").PartNo("7QX2210-4BC00").ScaleNo(2)},
       {"4711"},
       {},
       false,
       {"other s2"}},
      {"hidden off skips the hidden row, takes the net price",
       {HiddenRow("hidden", 12.5), lNetPriceRow},
       {"4711"},
       Article().PGR("A1"),
       false,
       {"net"}},
      {"hidden on takes the hidden row",
       {HiddenRow("hidden", 12.5), lNetPriceRow},
       {"4711"},
       Article().PGR("A1"),
       true,
       {"hidden"}},
      {"hidden on skips plain rebates, takes the net price",
       {lCustomerRow, lNetPriceRow},
       {"4711"},
       Article().PGR("A1"),
       true,
       {"net"}},
      {"longer base part first",
       {Row("7QX2").BasePart("7QX2").Condition1(1), Row("7QX22").BasePart("7QX22").Condition1(2)},
       {},
       {},
       false,
       {"7QX22"}},
      {"list code prefix",
       {Row("7").LKZ("7").Condition1(1), Row("none").Condition1(2)},
       {},
       Article().LKZ("7B"),
       false,
       {"7"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.vName);
    Replace(c.vRows);
    EXPECT_TRUE(Load(c.vCustomer, c.vArticle, c.vHidden));
    // Comparing the whole list checks the order and also that no further row was taken.
    EXPECT_EQ(Found(), c.vWinners);
  }
}

// One row at a time, so priority plays no part and only the match itself is tested. The characters
// %, _ and the backslash must count literally: as a wildcard, the base part 7QX2_ would also fit
// 7QX2A10, which is expected not to match. Letter case is ignored, as 7qx22 against 7QX2210 shows.
TEST_F(LMRConditions, WhatARowBindsTo) {
  const struct {
    tRow vRow;
    tCustomer vCustomer;
    tArticle vArticle;
    bool vMatches;
  } kCases[] = {
      // Base parts are prefixes of the part number, their characters taken as they are.
      {Row().BasePart("7QX22"), {}, Article().PartNo("7QX2210-4BC00"), true},
      {Row().BasePart("7QX22"), {}, Article().PartNo("7QX22"), true},
      {Row().BasePart("7QX22"), {}, Article().PartNo("7QX2"), false},
      {Row().BasePart("7qx22"), {}, Article().PartNo("7QX2210"), true},
      {Row().BasePart("7QX2_"), {}, Article().PartNo("7QX2A10"), false},
      {Row().BasePart("7QX2_"), {}, Article().PartNo("7QX2_10"), true},
      {Row().BasePart("%"), {}, Article().PartNo("7QX2210"), false},
      {Row().BasePart("%"), {}, Article().PartNo("%7QX"), true},
      {Row().BasePart("7QX2\\"), {}, Article().PartNo("7QX2\\1"), true},
      // List codes: the article's begins with the row's.
      {Row().LKZ("7"), {}, Article().LKZ(""), false},
      {Row(), {}, Article().LKZ("7"), true},
      {Row().LKZ("7"), {}, Article().LKZ("7"), true},
      {Row().LKZ("7"), {}, Article().LKZ("7B"), true},
      {Row().LKZ("7B"), {}, Article().LKZ("7"), false},
      {Row().LKZ("_"), {}, Article().LKZ("7"), false},
      {Row().LKZ("%"), {}, Article().LKZ("7"), false},
      // Part number: NULL or equal, also for an empty one.
      {Row().PartNo("7QX2210"), {}, Article().PartNo("7QX2210"), true},
      {Row().PartNo("7QX2210"), {}, Article().PartNo("7QX22100"), false},
      {Row().PartNo(""), {}, Article().PartNo(""), true},
      // The others: a value only binds when there is one to compare with.
      {Row().PGR("A1"), {}, Article().PGR(""), false},
      {Row().PGR("A1"), {}, Article().PGR("a1"), true},
      {Row().FAGR("F12"), {}, Article().FAGR("F1"), false},
      {Row().FAGR("F12"), {}, Article().FAGR("F12"), true},
      {Row().Customer("4711"), {""}, {}, false},
      {Row().Customer("4711"), {"4711"}, {}, true},
      {Row().CustomerPriceGroup("K1"), {"4711", "K1"}, {}, true},
      {Row().CustomerPriceGroup("K1"), {"4711", "K2"}, {}, false},
      {Row().Project("P-7"), {"4711", "", ""}, {}, false},
      {Row().Project("P-7"), {"4711", "", "P-7"}, {}, true},
  };
  for (const auto& c : kCases) {
    const tRow& lRow = c.vRow;
    // These cases have no names, so the trace is put together from their fields. A dash marks a
    // NULL and keeps it apart from an empty text.
    SCOPED_TRACE(testing::Message() << "base " << (lRow.vBasePart ? lRow.vBasePart : "-") << " part "
                                    << c.vArticle.vPartNo << " LKZ " << (lRow.vLKZ ? lRow.vLKZ : "-") << "/"
                                    << c.vArticle.vLKZ);
    Replace({lRow});
    // The result of the load and the count must agree: true with one condition, false with none.
    EXPECT_EQ(Load(c.vCustomer, c.vArticle), c.vMatches);
    EXPECT_EQ(vReader.FoundConditions().Count(), c.vMatches ? 1 : 0);
  }
}

TEST_F(LMRConditions, AtMostTenScales) {
  std::vector<tRow> lRows;
  // Twelve scales without a gap and with one binding, so nothing but the limit on the list can end
  // the condition.
  for (int n = 1; n <= 12; ++n) lRows.push_back(Row("s").Customer("4711").ScaleNo(n).ScaleQty(n));
  Replace(lRows);
  EXPECT_TRUE(Load({"4711"}, {}));
  // Must be an ASSERT, because the next check reads entry 10.
  ASSERT_EQ(vReader.FoundConditions().Count(), 10);
  // The last one kept is scale 10, so it is the two highest scales that are dropped.
  EXPECT_EQ(vReader.FoundConditions().Data(10).ScaleNo.vValue, 10);
}

// A list is checked in two stages. Setting it tests its form and that the required columns are
// there, and a refusal leaves the previous list in force; whether the table has the columns is
// found out only on loading.
TEST_F(LMRConditions, PriorityListTakesOnlyColumnNames) {
  EXPECT_EQ(vReader.PriorityList(), TLMRConditionController::kDefaultPriorityList);
  // Names the nine binding columns. Three of the refused lists below are this one with something
  // added, so the refusal must come from the addition.
  const QString lPartNoFirst = QStringLiteral(
      "PartNo, ProjectNumber, CustomerNumber, CustomerPriceGroup, CustomerGroup, PartNoBasePart, FAGR, PGR, "
      "LKZ");
  for (const QString& lRefused :
       {QStringLiteral("ProjectNumber, CustomerNumber"),
        // The default lacks CustomerGroup.
        TLMRConditionController::kDefaultPriorityList,
        lPartNoFirst + QStringLiteral(", ScaleNo; DROP TABLE Conditions"),
        lPartNoFirst + QStringLiteral(", (SELECT 1)"), lPartNoFirst + QStringLiteral(", \"PGR\"")}) {
    EXPECT_FALSE(vReader.SetPriorityList(lRefused)) << lRefused.toStdString();
    EXPECT_EQ(vReader.PriorityList(), TLMRConditionController::kDefaultPriorityList);
  }

  // Reordered: the part number row now comes before the customer's.
  Replace({Row("customer").Customer("4711").Condition1(10),
           Row("partno").PartNo("7QX2210-4BC00").Condition1(20)});
  // The section from field 1 on drops the first name, giving " partno , ProjectNumber,
  // CustomerNumber, ...". Blanks around a name and its letter case must therefore not matter.
  ASSERT_TRUE(vReader.SetPriorityList(QStringLiteral(" partno ,") + lPartNoFirst.section(',', 1)));
  EXPECT_TRUE(Load({"4711"}, {}));
  EXPECT_EQ(Found(), QStringList{"partno"});

  // A name the table does not have: no query, no conditions.
  ASSERT_TRUE(vReader.SetPriorityList(lPartNoFirst + QStringLiteral(", Discount")));
  // Started after the list was set, so the message about the column has to come from the load.
  TLogCapture lLog;
  EXPECT_FALSE(Load({"4711"}, {}));
  // The load before this one found a condition, so a load that fails must also clear the earlier
  // result.
  EXPECT_EQ(vReader.FoundConditions().Count(), 0);
  EXPECT_TRUE(lLog.Contains(QStringLiteral("\"Discount\"")));
  // The refused list with DROP TABLE in it must have left the table alone.
  EXPECT_TRUE(vDB->TableExists(QStringLiteral("Conditions")));
}

// Goes through three ways of having no table: none set, an empty name, and a name the database
// doesn't know. The row inserted has no binding and would fit any article, so a false result
// cannot be put down to a missing match.
TEST_F(LMRConditions, WithoutTableNothingIsFound) {
  Replace({Row("any").Condition1(10)});
  TLMRConditionController lReader;
  EXPECT_FALSE(lReader.LoadConditions(Atomar("7QX2210"), {}, {}, {}, false));
  lReader.SetConditionTable(vDB.get(), QString());
  EXPECT_FALSE(lReader.LoadConditions(Atomar("7QX2210"), {}, {}, {}, false));
  lReader.SetConditionTable(vDB.get(), QStringLiteral("NoConditions"));
  EXPECT_FALSE(lReader.LoadConditions(Atomar("7QX2210"), {}, {}, {}, false));
  EXPECT_EQ(lReader.FoundConditions().Count(), 0);
}

TEST_F(LMRConditions, ReadingARow) {
  // An older table without IsHidden: every row is a plain one.
  ASSERT_TRUE(vDB->SQLExecute(QStringLiteral(
      "CREATE TABLE OldConditions (ProjectNumber TEXT, CustomerPriceGroup TEXT, CustomerNumber TEXT, "
      "CustomerGroup TEXT, PartNo TEXT, PartNoBasePart TEXT, PGR TEXT, LKZ TEXT, FAGR TEXT, ScaleNo INTEGER, "
      "ScaleQty INTEGER, Netprice REAL, CurrencyISO TEXT, Condition1 REAL, Condition2 REAL, Condition3 "
      "BLOB)")));
  // Written by hand because Insert also fills IsHidden, which this table lacks. The columns left
  // out, among them ProjectNumber, Netprice and Condition2, are NULL.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("INSERT INTO OldConditions (CustomerNumber, PartNo, ScaleNo, ScaleQty, "
                                     "CurrencyISO, Condition1, Condition3) "
                                     "VALUES ('4711', '7QX2210', 1, 5, 'EUR', 2.5, x'0102030405060708')")));
  vReader.SetConditionTable(vDB.get(), QStringLiteral("OldConditions"));
  ASSERT_TRUE(Load({"4711"}, Article().PartNo("7QX2210")));
  const TLMRConditionData lRead = vReader.FoundConditions().GetData(1);
  EXPECT_TRUE(lRead.LOADED);
  EXPECT_FALSE(lRead.MANUAL);
  EXPECT_FALSE(lRead.IsHidden);
  EXPECT_EQ(lRead.CustomerNumber.vValue, "4711");
  EXPECT_TRUE(lRead.CustomerNumber.vAssigned);
  // vAssigned tells a NULL column from one that holds a value.
  EXPECT_FALSE(lRead.ProjectNumber.vAssigned);
  EXPECT_EQ(lRead.ScaleQty.vValue, 5);
  EXPECT_DOUBLE_EQ(lRead.Condition1.vValue, 2.5);
  EXPECT_FALSE(lRead.Condition2.vAssigned);
  // Condition3 does hold eight bytes here, but in a plain row they are not taken for a hidden
  // rebate.
  EXPECT_TRUE(lRead.HiddenRebate.isEmpty());
  // A NULL net price is assigned and on request.
  EXPECT_TRUE(lRead.NetPrice.vAssigned);
  EXPECT_TRUE(lRead.NetPrice.vOnRequest);
  EXPECT_EQ(lRead.GetValueFromPMDName(QStringLiteral("NETPRICE"), 0), QString());
  EXPECT_FALSE(lRead.IsNetprice());

  // No row to read: cleared.
  EXPECT_FALSE(TLMRConditionData(nullptr).LOADED);
}

// About one enciphered double in 2,048 is a NaN pattern; one of them goes
// through the database and comes back as the rebate it was made from.
TEST_F(LMRConditions, NaNPatternCiphertextSurvivesTheDatabase) {
  const TCryptEngineLMR lEngine;
  double lRebate = 0;
  QByteArray lCipher;
  for (int n = 1; n <= 100000 && !IsNaNPattern(lCipher); ++n) {
    // The rebates tried run in steps of a thousandth from 0.001 to 100 at most. At one NaN pattern
    // in 2,048, as many as 100,000 tries would be expected to yield about 49.
    lRebate = n / 1000.0;
    ASSERT_TRUE(lEngine.EncryptCustomerRebate(QStringLiteral("4711"), QStringLiteral("A1"), QString(),
                                              QString(), lRebate, lCipher));
  }
  ASSERT_TRUE(IsNaNPattern(lCipher));

  Replace({Row("hidden").Customer("4711").PGR("A1").Condition3(lCipher).Hidden()});
  ASSERT_TRUE(Load({"4711"}, Article().PGR("A1"), true));
  TLMRConditionData lCondition = vReader.FoundConditions().GetData(1);
  // Compared as bytes, since a NaN is not even equal to itself. SQLite turns a NaN bound as a
  // number into NULL, so the ciphertext has to travel as a blob to arrive unchanged.
  EXPECT_EQ(lCondition.HiddenRebate.toHex(), lCipher.toHex());
  // Until it is deciphered, a hidden rebate is on request and Condition1 stays unassigned.
  // DecipherRebate fills Condition1 and takes the mark away.
  EXPECT_TRUE(lCondition.RebateOnRequest);
  EXPECT_FALSE(lCondition.Condition1.vAssigned);

  ASSERT_TRUE(lCondition.DecipherRebate(lEngine));
  EXPECT_FALSE(lCondition.RebateOnRequest);
  EXPECT_TRUE(lCondition.Condition1.vAssigned);
  // Exact equality on purpose: the same 64 bits went in, and no arithmetic may have touched them.
  EXPECT_EQ(lCondition.Condition1.vValue, lRebate);
}

// Whatever the reason a hidden rebate cannot be used, the outcome must be the same: deciphering
// fails, the rebate stays on request, and one line is logged.
TEST_F(LMRConditions, HiddenRebatesThatCannotBeUsedAreOnRequest) {
  // The bytes of 150 % enciphered as a rebate would be: deciphered, but no rebate.
  QByteArray lImpossible = BytesOf(150.0);
  {
    // Customer number and price group, joined and enciphered in place, become the vector for the
    // rebate itself. These steps must follow those of EncryptCustomerRebate; otherwise the case
    // would test random bytes instead of 150.
    QByteArray lVector = QByteArrayLiteral("4711A1");
    ASSERT_TRUE(TCryptEngine::EncipherBuffer(ciphertest::TestKey(), ciphertest::TestVector(), lVector.size(),
                                             lVector.data()));
    ASSERT_TRUE(TCryptEngine::EncipherBuffer(ciphertest::TestKey(), lVector, 8, lImpossible.data()));
  }
  // Made before the loop, because enciphering needs the key that the last case takes away.
  const tRow lGood = HiddenRow("good", 12.5);
  const struct {
    const char* vName;
    QByteArray vCipher;
    bool vWithKey;
  } kCases[] = {
      {"impossible rebate", lImpossible, true},
      {"seven bytes", lGood.vCondition3.left(7), true},
      {"NULL", QByteArray(), true},
      {"no key", lGood.vCondition3, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.vName);
    if (!c.vWithKey) ciphertest::Configure(std::nullopt, std::nullopt);
    // Net price and part number are added so that the row would pass for a net price if the rebate
    // were simply ignored. The checks below show that it does not.
    Replace({lGood.Condition3(c.vCipher).Netprice(42).PartNo("7QX2210")});
    ASSERT_TRUE(Load({"4711"}, Article().PartNo("7QX2210").PGR("A1"), true));
    TLMRConditionData lCondition = vReader.FoundConditions().GetData(1);
    // Started after the load, so messages from loading are not counted among the lines checked
    // below.
    TLogCapture lLog;
    EXPECT_FALSE(lCondition.DecipherRebate(TCryptEngineLMR()));
    EXPECT_TRUE(lCondition.RebateOnRequest);
    EXPECT_FALSE(lCondition.Condition1.vAssigned);
    // Neither a rebate nor a net price to show or use.
    EXPECT_FALSE(lCondition.IsNetprice());
    EXPECT_EQ(lCondition.GetValueFromPMDName(QStringLiteral("CONDITION1"), 0), QString());
    EXPECT_EQ(lCondition.GetValueFromPMDName(QStringLiteral("CONDITIONCOMPLETE"), 0), QString());
    EXPECT_EQ(lLog.Lines().size(), 1) << lLog.Lines().join('\n').toStdString();
    // The deciphered value must not show up in the log.
    EXPECT_FALSE(lLog.Contains(QStringLiteral("150")));
    // Puts the key back for the cases and checks that follow the one without it.
    ciphertest::ConfigureTestValues();
  }

  // The good one deciphers to its rebate; a plain condition has nothing to decipher.
  Replace({lGood});
  ASSERT_TRUE(Load({"4711"}, Article().PGR("A1"), true));
  TLMRConditionData lCondition = vReader.FoundConditions().GetData(1);
  EXPECT_TRUE(lCondition.DecipherRebate(TCryptEngineLMR()));
  EXPECT_DOUBLE_EQ(lCondition.GetTotalRebate(), 12.5);
  // Without a hidden rebate, DecipherRebate succeeds and leaves Condition1 as it was.
  TLMRConditionData lPlain;
  lPlain.Condition1 = TAtomarFloat::Create(3.0);
  EXPECT_TRUE(lPlain.DecipherRebate(TCryptEngineLMR()));
  EXPECT_DOUBLE_EQ(lPlain.Condition1.vValue, 3.0);
}

// The second rebate applies to what the first one leaves: 10 and 5 give 1 - 0.9 * 0.95 = 0.145, so
// 14.5 and not 15. The total is rounded to three decimals, 12.3456 to 12.346, and negative values
// keep their sign. An unassigned rebate counts as 0.
TEST(LMRConditionData, TotalRebate) {
  const struct {
    std::optional<double> vC1;
    std::optional<double> vC2;
    double vTotal;
  } kCases[] = {
      {10, 5, 14.5},
      {33.3333, 0, 33.333},
      {12.3456, 0, 12.346},
      {100, 50, 100},
      {-5, 0, -5},
      {-12.3456, 0, -12.346},
      {std::nullopt, std::nullopt, 0},
      {0, 5, 5},
      {std::nullopt, 20, 20},
      {50, 50, 75},
  };
  for (const auto& c : kCases) {
    TLMRConditionData lData;
    // Set only when the case has a value, so the field otherwise stays unassigned and is not
    // merely zero.
    if (c.vC1) lData.Condition1 = TAtomarFloat::Create(*c.vC1);
    if (c.vC2) lData.Condition2 = TAtomarFloat::Create(*c.vC2);
    EXPECT_DOUBLE_EQ(lData.GetTotalRebate(), c.vTotal) << c.vC1.value_or(-1) << " " << c.vC2.value_or(-1);
  }
}

TEST(LMRConditionData, NetPriceAndValueNames) {
  TLMRConditionData lData;
  EXPECT_FALSE(lData.IsAssigned());
  // A new record has no price yet, which shows as assigned and on request at the same time.
  EXPECT_TRUE(lData.NetPrice.vAssigned && lData.NetPrice.vOnRequest);
  // MANUAL alone is enough for a record to count as assigned, even with nothing loaded.
  lData.MANUAL = true;
  EXPECT_TRUE(lData.IsAssigned());
  // The scaled value counts ten-thousandths: 423456 is 42.3456, which NETPRICE below shows with
  // two decimals as 42,35.
  lData.NetPrice = TAtomarCurrency::Create(Currency::FromScaled(423456));
  lData.CurrencyISO = Atomar("EUR");
  lData.ScaleQty = TAtomarInteger::Create(50);
  lData.CustomerNumber = Atomar("4711");
  lData.CustomerPriceGroup = Atomar("K1");
  lData.ProjectNumber = Atomar("P-7");
  EXPECT_FALSE(lData.IsNetprice());  // no part number
  lData.PartNo = Atomar("7QX2210");
  EXPECT_TRUE(lData.IsNetprice());
  lData.Condition1 = TAtomarFloat::Create(10.0);
  lData.Condition2 = TAtomarFloat::Create(5.0);
  EXPECT_FALSE(lData.IsNetprice());  // a rebate applies

  // Names are found regardless of letter case, and an unknown or empty one, PARTNO included, gives
  // an empty text. Rebates have three decimals, and CONDITIONCOMPLETE is the total of both, 14,500
  // for 10 and 5. The value isnetprice is 1 although IsNetprice() has just returned false because
  // of the rebates, so the two don't follow the same rule.
  const std::pair<const char*, const char*> kNames[] = {
      {"NETPRICE", "42,35"},
      {"isnetprice", "1"},
      {"CURRENCYISO", "EUR"},
      {"CONDITION1", "10,000"},
      {"CONDITION2", "5,000"},
      {"CONDITIONCOMPLETE", "14,500"},
      {"SCALEQTY", "50"},
      {"CUSTOMERNUMBER", "4711"},
      {"CUSTOMERPRICEGROUP", "K1"},
      {"PROJECTNUMBER", "P-7"},
      {"PARTNO", ""},
      {"", ""},
  };
  for (const auto& [lName, lValue] : kNames)
    EXPECT_EQ(lData.GetValueFromPMDName(QString::fromLatin1(lName), 0), QString::fromUtf8(lValue)) << lName;
  lData.Clear();
  EXPECT_FALSE(lData.IsAssigned());
  EXPECT_EQ(lData.GetValueFromPMDName(QStringLiteral("ISNETPRICE"), 0), "0");
  // After clearing, the values are empty texts and not zeros, unlike ISNETPRICE, which is "0".
  for (const char* lName : {"CONDITION1", "SCALEQTY", "NETPRICE"})
    EXPECT_EQ(lData.GetValueFromPMDName(QString::fromLatin1(lName), 0), "") << lName;
}

// Two conditions match when their binding fields agree. The base part and the rebate differ here
// and must not count.
TEST(LMRConditionData, MatchesRequirementsLeavesOutTheBasePart) {
  TLMRConditionData lA;
  lA.CustomerNumber = Atomar("4711");
  lA.PartNoBasePart = Atomar("7QX2");
  TLMRConditionData lB = lA;
  lB.PartNoBasePart = Atomar("7QX22");
  lB.Condition1 = TAtomarFloat::Create(5.0);
  EXPECT_TRUE(lA.MatchesRequirements(lB));
  TAtomarString TLMRConditionData::*const kBinding[] = {
      &TLMRConditionData::CustomerNumber, &TLMRConditionData::CustomerPriceGroup,
      &TLMRConditionData::ProjectNumber,  &TLMRConditionData::PartNo,
      &TLMRConditionData::PriceGroup,     &TLMRConditionData::ListCode,
      &TLMRConditionData::ProductGroup};
  for (const auto lField : kBinding) {
    // A new copy for each field, so exactly one field differs from lA and a failure points to that
    // one.
    TLMRConditionData lC = lA;
    lC.*lField = Atomar("other");
    EXPECT_FALSE(lA.MatchesRequirements(lC));
  }
}

// The scale chosen is the highest one whose quantity is not above the one asked for: 49 still gets
// the scale from 1, 50 gets the next. Zero and negative quantities also get the scale from 1.
TEST(LMRConditionDataScales, ConditionForQty) {
  TLMRConditionDataScales lScales;
  for (int lQty : {1, 50}) {
    TLMRConditionData lData;
    // Makes the record count as assigned, which is how a scale found is told from an empty answer.
    lData.LOADED = true;
    lData.ScaleQty = TAtomarInteger::Create(lQty);
    lScales.Add(lData);
  }
  const std::pair<qint32, qint32> kCases[] = {{0, 1}, {-3, 1}, {49, 1}, {50, 50}, {1000, 50}};
  for (const auto& [lQty, lScaleQty] : kCases)
    EXPECT_EQ(lScales.ConditionForQty(lQty).ScaleQty.vValue, lScaleQty) << lQty;

  // With a list that begins at 10, a quantity of 5 reaches no scale and gives an unassigned
  // record, not the nearest scale.
  TLMRConditionDataScales lOnly10;
  TLMRConditionData lData;
  lData.LOADED = true;
  lData.ScaleQty = TAtomarInteger::Create(10);
  lOnly10.Add(lData);
  EXPECT_FALSE(lOnly10.ConditionForQty(5).IsAssigned());
  EXPECT_TRUE(lOnly10.ConditionForQty(10).IsAssigned());
}

TEST(LMRConditionDataScales, ListOperations) {
  TLMRConditionDataScales lScales;
  TLMRConditionData lData;
  lData.LOADED = true;
  // One more than the list holds; the eleventh is dropped and the first ten stay.
  for (int n = 1; n <= 11; ++n) {
    lData.ScaleNo = TAtomarInteger::Create(n);
    lScales.Add(lData);
  }
  EXPECT_EQ(lScales.Count(), 10);
  // Reading outside 1 to Count gives an unassigned record.
  EXPECT_FALSE(lScales.GetData(0).IsAssigned());
  EXPECT_FALSE(lScales.GetData(11).IsAssigned());
  lData.ScaleNo = TAtomarInteger::Create(99);
  lScales.SetData(3, lData);
  // Position 11 is not in the list, so this write adds nothing: the copy made below still has ten
  // entries.
  lScales.SetData(11, lData);
  EXPECT_EQ(lScales.GetData(3).ScaleNo.vValue, 99);

  TLMRConditionDataScales lCopy;
  // An entry already in the copy must be replaced, not kept. If it stayed in front, the limit
  // would still give a count of 10, but the source's third entry would sit at position 4, which
  // the check for 99 at position 3 would reveal.
  lCopy.Add(TLMRConditionData());
  EXPECT_TRUE(lCopy.LoadFromSource(lScales));
  EXPECT_EQ(lCopy.Count(), 10);
  EXPECT_EQ(lCopy.GetData(3).ScaleNo.vValue, 99);
  lCopy.Clear();
  EXPECT_EQ(lCopy.Count(), 0);
  EXPECT_FALSE(lCopy.Data(1).IsAssigned());
}
