// The conditions as an editable table over the customer database: rows are
// prepared before they are written, hidden rebates never show, pages are
// read as the view asks, the sorted column orders in the database.
#include "customers/admin/LMRConditionsTableModel.h"

#include "CustomerTestSupport.h"

namespace {

using TModel = TLMRConditionsTableModel;
// These are column positions in the model, used for index() and as keys of TRowValues, so they
// must move together with the model's columns. Column 0, used as a plain number below, is the
// project number.
constexpr int cPartNo = 3, cScaleNo = 8, cScaleQty = 9, cNetprice = 10, cCurrency = 11, cCond1 = 12;

// Each test opens its own model on the shared vDB and checks twice: through the model for what is
// shown, and with Stored() or Column() for what has really reached the table. The gap between the
// two is what tells a pending edit from a written one.
class ConditionsTableModel : public tCustomerDatabase {
 protected:
  // The bound values follow the SQL, not the parameter list: pNet comes before pHidden. A failed
  // ASSERT leaves only this helper, so the test goes on with the row missing.
  void Insert(const QString& pPartNo, int pHidden = 0, const QVariant& pNet = 12.5) {
    ASSERT_TRUE(vDB->SQLExecute(
        QStringLiteral("INSERT INTO Conditions (PartNo, ScaleNo, ScaleQty, Netprice, CurrencyISO, IsHidden) "
                       "VALUES (?, 1, 1, ?, 'EUR', ?)"),
        {pPartNo, pNet, pHidden}));
  }
  // One stored row as "PartNo|ScaleNo|ScaleQty|Netprice|CurrencyISO|Condition1|Projectnumber".
  QStringList Stored() {
    // In SQL a NULL operand makes the whole joined text NULL, so each nullable column goes through
    // ifnull. The '<null>' mark also keeps a NULL apart from an empty text. Ordering by rowid lets
    // first() and last() mean the oldest and newest row.
    return Column(
        *vDB,
        QStringLiteral("SELECT ifnull(PartNo,'<null>') || '|' || ifnull(ScaleNo,'<null>') || '|' || "
                       "ifnull(ScaleQty,'<null>') || '|' || ifnull(Netprice,'<null>') || '|' || "
                       "ifnull(CurrencyISO,'<null>') || '|' || ifnull(Condition1,'<null>') || '|' || "
                       "ifnull(ProjectNumber,'<null>') FROM Conditions WHERE IsHidden = 0 ORDER BY rowid"));
  }
  bool Open(TModel& pModel) {
    // The locale decides how typed numbers are read: in German "1.234,5" is 1234.5. EUR is the
    // base currency that a row with a net price but no currency receives.
    pModel.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    return pModel.Open(vDB, QStringLiteral("Conditions"), QStringLiteral("EUR"));
  }
  static QStringList ColumnTexts(TModel& pModel, int pColumn) {
    QStringList lTexts;
    // rowCount() includes the row for new entries, so with all pages read the list ends with an
    // empty text.
    for (int r = 0; r < pModel.rowCount(); ++r) lTexts << pModel.index(r, pColumn).data().toString();
    return lTexts;
  }
};

TEST_F(ConditionsTableModel, NewRowIsPreparedBeforeItIsWritten) {
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  ASSERT_EQ(lModel.rowCount(), 1) << "only the row for new entries";
  EXPECT_TRUE(lModel.setData(lModel.index(0, cPartNo), QStringLiteral("7QX2 214-1KG40")));
  EXPECT_TRUE(lModel.setData(lModel.index(0, cNetprice), QStringLiteral("1.234,5")));
  EXPECT_TRUE(Stored().isEmpty()) << "nothing is written while the row is edited";
  EXPECT_TRUE(lModel.Post());
  // Only the part number and the net price were typed. Scale 1, quantity 1 and EUR come from the
  // preparation during Post, and the price is stored as a plain number while the cell shows it in
  // German form.
  EXPECT_EQ(Stored(), QStringList({"7QX2 214-1KG40|1|1|1234.5|EUR|<null>|<null>"}));
  EXPECT_EQ(lModel.rowCount(), 2) << "a fresh row for new entries follows";
  EXPECT_EQ(lModel.index(0, cNetprice).data().toString(), QStringLiteral("1.234,50"));
  EXPECT_EQ(lModel.index(0, cCond1).data().toString(), QStringLiteral("0")) << "an empty rebate reads 0";
}

TEST_F(ConditionsTableModel, ClearedCellIsStoredNullAndOnlyChangedColumnsAreWritten) {
  Insert(QStringLiteral("7QX2 214-1KG40"));
  // Both columns need a value beforehand: the project number so that clearing it is visible,
  // Condition1 so that it can be seen to survive the write.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("UPDATE Conditions SET ProjectNumber = 'P-1', Condition1 = 2.5")));
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  EXPECT_TRUE(lModel.setData(lModel.index(0, 0), QString()));
  // Another row's edit writes this one first.
  EXPECT_TRUE(lModel.setData(lModel.index(1, cPartNo), QStringLiteral("7QX9 100-0AA00")));
  EXPECT_EQ(Stored().first(), QStringLiteral("7QX2 214-1KG40|1|1|12.5|EUR|2.5|<null>"));
  EXPECT_TRUE(lModel.Post());
  // The second row stays pending until Post, since no further row is edited after it. Its scales
  // are filled in as usual.
  EXPECT_EQ(Stored().last(), QStringLiteral("7QX9 100-0AA00|1|1|<null>|<null>|<null>|<null>"))
      << "no net price: no currency";
}

TEST_F(ConditionsTableModel, RefusedTextsLeaveTheCellAsItWas) {
  Insert(QStringLiteral("7QX2 214-1KG40"));
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  EXPECT_FALSE(lModel.setData(lModel.index(0, cScaleQty), QStringLiteral("zehn")));
  EXPECT_FALSE(lModel.setData(lModel.index(0, cNetprice), QStringLiteral("1,2,3x")));
  // A refused text must not even begin an edit, or a later Post would have a row to write although
  // nothing was accepted.
  EXPECT_FALSE(lModel.HasPendingEdit());
  EXPECT_EQ(lModel.index(0, cScaleQty).data().toString(), QStringLiteral("1"));
}

TEST_F(ConditionsTableModel, HiddenRowsAreNotShownButDeleteAllRemovesThem) {
  Insert(QStringLiteral("7QX2 214-1KG40"));
  Insert(QStringLiteral("7QX2 214-1KG41"), 1);
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  // VisibleRowCount leaves out the row for new entries, so it gives 1 where the column texts below
  // have two entries.
  EXPECT_EQ(lModel.VisibleRowCount(), 1);
  EXPECT_EQ(ColumnTexts(lModel, cPartNo), QStringList({"7QX2 214-1KG40", ""}));
  EXPECT_TRUE(lModel.DeleteAll());
  // Counted directly because Stored() filters hidden rows out and would be empty even if the
  // hidden one had survived.
  EXPECT_EQ(Column(*vDB, QStringLiteral("SELECT COUNT(*) FROM Conditions")), QStringList({"0"}));
  EXPECT_EQ(lModel.rowCount(), 1);
}

TEST_F(ConditionsTableModel, PagesAreReadOnDemandUpToTheLastRow) {
  ASSERT_TRUE(vDB->TransactionStart());
  // Padding to four digits makes text order equal number order, from 0000 to 0599, so the last
  // stored row is known in advance.
  for (int i = 0; i < 600; ++i) Insert(QStringLiteral("7QX1 %1").arg(i, 4, 10, QLatin1Char('0')));
  ASSERT_TRUE(vDB->TransactionCommit());
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  EXPECT_EQ(lModel.rowCount(), TModel::kPageSize);
  EXPECT_TRUE(lModel.canFetchMore(QModelIndex()));
  while (lModel.canFetchMore(QModelIndex())) lModel.fetchMore(QModelIndex());
  // 600 stored rows plus the row for new entries, which puts the last stored row at index 599.
  EXPECT_EQ(lModel.rowCount(), 601);
  EXPECT_EQ(lModel.index(599, cPartNo).data().toString(), QStringLiteral("7QX1 0599"));
}

TEST_F(ConditionsTableModel, SortingOrdersInTheDatabase) {
  // The insertion order B, a, C matches neither direction, so an unsorted read would fail both
  // checks. The lower-case number would come last in an ascending byte order; expecting it first
  // demands a comparison that ignores case.
  for (const char* lPartNo : {"7QX2 B", "7qx2 a", "7QX2 C"}) Insert(QString::fromLatin1(lPartNo));
  TModel lModel;
  ASSERT_TRUE(Open(lModel));
  lModel.sort(cPartNo, Qt::DescendingOrder);
  // The row for new entries stays at the end in both directions, although its empty text would
  // sort first when ascending.
  EXPECT_EQ(ColumnTexts(lModel, cPartNo), QStringList({"7QX2 C", "7QX2 B", "7qx2 a", ""}));
  lModel.sort(cPartNo, Qt::AscendingOrder);
  EXPECT_EQ(ColumnTexts(lModel, cPartNo), QStringList({"7qx2 a", "7QX2 B", "7QX2 C", ""}));
}

TEST_F(ConditionsTableModel, MissingTableIsLoggedAndRefused) {
  TLogCapture lLog;
  TModel lModel;
  EXPECT_FALSE(lModel.Open(vDB, QStringLiteral("NoConditions"), QStringLiteral("EUR")));
  EXPECT_TRUE(lLog.Contains(QStringLiteral("Error Opening Table: ")));
  // A refused table offers no row for new entries either, hence 0 and not 1.
  EXPECT_EQ(lModel.rowCount(), 0);
}

TEST(ConditionsRowPreparation, Cases) {
  struct TCase {
    const char* Name;
    TModel::TRowValues In;
    QString Currency;
    std::vector<std::pair<int, QVariant>> Expected;
  };
  const auto lRow = [](std::initializer_list<std::pair<int, QVariant>> pValues) {
    TModel::TRowValues lValues;
    for (const auto& [lColumn, lValue] : pValues) lValues[lColumn] = lValue;
    return lValues;
  };
  const TCase lCases[] = {
      {"empty row gets scales", lRow({}), "EUR", {{cScaleNo, 1}, {cScaleQty, 1}, {cCurrency, QVariant()}}},
      {"net price takes the base currency", lRow({{cNetprice, 3.0}}), "EUR", {{cCurrency, "EUR"}}},
      {"own currency stays", lRow({{cNetprice, 3.0}, {cCurrency, "CHF"}}), "EUR", {{cCurrency, "CHF"}}},
      {"empty text is null",
       lRow({{cPartNo, QString("")}, {cCurrency, QString("")}}),
       "",
       {{cPartNo, QVariant()}}},
      {"scales kept", lRow({{cScaleNo, 3}, {cScaleQty, 50}}), "EUR", {{cScaleNo, 3}, {cScaleQty, 50}}},
  };
  for (const TCase& c : lCases) {
    // PrepareRow changes the values in place, so it works on a copy of the constant case.
    TModel::TRowValues lValues = c.In;
    TModel::PrepareRow(lValues, c.Currency);
    for (const auto& [lColumn, lExpected] : c.Expected) {
      // Null is compared separately because toString() gives an empty text for a null and for an
      // empty string alike. Only the columns named in Expected are checked.
      EXPECT_EQ(lValues[lColumn].isNull(), lExpected.isNull()) << c.Name << " column " << lColumn;
      if (!lExpected.isNull()) {
        EXPECT_EQ(lValues[lColumn].toString(), lExpected.toString()) << c.Name;
      }
    }
  }
}

TEST(ConditionsCellTexts, ParseAndFormat) {
  const QLocale lGerman(QLocale::German, QLocale::Germany);
  struct TCase {
    TModel::TColumnKind Kind;
    const char* Text;
    bool Valid;
    const char* Shown;
  };
  // Amounts show two decimals and rebates up to three, so 12,3456 becomes 12,346. An empty text is
  // valid for both kinds, but an empty amount stays empty while an empty rebate reads 0.
  const TCase lCases[] = {
      {TModel::ckCurrency, "1.234,5", true, "1.234,50"},
      {TModel::ckCurrency, "-0,5", true, "-0,50"},
      {TModel::ckCurrency, "", true, ""},
      {TModel::ckCurrency, "abc", false, ""},
      {TModel::ckRebate, "12,3456", true, "12,346"},
      {TModel::ckRebate, "", true, "0"},
      {TModel::ckInteger, "25", true, "25"},
      {TModel::ckInteger, "-1", false, ""},
      {TModel::ckScaleNo, "2,5", false, ""},
      {TModel::ckText, " a ", true, " a "},
  };
  for (const TCase& c : lCases) {
    const auto lValue = TModel::ParseValue(c.Kind, QString::fromUtf8(c.Text), lGerman);
    // No value means the text was refused, which differs from an accepted empty one. A mismatch
    // ends the whole test, so later cases do not run.
    ASSERT_EQ(lValue.has_value(), c.Valid) << c.Text;
    if (lValue) {
      EXPECT_EQ(TModel::FormatValue(c.Kind, *lValue, lGerman), QString::fromUtf8(c.Shown)) << c.Text;
    }
  }
}

}  // namespace
