// The field choice over the demo release's custom cart catalogue: the
// catalogue's defaults after filling and after a reset, stored selections
// and renames, the rules of a target name, and the item model's contract
// through fill, check, rename and reset.
#include "exchange/cart/ExportFieldsTreeModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "LogCapture.h"
#include "demo/DemoCartExport.h"

using M = TExportFieldsTreeModel;

namespace {

// The loader is declared first and so outlives the model filled from its entries; the tester is
// declared last and goes before the model it watches.
struct FieldChoice : ::testing::Test {
  TConvertCustomFieldsLoader Loader;
  M Model;
  std::unique_ptr<QAbstractItemModelTester> Tester;

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running on an empty model.
    ASSERT_TRUE(Loader.InitFromData(DemoCartCustomCatalogue())) << Loader.LastError().toStdString();
    // Attached before the fill, so that the signals of the fill itself are checked. In Fatal mode
    // a broken model contract aborts the run.
    Tester = std::make_unique<QAbstractItemModelTester>(
        &Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Model.FillFieldList(Loader.ExportFields());
  }
  // Looks the row up afresh on each call, so the tests need not hold indexes across changes of the
  // model.
  QModelIndex Row(const char* pName) const { return Model.FindRow(pName, Qt::CaseSensitive); }
  QStringList Order() const {
    QStringList lNames;
    Model.ForEachRow([&](const QModelIndex& pRow) { lNames << Model.Text(pRow, M::colName); });
    return lNames;
  }
  // Renames as a view's editor does, through setData with the edit role, so the target name rules
  // apply. SetValue would bypass them.
  bool Rename(const char* pName, const QString& pText) {
    return Model.setData(Model.Cell(Row(pName), M::colFieldname), pText, Qt::EditRole);
  }
};

TEST_F(FieldChoice, FilledWithTheCataloguesDefaults) {
  // Sorted by their sort order on each level; groups beside fields.
  EXPECT_EQ(Order().join(','), "article,partno,qty,text,freetext,prices,posprice,listprice");
  // "article" is partially checked because two of the six fields below it, "partno" and "qty", are
  // selected by default. An empty target name marks a group.
  struct TCase {
    const char* vName;
    Qt::CheckState vState;
    bool vEnabled;
    bool vEditable;
    const char* vTarget;
  } const lCases[] = {
      {"article", Qt::PartiallyChecked, true, false, ""},
      {"partno", Qt::Checked, false, false, "MLFB"},
      {"qty", Qt::Checked, true, true, "Menge"},
      {"text", Qt::Unchecked, true, true, "Text"},
      {"prices", Qt::Unchecked, true, false, ""},
      {"listprice", Qt::Unchecked, true, true, "Listenpreis"},
  };
  for (const TCase& c : lCases) {
    const QModelIndex lRow = Row(c.vName);
    SCOPED_TRACE(c.vName);
    ASSERT_TRUE(lRow.isValid());
    EXPECT_EQ(Model.CheckState(lRow), c.vState);
    EXPECT_EQ(Model.IsEnabled(lRow), c.vEnabled);
    // The flags are asked of the target name cell, the one that can be edited; groups and the
    // disabled "partno" refuse it.
    EXPECT_EQ(bool(Model.flags(Model.Cell(lRow, M::colFieldname)) & Qt::ItemIsEditable), c.vEditable);
    EXPECT_EQ(Model.TargetName(lRow), c.vTarget);
    EXPECT_EQ(Model.IsField(lRow), *c.vTarget != 0);
  }
  EXPECT_EQ(Model.GetCheckedItems(), "partno|qty");
  // Partially checked groups do not count, just the fields.
  EXPECT_EQ(Model.GetCheckedItemsCount(), 2);
  // Without a text hook a caption is the target name; the shown columns.
  EXPECT_EQ(Model.Text(Row("qty"), M::colCaption), "Menge");
  EXPECT_TRUE(Model.IsColumnVisible(M::colCaption) && Model.IsColumnVisible(M::colFieldname));
  EXPECT_FALSE(Model.IsColumnVisible(M::colName) || Model.IsColumnVisible(M::colDefaultFieldname));
  EXPECT_EQ(Model.CheckColumn(), M::colCaption);
  EXPECT_EQ(Model.headerData(M::colFieldname, Qt::Horizontal).toString(), "Zielname");
  // The group marked to open is open, the other closed.
  EXPECT_TRUE(Model.IsExpanded(Row("article")));
  EXPECT_EQ(Model.ImageIndex(Row("article")), TExportTreeListModel::iiGroupOpen);
  EXPECT_FALSE(Model.IsExpanded(Row("prices")));
  EXPECT_EQ(Model.ImageIndex(Row("prices")), TExportTreeListModel::iiGroupClosed);
  EXPECT_EQ(Model.ImageIndex(Row("qty")), TExportTreeListModel::iiField);
  EXPECT_EQ(Model.Text(Row("posprice"), M::colFieldSource), "POSPRICE");
  EXPECT_EQ(Model.Text(Row("posprice"), M::colDatatype), "FLOAT");
}

TEST_F(FieldChoice, AFieldTheUserMayNotChangeKeepsItsState) {
  // Three ways to change the row are refused: the direct call, a click in a view and a rename.
  EXPECT_FALSE(Model.SetChecked(Row("partno"), false));
  EXPECT_FALSE(Model.setData(Row("partno"), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(Rename("partno", "Nummer"));
  // Unchecking the group passes over "partno" and clears the rest, here "qty". The group therefore
  // stays partially checked.
  Model.SetChecked(Row("article"), false);
  EXPECT_EQ(Model.GetCheckedItems(), "partno");
  EXPECT_EQ(Model.CheckState(Row("article")), Qt::PartiallyChecked);
  Model.SetChecked(Row("article"), true);
  // Checking "article" reaches down through "prices" as well, so "posprice" and "listprice" are in
  // the list.
  EXPECT_EQ(Model.GetCheckedItems(), "partno|qty|text|freetext|posprice|listprice");
  EXPECT_EQ(Model.CheckState(Row("article")), Qt::Checked);
  // A stored selection naming it changes nothing either.
  Model.UncheckAll();
  // UncheckAll clears "partno" although it is disabled. The stored "PARTNO" would have to switch
  // it on again, which a disabled row refuses, so "qty" alone is left.
  Model.SetCheckedItems("PARTNO|qty");
  EXPECT_EQ(Model.GetCheckedItems(), "qty");
}

TEST_F(FieldChoice, AStaleSelectionRestoresTheRest) {
  // A stored selection adds to what is checked: "partno" and "qty" stay from the defaults, the
  // unknown name is skipped, and "LISTPRICE" is found without case.
  Model.SetCheckedItems("text|removedfield|LISTPRICE");
  EXPECT_EQ(Model.GetCheckedItems(), "partno|qty|text|listprice");
  // One of its two fields is checked.
  EXPECT_EQ(Model.CheckState(Row("prices")), Qt::PartiallyChecked);
}

TEST_F(FieldChoice, TargetNameRules) {
  // The expected message is a sentence, a line break and the list of forbidden characters.
  const QString lForbidden =
      "Der Feldname darf keines der nachfolgenden Zeichen enthalten:\r\n[ ] . , \" + |";
  // vTarget is the target name after the attempt: the old one if it was refused. Accepted names
  // are trimmed, a blank one brings back the default, and 70 characters are cut to 64 instead of
  // being refused.
  struct TCase {
    QString vText;
    bool vAccepted;
    QString vTarget;
  } const lCases[] = {
      {"Preis.netto", false, "Listenpreis"},
      {"Preis netto", true, "Preis netto"},
      {"  Preis brutto ", true, "Preis brutto"},
      {"   ", true, "Listenpreis"},
      {"", true, "Listenpreis"},
      {"[Preis]", false, "Listenpreis"},
      {"Preis,netto", false, "Listenpreis"},
      {"Preis\"netto", false, "Listenpreis"},
      {"Preis+netto", false, "Listenpreis"},
      {"Preis|netto", false, "Listenpreis"},
      {"Preis-netto_1 (EUR)", true, "Preis-netto_1 (EUR)"},
      {QString(70, 'x'), true, QString(64, 'x')},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vText.toStdString());
    QString lName;
    QString lError;
    // CheckTargetName judges a name without storing it; the rename further down does the storing.
    EXPECT_EQ(Model.CheckTargetName(Row("listprice"), c.vText, lName, lError), c.vAccepted);
    EXPECT_EQ(lError, c.vAccepted ? QString() : lForbidden);
    // Puts the default back before each attempt. Otherwise a refused name would leave the accepted
    // one of an earlier case, such as "Preis netto", and the comparison with "Listenpreis" would
    // fail.
    Model.SetValue(Row("listprice"), M::colFieldname, "Listenpreis");
    EXPECT_EQ(Rename("listprice", c.vText), c.vAccepted);
    EXPECT_EQ(Model.TargetName(Row("listprice")), c.vTarget);
  }
  // The message through the text hook.
  Model.OnGetLString = [](const QString& pKey, const QString&, const QString& pDefault) {
    // The hook replaces the sentence alone; the list of characters is still appended after it.
    return pKey == "IDCONVERT_ERROR_FIELDNAMENOTVALID" ? QString("Not allowed:") : pDefault;
  };
  QString lName;
  QString lError;
  EXPECT_FALSE(Model.CheckTargetName(Row("qty"), "a.b", lName, lError));
  EXPECT_EQ(lError, "Not allowed:\r\n[ ] . , \" + |");
}

TEST_F(FieldChoice, ChangedNamesListOnlyWhatDiffersFromTheDefault) {
  EXPECT_TRUE(Rename("listprice", "LP"));
  EXPECT_TRUE(Rename("qty", "Anzahl"));
  // The names come in tree order, not in the order of the renames: "listprice" was renamed first
  // but is listed second. The values follow the same order, so the two texts pair by position.
  EXPECT_EQ(Model.GetChangedItemNames(), "qty|listprice");
  EXPECT_EQ(Model.GetChangedItemValues(), "Anzahl|LP");
  // Typing the default name by hand counts as no change, so "qty" leaves the list.
  EXPECT_TRUE(Rename("qty", "Menge"));
  EXPECT_EQ(Model.GetChangedItemNames(), "listprice");
  EXPECT_EQ(Model.GetChangedItemValues(), "LP");
  // An empty name restores the default, which empties both texts.
  EXPECT_TRUE(Rename("listprice", ""));
  EXPECT_EQ(Model.GetChangedItemNames(), "");
  EXPECT_EQ(Model.GetChangedItemValues(), "");
}

TEST_F(FieldChoice, StoredRenamesPairByPosition) {
  // Names and values are split at "|" and paired by position. A skipped name uses up its value: in
  // "gone|qty" with "X|Anzahl" the "X" is lost and "qty" still gets "Anzahl". Surplus parts on
  // either side are ignored.
  struct TCase {
    const char* vNames;
    const char* vValues;
    const char* vChangedNames;
    const char* vChangedValues;
  } const lCases[] = {
      {"qty|listprice", "Anzahl|LP", "qty|listprice", "Anzahl|LP"},
      {"QTY", "Anzahl", "qty", "Anzahl"},
      {"qty|text|listprice", "Anzahl", "qty", "Anzahl"},             // names beyond the values
      {"qty", "Anzahl|LP", "qty", "Anzahl"},                         // values beyond the names
      {"gone|qty", "X|Anzahl", "qty", "Anzahl"},                     // unknown name
      {"partno|qty", "Nummer|Anzahl", "qty", "Anzahl"},              // not to be changed
      {"qty|text", "An.zahl|Beschreibung", "text", "Beschreibung"},  // refused name
      {"qty|text", "Menge|", "", ""},                                // defaults
      {"", "Anzahl", "", ""},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vNames);
    // Renames of the case before would otherwise stay, since a stored list changes just the fields
    // it names.
    Model.ResetToDefault();
    Model.SetChangedItemValues(c.vNames, c.vValues);
    EXPECT_EQ(Model.GetChangedItemNames(), c.vChangedNames);
    EXPECT_EQ(Model.GetChangedItemValues(), c.vChangedValues);
  }
}

TEST_F(FieldChoice, ResetRestoresTheCataloguesDefaults) {
  // Alters check states, a target name and the open groups, so that the reset has each of them to
  // restore.
  Model.SetChecked(Row("qty"), false);
  Model.SetChecked(Row("prices"), true);
  ASSERT_TRUE(Rename("text", "Beschreibung"));
  Model.SetExpanded(Row("article"), false);
  Model.SetExpanded(Row("prices"), true);
  // Proves the changes took hold before the reset: "qty" is gone, both prices are in, and "partno"
  // stays as it is disabled.
  ASSERT_EQ(Model.GetCheckedItems(), "partno|posprice|listprice");
  Model.ResetToDefault();
  EXPECT_EQ(Model.GetCheckedItems(), "partno|qty");
  EXPECT_EQ(Model.GetChangedItemNames(), "");
  EXPECT_EQ(Model.TargetName(Row("text")), "Text");
  EXPECT_TRUE(Model.IsExpanded(Row("article")));
  // The reset restores the check state without enabling the row.
  EXPECT_FALSE(Model.IsEnabled(Row("partno")));
  EXPECT_EQ(Model.CheckState(Row("prices")), Qt::Unchecked);
  EXPECT_EQ(Model.CheckState(Row("article")), Qt::PartiallyChecked);
  // A field selected by default is selected again even after the user
  // unchecked it.
  Model.SetChecked(Row("qty"), false);
  Model.ResetToDefault();
  // The selection is added on top of the restored defaults, so "qty" is back although the text
  // does not name it.
  Model.SetCheckedItems("text");
  EXPECT_EQ(Model.GetCheckedItems(), "partno|qty|text");
}

TEST(FieldChoiceCatalogue, AFieldOfAMissingGroupGoesToTheTop) {
  TConvertCustomFieldsLoader lLoader;
  ASSERT_TRUE(
      lLoader.InitFromData("<exportDefinition><groups><group><name>g</name></group></groups><items>"
                           "<item><group>g</group><name>a</name><defaultFieldname>A</"
                           "defaultFieldname><sortOrder>2</sortOrder></item>"
                           "<item><group>nowhere</group><name>b</name><defaultFieldname>B</defaultFieldname>"
                           "<defaultSelected>Y</defaultSelected><sortOrder>1</sortOrder></item>"
                           "</items></exportDefinition>"));
  // Created before the fill, so that the message about the missing group is caught.
  TLogCapture lLog;
  M lModel;
  QAbstractItemModelTester lTester(&lModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
  lModel.FillFieldList(lLoader.ExportFields());
  // Counts the top level alone: "g" and the stray "b". Field "a" lies below "g".
  ASSERT_EQ(lModel.rowCount(), 2);
  EXPECT_EQ(lModel.Text(lModel.index(0, 0), M::colName), "g");  // sort order 0
  EXPECT_EQ(lModel.Text(lModel.index(1, 0), M::colName), "b");
  // The stray field keeps its default selection after being moved to the top.
  EXPECT_EQ(lModel.GetCheckedItems(), "b");
  EXPECT_TRUE(lLog.Contains("\"nowhere\" of \"b\" is missing")) << lLog.Lines().join('\n').toStdString();
  // Checking the group checks its field; filling again starts afresh.
  lModel.SetChecked(lModel.index(0, 0), true);
  // "a" comes first, because the list follows the tree and not the order of checking.
  EXPECT_EQ(lModel.GetCheckedItems(), "a|b");
  // Filling with an empty list removes the old rows and with them the selection.
  lModel.FillFieldList({});
  EXPECT_EQ(lModel.rowCount(), 0);
  EXPECT_EQ(lModel.GetCheckedItems(), "");
}

}  // namespace
