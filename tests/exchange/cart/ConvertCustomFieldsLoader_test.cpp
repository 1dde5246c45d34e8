// Field catalogues: Booleans and integers with their defaults, groups before
// their subgroups, the first element of a name below an entry in any case,
// caption fallbacks, and catalogues that must be refused.
#include "exchange/cart/ConvertCustomFieldsLoader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates the folder first, since opening a file for writing does not create missing folders. A
// failed ASSERT here leaves just this helper, not the calling test.
void WriteFile(const QString& pPath, const QByteArray& pData) {
  QDir().mkpath(QFileInfo(pPath).path());
  QFile lFile(pPath);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
  lFile.write(pData);
}

// Keys with a text: "IDCAT_Head", "IDCAT_Qty".
QString Texts(const QString& pKey, const QString&, const QString& pDefault) {
  // Two keys have a text. IDCAT_None and IDCAT_Missing come back as the default handed in, which
  // leads the loader to its caption fallbacks.
  if (pKey == QLatin1String("IDCAT_Head")) return QStringLiteral("Kopfdaten");
  if (pKey == QLatin1String("IDCAT_Qty")) return QStringLiteral("Menge");
  return pDefault;
}

// Odd input on purpose-built entries: a sort order of "x" that must become 0, NAME and
// DefaultExpanded in another case, "maybe" as a Boolean, a fieldSource one level deeper inside
// extra, and an element other than item that must not become an entry.
const char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<catalogue>
  <datasetSettings><defaultTableName>Positionen</defaultTableName></datasetSettings>
  <groups>
    <group>
      <name>head</name><captionLocalized>IDCAT_Head</captionLocalized>
      <sortOrder>2</sortOrder><defaultExpanded>Yes</defaultExpanded>
      <groups>
        <group><name>addr</name><captionLocalized>IDCAT_None</captionLocalized><sortOrder>x</sortOrder></group>
        <group><NAME>contact</NAME><DefaultExpanded>no</DefaultExpanded></group>
      </groups>
    </group>
    <group><name>prices</name><defaultExpanded>maybe</defaultExpanded></group>
  </groups>
  <items>
    <item>
      <group>head</group><name>qty</name><defaultSelected>true</defaultSelected><sortOrder>5</sortOrder>
      <editable>F</editable><defaultFieldname>Qty</defaultFieldname><captionLocalized>IDCAT_Qty</captionLocalized>
      <fieldSource>ORDERQTY</fieldSource><datatype>INTEGER</datatype><formatmask>0</formatmask>
    </item>
    <item>
      <name>text</name><defaultFieldname>Text_[*DATALANG*]</defaultFieldname>
      <captionLocalized>IDCAT_Missing</captionLocalized><extra><fieldSource>DESCRIPTION.[*datalang*]</fieldSource></extra>
    </item>
    <item><name>bare</name></item>
    <other><name>ignored</name></other>
  </items>
</catalogue>)";

// One expected entry in the order of the table below. Parent is the name of the enclosing group
// and is empty at the top level.
struct Expected {
  TExportColumnDataElemType Type;
  const char* Parent;
  const char* Name;
  const char* Caption;
  qint32 SortOrder;
  bool Expanded;
  bool Checked;
  bool Editable;
  const char* FieldName;
  const char* Source;
  const char* DataType;
};

}  // namespace

TEST(ConvertCustomFieldsLoader, BooleansByTheFirstLetter) {
  const struct {
    const char* Text;
    bool Default;
    bool Result;
  } kCases[] = {
      {"True", false, true},  {"yes", false, true}, {"Y", false, true},  {"t", false, true},
      {"False", true, false}, {"no", true, false},  {"N", true, false},  {" f", true, false},
      {"", true, true},       {"", false, false},   {"1", false, false}, {"0", true, true},
      {"maybe", true, true},  {"x", false, false},
  };
  // The text is trimmed before its first letter counts, so " f" is false even with a default of
  // true. Digits are not read as Booleans: "0" with a default of true stays true, and "1" with a
  // default of false stays false.
  for (const auto& c : kCases)
    EXPECT_EQ(TConvertCustomFieldsLoader::TextToBool(QString::fromLatin1(c.Text), c.Default), c.Result)
        << '"' << c.Text << "\" default " << c.Default;
}

TEST(ConvertCustomFieldsLoader, EntriesInCatalogueOrderWithDefaults) {
  TConvertCustomFieldsLoader lLoader;
  // The hook is set before loading, because the entries are compared with their captions already
  // looked up.
  lLoader.OnGetLString = Texts;
  ASSERT_TRUE(lLoader.InitFromData(kCatalogue)) << lLoader.LastError().toStdString();
  EXPECT_EQ(lLoader.TableName(), "Positionen");
  // Groups come first, each followed by its subgroups, then the items. Without an element of their
  // own, entries are editable, unchecked, collapsed and have sort order 0. The caption of "text"
  // falls back to its default field name because its key has no text, while "addr" has no field
  // name to fall back to and stays empty.
  const Expected kEntries[] = {
      {etGroup, "", "head", "Kopfdaten", 2, true, false, true, "", "", ""},
      {etGroup, "head", "addr", "", 0, false, false, true, "", "", ""},
      {etGroup, "head", "contact", "", 0, false, false, true, "", "", ""},
      {etGroup, "", "prices", "", 0, false, false, true, "", "", ""},
      {etItem, "head", "qty", "Menge", 5, false, true, false, "Qty", "ORDERQTY", "INTEGER"},
      {etItem, "", "text", "Text_[*DATALANG*]", 0, false, false, true, "Text_[*DATALANG*]",
       "DESCRIPTION.[*datalang*]", ""},
      {etItem, "", "bare", "", 0, false, false, true, "", "", ""},
  };
  // Fatal on a mismatch, because the loop indexes the loader's entries by the size of the table.
  ASSERT_EQ(lLoader.ExportFields().size(), std::size(kEntries));
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    const TExportColumnData& e = *lLoader.ExportFields()[i];
    const Expected& x = kEntries[i];
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(e.ElemType, x.Type);
    EXPECT_EQ(e.Parent, x.Parent);
    EXPECT_EQ(e.Name, x.Name);
    EXPECT_EQ(e.Caption, x.Caption);
    EXPECT_EQ(e.SortOrder, x.SortOrder);
    EXPECT_EQ(e.DefaultExpanded, x.Expanded);
    EXPECT_EQ(e.DefaultChecked, x.Checked);
    EXPECT_EQ(e.Editable, x.Editable);
    EXPECT_EQ(e.FieldName, x.FieldName);
    EXPECT_EQ(e.FieldSource, x.Source);
    EXPECT_EQ(e.DataType, x.DataType);
  }
  // The format mask has no column in the table; entry 4 is "qty".
  EXPECT_EQ(lLoader.ExportFields()[4]->FormatMask, "0");
}

TEST(ConvertCustomFieldsLoader, AGroupsOwnElementAfterItsSubgroupsIsShadowed) {
  // The first "sortOrder" below the group is that of its subgroup.
  TConvertCustomFieldsLoader lLoader;
  ASSERT_TRUE(lLoader.InitFromData(R"(<r><groups><group><name>a</name>
      <groups><group><name>b</name><sortOrder>7</sortOrder></group></groups>
      <sortOrder>3</sortOrder></group></groups></r>)"));
  ASSERT_EQ(lLoader.ExportFields().size(), 2u);
  // Group "a" states 3 itself, but the 7 of "b" stands earlier in the document and is found first.
  EXPECT_EQ(lLoader.ExportFields()[0]->SortOrder, 7);
  EXPECT_EQ(lLoader.ExportFields()[1]->Parent, "a");
}

TEST(ConvertCustomFieldsLoader, FileFoundWithoutCase) {
  QTemporaryDir lDir;
  // Both the folder and the file name differ in case from the path asked for below, so on a
  // case-sensitive file system each part of the path has to be matched without case.
  WriteFile(lDir.filePath("export/CART.complete.HEADER.XML"), kCatalogue);
  TConvertCustomFieldsLoader lLoader;
  EXPECT_TRUE(lLoader.Init(lDir.filePath("Export/Cart.Complete.Header.xml")));
  // Four groups and three items, so the file was really read and not just found.
  EXPECT_EQ(lLoader.ExportFields().size(), 7u);
}

TEST(ConvertCustomFieldsLoader, RefusedCatalogues) {
  QByteArray lDeep;
  // The 200 levels are closed again properly, so this is well-formed XML and has to be refused for
  // its depth, not its syntax.
  for (int i = 0; i < 200; ++i) lDeep += "<g>";
  lDeep += "x";
  for (int i = 0; i < 200; ++i) lDeep += "</g>";
  // Names are unique without regard to case, so "a" and "A" clash.
  const struct {
    const char* What;
    QByteArray Data;
  } kCases[] = {
      {"duplicate name", "<r><items><item><name>a</name></item><item><name>A</name></item></items></r>"},
      {"not XML", "<r><items><item>"},
      {"empty", ""},
      {"deeply nested", lDeep},
  };
  for (const auto& c : kCases) {
    TConvertCustomFieldsLoader lLoader;
    EXPECT_FALSE(lLoader.InitFromData(c.Data)) << c.What;
    // In the duplicate case the first item was readable by itself; a refusal must still leave no
    // partial list behind.
    EXPECT_TRUE(lLoader.ExportFields().empty()) << c.What;
    EXPECT_FALSE(lLoader.LastError().isEmpty()) << c.What;
  }
  // A file that cannot be found is refused as well, through the path-based entry point.
  TConvertCustomFieldsLoader lMissing;
  EXPECT_FALSE(lMissing.Init(QStringLiteral("/nonexistent/Cart.xml")));
}
