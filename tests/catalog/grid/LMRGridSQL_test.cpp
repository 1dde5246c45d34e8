/*
 * Checks the SQL behind the article and document grids, from single condition templates up to the
 * rows a query returns. A template is compared as text plus bound values, while the builders get a
 * TLMRGridQueryInput with tree, node page, filter and language, and their queries are mostly run
 * on the fixture's database. Changing the result type of the same input and building again gives
 * the list, the count, the search or the keys of one selection. The tests rely on this to show
 * that these forms agree.
 */
#include "catalog/grid/LMRGridSQL.h"

#include <gtest/gtest.h>

#include "GridCatalogFixture.h"
#include "catalog/filter/DefaultFilter.h"
#include "foundation/db/DBDataset.h"

namespace {

// Values become "?" and travel beside the text, whereas table names are written into it, because
// SQL cannot bind an identifier.
TEST(FillConditionTemplate, PlaceholdersBecomeBoundValuesOrQuotedNames) {
  // The double quote inside N"1 would end a Jet literal early if it were pasted into the text.
  // Bound as a value it arrives unchanged. The keys are in lower case, and [TREETYPE] still has to
  // find [treetype].
  const QHash<QString, QVariant> lValues{
      {"[treetype]", qint64(3)}, {"[nodeid]", "N\"1"}, {"[datapage]", "F"}};
  const QHash<QString, QString> lNames{{"[referencetable]", "\"REF\""}};
  // Text and Values belong together by position: the first "?" takes the first value, so their
  // order is part of the result.
  struct tCase {
    const char* what;
    QString Jet;
    QString Text;
    QVariantList Values;
  } const kCases[] = {
      {"quoted placeholder with its quotes",
       "[ReferenceTable].NodeID = \"[NodeID]\"",
       "\"REF\".NodeID = ?",
       {"N\"1"}},
      {"bare placeholder, any case",
       "[referencetable].TreeType = [TREETYPE]",
       "\"REF\".TreeType = ?",
       {qint64(3)}},
      {"values in the order of the text",
       "[DataPage] = 'x' AND \"[NodeID]\" = [TreeType]",
       "? = 'x' AND ? = ?",
       {"F", "N\"1", qint64(3)}},
      {"placeholder inside a longer literal", "A = \"K_[NodeID]_x\"", "A = ('K_' || ? || '_x')", {"N\"1"}},
      {"unknown names stay", "[Other].X = [Unknown]", "[Other].X = [Unknown]", {}},
      {"Jet text is translated first",
       "A Like \"[NodeID]*\" AND B = True",
       "A Like (? || '%') ESCAPE '\\' AND B = 1",
       {"N\"1"}},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A placeholder inside a literal splits it: "K_[NodeID]_x" becomes 'K_' || ? || '_x', which
    // yields K_N"1_x at run time. In the Like case the Jet star turns into '%' outside the bound
    // value, and True turns into 1.
    const TSQLCondition lResult = FillConditionTemplate(c.Jet, lValues, lNames);
    EXPECT_EQ(lResult.Text, c.Text);
    EXPECT_EQ(lResult.Values, c.Values);
  }
}

class GridSQLTest : public GridCatalogTest {
 protected:
  // Runs the query and collects one column in row order. It returns a value, so gtest's ASSERT
  // macros cannot be used here; failures are recorded with EXPECT and followed by an early return.
  QStringList Run(const TLMRGridQuery& pQuery, const QString& pField = "PartNo") {
    QStringList lRows;
    EXPECT_TRUE(pQuery.DB);
    if (!pQuery.DB) return lRows;
    auto lDS = pQuery.DB->GetForwardDataset(pQuery.SQL.Text, dsSQL, pQuery.SQL.Values);
    EXPECT_TRUE(lDS) << pQuery.SQL.Text.toStdString();
    if (!lDS) return lRows;
    // "<null>" keeps a null field apart from an empty one in the compared lists.
    for (; !lDS->Eof(); lDS->Next()) lRows << lDS->AsString(pField).value_or("<null>");
    // Checked after the loop, because a read that breaks off could otherwise pass for a shorter
    // list.
    EXPECT_FALSE(lDS->Failed());
    return lRows;
  }
  TSQLCondition TextFilter(int pChoice, const QString& pValue) {
    // pChoice is a position in the shared list of choices and is not range-checked, so reordering
    // that list changes which filter the cases below use.
    const TLMRDefaultFilterChoice& c = DefaultFilterChoices()[size_t(pChoice)];
    return DefaultFilterCondition(
        &backend, "Data_", TLMRDefaultFilterEntry(c.Table, c.Field, true, c.CompareType, c.DefaultText),
        pValue);
  }
  TLMRGridQueryBuilder builder{&backend};
};

TEST_F(GridSQLTest, NodePagesFiltersAndConditions) {
  // This condition names the table TFD, so it can work only in a query that joins it. The case
  // with page "TRUE" has no such join and expects the condition to be dropped, giving the whole
  // table.
  const TSQLCondition lTecData = TSQLCondition::Create("\"TFD\".\"Key01\" = ?", {"016"});
  struct tCase {
    const char* what;
    TLMRTreeType* tree;
    tLMRNodeDataPageItem* page;
    TLMRGridFilterKind kind;
    TSQLCondition filter;
    TSQLCondition additional;
    QStringList rows;
  };
  // The case with OR shows why a data link needs its own brackets. Read as PG2 OR (PG3 AND
  // number), it would also list 7QX2 100-1AA02 and -1AA03, although the text filter asks for
  // -1AA04. The cases with a quote, a percent sign or a column name as typed value show that user
  // text is compared as data and never read as SQL.
  const tCase kCases[] = {
      {"reference page \"*\"", ordering, Page("N1", "F", "*"), gfkNone, {}, {}, kN1},
      {"reference page without items", ordering, Page("N1", "F", nullptr), gfkNone, {}, {}, kN1},
      {"the page id is a condition too", ordering, Page("N1", "Z", "*"), gfkNone, {}, {}, {"7QX2 200-2BB10"}},
      {"a node id naming a column is a value",
       ordering,
       Page("NodeID", "F", "*"),
       gfkNone,
       {},
       {},
       {"7QX2 200-2BB10", "7QX2 200-2BB11"}},
      {"TRUE lists the whole table", ordering, Page("N1", "F", "TRUE"), gfkNone, {}, {}, kAll},
      {"true in any case", plain, Page("N1", "F", "true"), gfkNone, {}, {}, kAll},
      {"\"*\" without reference table lists nothing", plain, Page("N1", "F", "*"), gfkNone, {}, {}, {}},
      {"Jet data link",
       ordering,
       Page("N1", "F",
            "[Data_ArticleData].PriceGroup = \"PG2\" Or [Data_ArticleData].PartNo Like \"*3CC.?\""),
       gfkNone,
       {},
       {},
       {"7QX2 100-1AA02", "7QX2 100-1AA03", "7QX2 300-3CC.0"}},
      {"a data link with OR stays apart from the other conditions",
       ordering,
       Page("N1", "F", "PriceGroup = \"PG2\" Or PriceGroup = \"PG3\""),
       gfkText,
       TextFilter(1, "7QX2 100-1AA04"),
       {},
       {"7QX2 100-1AA04"}},
      {"no node: the whole table", ordering, nullptr, gfkNone, {}, {}, kAll},
      {"text filter: number from the left",
       ordering,
       Page("N1", "F", "*"),
       gfkText,
       TextFilter(1, "7qx2 100-1aa0"),
       {},
       kN1},
      {"text filter: wildcard typed",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkText,
       TextFilter(1, "7QX2 *-2BB"),
       {},
       {"7QX2 200-2BB10", "7QX2 200-2BB11"}},
      {"text filter: % typed matches itself",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkText,
       TextFilter(1, "7QX2 %"),
       {},
       {}},
      {"text filter: a quote is part of the value",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkText,
       TextFilter(4, "PG1\" OR \"1\" = \"1"),
       {},
       {}},
      {"text filter: a value naming a column",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkText,
       TextFilter(4, "ListCode"),
       {},
       {"7QX2 200-2BB11"}},
      {"text filter: description anywhere, data language only",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkText,
       TextFilter(6, "motor"),
       {},
       {"7QX2 100-1AA02"}},
      {"text filter ignored while the tech-data filter is in force",
       ordering,
       Page("N1", "F", "*"),
       gfkTecData,
       {},
       {},
       kN1},
      {"tech-data filter joins its table",
       ordering,
       Page("N1", "F", "*"),
       gfkTecData,
       lTecData,
       {},
       {"7QX2 100-1AA01"}},
      {"tech-data condition without reference join is not used",
       ordering,
       Page("N1", "F", "TRUE"),
       gfkTecData,
       lTecData,
       {},
       kAll},
      {"additional condition",
       ordering,
       Page("N1", "F", "*"),
       gfkNone,
       {},
       TSQLCondition::Create("\"Data_ArticleData\".\"EAN\" = ?", {"40003"}),
       {"7QX2 100-1AA03"}},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new input for each case, so that no result type or filter is carried over from the case
    // before.
    TLMRGridQueryInput lInput;
    lInput.Tree = c.tree;
    lInput.Node = c.page;
    lInput.FilterKind = c.kind;
    lInput.Filter = c.filter;
    lInput.Additional = c.additional;
    lInput.DataLanguage = "DE";
    EXPECT_EQ(Run(builder.GetSQLForPartNoGrid(lInput)), c.rows);
    lInput.ResultType = srtCount;
    // The count comes back as a single row, also when nothing matches; the expected list is then
    // "0" and not an empty list.
    EXPECT_EQ(Run(builder.GetSQLForPartNoGrid(lInput), "NCount"),
              QStringList{QString::number(c.rows.size())});
    lInput.ResultType = srtSearch;
    EXPECT_EQ(Run(builder.GetSQLForPartNoGrid(lInput)), c.rows);
    // The same numbers, in no particular order.
    lInput.ResultType = srtKeys;
    QStringList lKeys = Run(builder.GetSQLForPartNoGrid(lInput));
    lKeys.sort();
    QStringList lSorted = c.rows;
    lSorted.sort();
    EXPECT_EQ(lKeys, lSorted);
  }
}

TEST_F(GridSQLTest, GridColumnsAndOptionalTables) {
  TLMRGridQueryInput lInput;
  lInput.Tree = ordering;
  lInput.Node = Page("N1", "F", "*");
  lInput.DataLanguage = "DE";
  TLMRGridQuery lQuery = builder.GetSQLForPartNoGrid(lInput);
  auto lDS = lQuery.DB->GetDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
  ASSERT_TRUE(lDS);
  for (const char* lField :
       {"PartNo", "DescriptionLong", "DescriptionShort", "DescriptionSearch", "ImageSubtitle", "Image",
        "ImageSize", "CustPartNo", "PartNoSuccessorType", "PartNoSuccessor", "CanOrder"})
    EXPECT_TRUE(lDS->FieldExists(lField)) << lField;
  // A dataset opens on its first row, so this step reaches the second article. The two steps
  // further down lead to the fourth, which has a successor.
  lDS->Next();
  EXPECT_EQ(lDS->AsString("CustPartNo").value_or(""), "K-4711");
  EXPECT_EQ(lDS->AsString("DescriptionShort").value_or(""), "Kurz 1");
  EXPECT_EQ(lDS->AsInteger("ImageSize").value_or(0), 4);
  EXPECT_EQ(lDS->AsInteger("CanOrder").value_or(-1), 1);
  lDS->Next();
  lDS->Next();
  EXPECT_EQ(lDS->AsString("PartNoSuccessor").value_or(""), "7QX2 100-1AA09");

  // Without the optional tables the columns are stand-ins; a tree without ordering gives CanOrder 0.
  lInput.Tree = plain;
  lInput.Node = Page("N1", "F", "TRUE");
  // Without optional tables the query must not join, yet its columns have to stay readable for the
  // grid.
  lInput.Tables = {};
  lQuery = builder.GetSQLForPartNoGrid(lInput);
  EXPECT_FALSE(lQuery.SQL.Text.contains("JOIN")) << lQuery.SQL.Text.toStdString();
  lDS = lQuery.DB->GetDataset(lQuery.SQL.Text, dsSQL, lQuery.SQL.Values);
  ASSERT_TRUE(lDS);
  EXPECT_EQ(lDS->AsInteger("CanOrder").value_or(-1), 0);
  EXPECT_EQ(lDS->AsString("DescriptionLong").value_or("x"), "");
  EXPECT_EQ(lDS->AsInteger("ImageSize").value_or(-1), 0);

  // The count joins only what a condition could need.
  lInput.Tables = TLMRTablesForSQL::All();
  lInput.ResultType = srtCount;
  EXPECT_EQ(builder.GetSQLForPartNoGrid(lInput).SQL.Text,
            "SELECT COUNT(\"Data_ArticleData\".\"PartNo\") AS NCount FROM \"Data_ArticleData\"");
  // The condition names no table at all, and the joins still appear: the presence of a condition
  // is enough to bring them in.
  lInput.Additional = TSQLCondition::Create("1 = 1");
  EXPECT_TRUE(builder.GetSQLForPartNoGrid(lInput).SQL.Text.contains("LEFT JOIN"));
}

// A tree whose prefix leads to no article table gives an empty query and a null handler, so
// callers have to test for both before they run anything.
TEST_F(GridSQLTest, WithoutArticleTableTheTextIsEmpty) {
  TLMRTreeType* lOther = treeData.AddTreeType(7, 1.0f, 3, {}, "Missing_", "", "", "", "");
  TLMRGridQueryInput lInput;
  lInput.Tree = lOther;
  EXPECT_TRUE(builder.GetSQLForPartNoGrid(lInput).IsEmpty());
  EXPECT_EQ(builder.GetDBHandlerForPartNoGrid(lOther), nullptr);
  EXPECT_NE(builder.GetDBHandlerForPartNoGrid(ordering), nullptr);
}

TEST_F(GridSQLTest, DocumentQueryAndFieldLists) {
  TLMRDocumentGridQueryBuilder lDocuments(&backend);
  TLMRGridQueryInput lInput;
  lInput.Tree = ordering;
  lInput.Node = Page("N1", "F", "*");
  EXPECT_EQ(Run(lDocuments.GetSQLForPartNoGrid(lInput), "DocTextStart"),
            (QStringList{"Anleitung...", "Betriebsanleitung Leistungsschalter..."}));
  lInput.ResultType = srtCount;
  EXPECT_EQ(Run(lDocuments.GetSQLForPartNoGrid(lInput), "NCount"), QStringList{"2"});

  // The field list query returns columns but no rows. The dataset is at its end at once, and its
  // field names can still be read.
  const TLMRGridQuery lFields = lDocuments.FieldListQuery();
  auto lDS = lFields.DB->GetForwardDataset(lFields.SQL.Text, dsSQL, lFields.SQL.Values);
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->Eof());
  EXPECT_EQ(lDS->FieldNames(), (QStringList{"TreeType", "Version", "NodeID", "DocTextStart"}));

  const TLMRGridQuery lArticleFields = builder.FieldListQuery();
  lDS = lArticleFields.DB->GetForwardDataset(lArticleFields.SQL.Text, dsSQL, lArticleFields.SQL.Values);
  ASSERT_TRUE(lDS);
  EXPECT_TRUE(lDS->Eof());
  EXPECT_TRUE(lDS->FieldExists("CanOrder"));
  EXPECT_TRUE(lDS->FieldExists("DescriptionLong"));
}

}  // namespace
