/*
 * Checks the grid controller on rows held in memory, so no database takes part. A view definition
 * parsed from a piece of XML says which fields make up a column, the rows supply the values, and
 * hooks supply translated, calculated and formatted text. The definition and the rows are passed
 * by address and stay alive in the test body. Selection and key lookup need the key fields to be
 * set and rows to be present.
 */
#include "catalog/grid/LMRGridController.h"

#include <gtest/gtest.h>

#include <QHash>
#include <pugixml.hpp>

namespace {

// Rows given as field → value maps.
class TFakeRows : public TLMRGridRows {
 public:
  explicit TFakeRows(std::vector<QHash<QString, QVariant>> pRows) : vRows(std::move(pRows)) {}
  int RowCount() const override { return int(vRows.size()); }
  // Answers from the first row alone, so that row has to carry the fields a test relies on;
  // without rows no field exists.
  bool HasField(const QString& pName) const override { return !vRows.empty() && vRows[0].contains(pName); }
  QVariant Value(int pRow, const QString& pName) const override {
    return pRow >= 0 && pRow < RowCount() ? vRows[size_t(pRow)].value(pName) : QVariant();
  }

 private:
  std::vector<QHash<QString, QVariant>> vRows;
};

tLMRViewDefinition Definition(const char* pColumns) {
  const QByteArray lXML = QByteArray("<griddef><id>Test</id>") + pColumns + "</griddef>";
  pugi::xml_document lDoc;
  // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one.
  EXPECT_TRUE(lDoc.load_string(lXML.constData()));
  tLMRViewDefinition lDefinition;
  EXPECT_TRUE(lDefinition.Load(lDoc));
  return lDefinition;
}

TEST(GridController, CellTextsFromValueParts) {
  const tLMRViewDefinition lDefinition = Definition(
      // 0: number with the customer's number in brackets
      "<column><text><headercaption type=\"1\">IDNo</headercaption><field>PartNo</field></text>"
      "<text><forecaption always=\"0\">(</forecaption><field>CustPartNo</field>"
      "<aftcaption always=\"0\">)</aftcaption><crlf>0</crlf></text></column>"
      // 1: integer with fore caption always shown, and a currency value
      "<column><text><forecaption>Min. </forecaption><field>MinQty</field><datatype>Integer</datatype>"
      "<crlf "
      "always=\"0\"/></text><text><field>Price</field><datatype>Currency</datatype><crlf>0</crlf></text>"
      "</column>"
      // 2: calculated values through the hook and a formatter mask
      "<column><text><field type=\"1\">CP</field><formatmask>PRICE</formatmask><crlf always=\"0\"/></text>"
      "<text><field type=\"1\">CONDINFO</field></text></column>"
      // 3: a picture with a hint from the parts after the first
      "<column type=\"image\"><text><headercaption>Bild</headercaption><field>Image</field></text>"
      "<text><field>DescriptionShort</field></text></column>");
  const TFakeRows lRows({{{"PartNo", "7QX2 100-1AA00"},
                          {"CustPartNo", "K-1"},
                          {"MinQty", 5},
                          {"Price", 12.5},
                          {"DescriptionShort", "Schütz"}},
                         {{"PartNo", "7QX2 100-1AA01"},
                          {"CustPartNo", QVariant()},
                          {"MinQty", QVariant()},
                          {"Price", "auf Anfrage"},
                          {"DescriptionShort", QVariant()}}});
  tLMRGridController lGrid;
  ASSERT_TRUE(lGrid.LoadGridDef(&lDefinition));
  lGrid.SetRows(&lRows);
  // The angle brackets tell a translated caption from a literal one: column 0 has type 1 and comes
  // out bracketed, while column 3 has no type and stays Bild.
  lGrid.ONLangISOHook = [](const QString& pKey, const QString&, const QString&) { return "<" + pKey + ">"; };
  lGrid.OnGetCalcDataHook = [](const QString& pName, int pRow) -> QVariant {
    if (pName == "CP") return pRow == 0 ? QVariant("10,00 EUR") : QVariant();
    return pRow == 0 ? QVariant("Rabatt 1: 5%\r\nMetall: 1,00 EUR ") : QVariant("");
  };
  lGrid.OnGridTextFormatter = [](const QString&, const QString& pValue, const QString& pMask) {
    // An empty value shows its mask, so [PRICE] proves that the formatter is called although CP
    // has no value in row 1. CONDINFO has no mask, and empty brackets would appear if its empty
    // text came here too.
    return pValue.isEmpty() ? "[" + pMask + "]" : pValue;
  };
  // The tag is the column number. In the first case the part number is followed by a break, as its
  // part has no crlf element, then by the opening bracket, K-1 and the closing bracket, whose crlf
  // of 0 adds no break.
  struct tCase {
    int tag, row;
    QString text;
  } const kCases[] = {
      {0, 0, "7QX2 100-1AA00\r\n(K-1)"},
      {0, 1, "7QX2 100-1AA01"},    // captions left out beside an empty value; trailing break cut
      {1, 0, "Min. 5\r\n12,50"},   // the user's number format
      {1, 1, "Min. auf Anfrage"},  // a currency value that is text stays; no break after an empty value
      {2, 0, "10,00 EUR\r\nRabatt 1: 5%\r\nMetall: 1,00 EUR"},
      {2, 1, "[PRICE]"},
      {3, 0, ""},   // pictures have no text
      {9, 0, ""},   // tag out of range
      {-1, 0, ""},  // a field column
  };
  for (const tCase& c : kCases)
    EXPECT_EQ(lGrid.GetCellText(c.tag, c.row).toStdString(), c.text.toStdString()) << c.tag << "/" << c.row;
  EXPECT_EQ(lGrid.GetCellHint(3, 0), "Schütz");
  EXPECT_EQ(lGrid.GetCellHint(3, 1), "");
  EXPECT_EQ(lGrid.HeaderText(0), "<IDNo>");
  EXPECT_EQ(lGrid.HeaderText(3), "Bild");
  EXPECT_EQ(lGrid.BoundField(0), "PartNo");
  EXPECT_EQ(lGrid.BoundField(2), "");  // calculated parts only: no bound field
  EXPECT_EQ(lGrid.BoundField(3), "Image");
}

TEST(GridController, RowHeights) {
  // Values 1 and 9 count text lines, so 9 lines at 120 ppi give 9 × (3 + 21) = 216. The values 10
  // and 64 are the height itself, 0 gives 0, and -1 sets the flag and leaves the height at 0.
  struct tCase {
    int value, fontHeight, ppi;
    TLMRGridRowHeight height;
  } const kCases[] = {
      {3, -11, 96, {false, 51}},  // Tahoma 8 pt: 3 × (3 + 14)
      {1, -11, 96, {false, 17}}, {9, -13, 120, {false, 9 * (3 + 21)}}, {0, -11, 96, {false, 0}},
      {-1, -11, 96, {true, 0}},  {10, -11, 96, {false, 10}},           {64, -11, 96, {false, 64}},
  };
  for (const tCase& c : kCases)
    EXPECT_EQ(tLMRGridController::RowHeightFor(c.value, c.fontHeight, c.ppi), c.height) << c.value;
}

TEST(GridController, ColumnWidthList) {
  std::vector<std::pair<int, int>> lColumns{{0, 100}, {-1, 5}, {2, 40}, {-99, 21}, {1, 70}};
  EXPECT_EQ(tLMRGridController::ColWidthListText(lColumns), "0,100.2,40.1,70.");
  // The list splits at the dots. "2,55" sets column 2 to 55, "x,9" is skipped as its tag is no
  // number, "1,abc" sets column 1 to 0, and "7,30" names no column here. Column 0 is not in the
  // list and keeps its 100.
  tLMRGridController::ApplyColWidthList("2,55.x,9.1,abc.7,30.", lColumns);
  EXPECT_EQ(lColumns, (std::vector<std::pair<int, int>>{{0, 100}, {-1, 5}, {2, 55}, {-99, 21}, {1, 0}}));
}

TEST(GridController, KeysSelectionAndTheMultiSelectRule) {
  const TFakeRows lRows({{{"PartNo", "AB12"}, {"CanOrder", 1}},
                         {{"PartNo", "7QX2 300-3CC.0"}, {"CanOrder", 1}},
                         {{"PartNo", "CD34"}, {"CanOrder", 0}},
                         {{"PartNo", "EF56"}, {"CanOrder", 1}}});
  tLMRGridController lGrid;
  lGrid.SetPKey("TreeType\r\n\r\nNodeID");
  EXPECT_EQ(lGrid.PKeyFieldCount(), 2);
  EXPECT_EQ(lGrid.GetPKeyFieldName(1), "NodeID");
  EXPECT_EQ(lGrid.GetPKeyFieldName(2), "");
  lGrid.SetPKey("PartNo");
  EXPECT_EQ(lGrid.SelectionCount(), 0);
  lGrid.SetRows(&lRows);
  int lChanges = 0;
  lGrid.OnGridChangeSelection = [&] { ++lChanges; };
  // Selecting by key ignores case and works although multi-selection is still off.
  lGrid.SetPKeyIsSelected("AB12", true);
  EXPECT_TRUE(lGrid.PKeyIsSelected("ab12"));
  lGrid.SetPKeyIsSelected("ab12", true);  // already selected: still one, event anyway
  EXPECT_EQ(lGrid.SelectionCount(), 1);
  EXPECT_EQ(lChanges, 2);
  lGrid.SetPKeyIsSelected("aB12", false);
  EXPECT_EQ(lGrid.SelectionCount(), 0);

  // Mouse and Space both follow the rule: incomplete and non-orderable rows stay out.
  EXPECT_FALSE(lGrid.ToggleRowSelection(0));  // multi-selection off
  lGrid.SetMultiSelectOK(true);
  struct tCase {
    int row;
    bool allowed;
  } const kCases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {7, false}};
  // Toggling inside the loop leaves the permitted rows selected, which the check after it relies
  // on. Row 1 has a dot in its number, row 2 has CanOrder 0 and row 7 does not exist.
  for (const tCase& c : kCases) {
    EXPECT_EQ(lGrid.MultiSelectAllowed(c.row), c.allowed) << c.row;
    EXPECT_EQ(lGrid.ToggleRowSelection(c.row), c.allowed) << c.row;
  }
  EXPECT_EQ(lGrid.Selection(), (QStringList{"AB12", "EF56"}));
  // True means that the toggle was carried out, not that the row is now selected: here it removes
  // AB12.
  EXPECT_TRUE(lGrid.ToggleRowSelection(0));
  EXPECT_EQ(lGrid.Selection(), QStringList{"EF56"});
  lGrid.SetMultiSelectOK(false);
  EXPECT_EQ(lGrid.SelectionCount(), 0);
  // New rows start without selection.
  lGrid.SetMultiSelectOK(true);
  lGrid.ToggleRowSelection(0);
  lGrid.SetRows(&lRows);
  EXPECT_EQ(lGrid.SelectionCount(), 0);
}

TEST(GridController, GotoMatchesEachKeyField) {
  // Rows 1 and 2 differ in TreeType alone, so a lookup that compared only NodeID would return the
  // same row for both.
  const TFakeRows lRows({{{"TreeType", 0}, {"Version", 1.0}, {"NodeID", "N1"}},
                         {{"TreeType", 0}, {"Version", 1.0}, {"NodeID", "N2"}},
                         {{"TreeType", 3}, {"Version", 1.0}, {"NodeID", "N2"}}});
  tLMRGridController lGrid;
  lGrid.SetPKey("TreeType\r\nVersion\r\nNodeID");
  EXPECT_EQ(lGrid.FindRow("0\r\n1\r\nN2"), -1);  // not active
  lGrid.SetRows(&lRows);
  // The key text joins the values with line breaks in the order of the key fields, and version 1.0
  // is written as 1.
  EXPECT_EQ(lGrid.GetPKeyStrFromGridRow(2), "3\r\n1\r\nN2");
  EXPECT_EQ(lGrid.GetPKeyStrFromGridRow(3), "");
  for (int lRow = 0; lRow < 3; ++lRow) EXPECT_EQ(lGrid.FindRow(lGrid.GetPKeyStrFromGridRow(lRow)), lRow);
  EXPECT_EQ(lGrid.FindRow("N2"), -1);
  EXPECT_EQ(lGrid.FindRow("1\r\n1\r\nN2"), -1);
}

}  // namespace
