/*
 * Checks how grid view definitions are read from XML, changed by user settings and collected from
 * folders. Parse and Column turn short snippets into definitions, whose attributes, value parts
 * and column order are then compared, with much attention to absent or malformed input. The user
 * settings are a compact text that is written and read back. The last tests write files into a
 * temporary folder and load them into a list in which a later definition replaces an earlier one
 * with the same id.
 */
#include "catalog/grid/PartNoDataViewDefinition.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <pugixml.hpp>

#include "LogCapture.h"
#include "TestSupport.h"

namespace {

using testsupport::writeFile;

// The XML document ends with this function, so the definition handed back must not refer to its
// nodes.
tLMRViewDefinition Parse(const char* pXML) {
  pugi::xml_document lDoc;
  EXPECT_TRUE(lDoc.load_string(pXML));
  tLMRViewDefinition lDefinition;
  EXPECT_TRUE(lDefinition.Load(lDoc)) << pXML;
  return lDefinition;
}

// The definition of one column, read from its attributes and children.
tLMRViewColumnDefinition Column(const QString& pColumn) {
  // pColumn has to close the opening tag itself, as in type="image">, and may go on with child
  // elements. A lone ">" gives a column without attributes.
  const QByteArray lXML = ("<griddef><column " + pColumn + "</column></griddef>").toUtf8();
  return Parse(lXML.constData()).GetLMRViewColumnDefinition(0);
}

// A flag such as customizable is set by "1" alone; "yes" counts as false. A row height that is
// empty or not a number falls back to 20.
TEST(ViewDefinition, GridAttributes) {
  struct tCase {
    const char* vAttributes;
    bool vBestFit;
    int vRowHeight;
    bool vCustomizable;
  } cases[] = {
      {"", false, 20, false},  // a loaded file without fittogrid: no best fit
      {"fittogrid=\"1\" rowheight=\"35\" customizable=\"1\"", true, 35, true},
      {"fittogrid=\"true\" rowheight=\"abc\" customizable=\"yes\"", false, 20, false},
      {"rowheight=\"\"", false, 20, false},
  };
  for (const tCase& c : cases) {
    const QByteArray lXML = QByteArray("<griddef ") + c.vAttributes + "><id>G</id></griddef>";
    const tLMRViewDefinition d = Parse(lXML.constData());
    EXPECT_EQ(d.BestFit(), c.vBestFit) << c.vAttributes;
    EXPECT_EQ(d.DefaultRowHeight(), c.vRowHeight) << c.vAttributes;
    EXPECT_EQ(d.Customizable(), c.vCustomizable) << c.vAttributes;
  }
  // A definition that was never loaded has other defaults than a loaded file without attributes:
  // best fit is on instead of off, and the row height is 0 instead of 20.
  const tLMRViewDefinition cleared;
  EXPECT_TRUE(cleared.BestFit());
  EXPECT_EQ(cleared.DefaultRowHeight(), 0);
  EXPECT_EQ(cleared.ColCount(), 0);
  EXPECT_TRUE(cleared.Name().UseAlways);
}

// Width has two readings. "120" becomes the default width with no mask, while "abc", "WWWWWW" and
// even "-1" leave the width at -1 and are kept as mask text. Alignments ignore case and fall back
// to left and top, but the type is case-sensitive: "Image" is read as data.
TEST(ViewDefinition, ColumnAttributes) {
  struct tCase {
    const char* vColumn;
    tLMRViewColContentType vType;
    int vWidth;
    const char* vMask;
    TAlignment vHAlign;
    TVerticalAlignment vVAlign;
    bool vLocked;
  } cases[] = {
      {">", cctData, -1, "", taLeftJustify, taAlignTop, false},
      {"type=\"image\" width=\"120\" halign=\"Right\" valign=\"BOTTOM\" lockedpos=\"1\">", cctImage, 120, "",
       taRightJustify, taAlignBottom, true},
      {"type=\"Image\" width=\"abc\" halign=\"center\" valign=\"center\" lockedpos=\"true\">", cctData, -1, "abc",
       taCenter, taVerticalCenter, false},
      {"width=\"-1\" halign=\"middle\">", cctData, -1, "-1", taLeftJustify, taAlignTop, false},
      {"width=\"WWWWWW\">", cctData, -1, "WWWWWW", taLeftJustify, taAlignTop, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.vColumn);
    const tLMRViewColumnDefinition col = Column(QString::fromUtf8(c.vColumn));
    EXPECT_EQ(col.CType, c.vType);
    EXPECT_EQ(col.DefaultWidth, c.vWidth);
    EXPECT_EQ(col.WidthMask, QString::fromUtf8(c.vMask));
    EXPECT_EQ(col.HAlign, c.vHAlign);
    EXPECT_EQ(col.VAlign, c.vVAlign);
    EXPECT_EQ(col.LockedPos, c.vLocked);
    // A column's user place starts out equal to its place in the document, here 0 for the single
    // column.
    EXPECT_EQ(col.Position, 0);
    EXPECT_EQ(col.UserPos, 0);
    EXPECT_TRUE(col.UserVisible);
  }
}

TEST(ViewDefinition, ValueParts) {
  const tLMRViewColumnDefinition col = Column(
      "tag=\"PRICE\"><caption type=\"1\" always=\"0\">IDCAPTION</caption>"
      "<text><headercaption>Preis</headercaption><forecaption always=\"0\">ab </forecaption>"
      "<aftcaption type=\"1\">IDEUR</aftcaption><field type=\"1\">CP</field><datatype>Currency</datatype>"
      "<formatmask>PRICE</formatmask><crlf always=\"0\"></crlf></text>"
      "<text><field>Weight</field><datatype>money</datatype><crlf>0</crlf></text>"
      "<text/>");
  EXPECT_EQ(col.TAG, "PRICE");
  EXPECT_EQ(col.Caption, (tLMRViewTextCaption{"IDCAPTION", tctLink, false}));
  // The empty text element counts as a part of its own, so there are three.
  ASSERT_EQ(col.TextCount(), 3);
  const tLMRViewTextDefinition& price = col.Text[0];
  // Without attributes a caption is plain text that is shown always; type="1" makes it a link and
  // always="0" clears the last flag.
  EXPECT_EQ(price.HeaderCaption, (tLMRViewTextCaption{"Preis", tctValue, true}));
  EXPECT_EQ(price.ForeCaption, (tLMRViewTextCaption{"ab ", tctValue, false}));
  EXPECT_EQ(price.AftCaption, (tLMRViewTextCaption{"IDEUR", tctLink, true}));
  EXPECT_EQ(price.FieldType, tftCalculated);
  EXPECT_EQ(price.FieldName, "CP");
  EXPECT_EQ(price.DataType, tdtCurrency);
  EXPECT_EQ(price.FormatStr, "PRICE");
  // An empty crlf element still breaks the line; only "0" suppresses it.
  EXPECT_TRUE(price.UseCRLF);
  EXPECT_FALSE(price.CRLFAlways);
  EXPECT_EQ(col.Text[1].FieldType, tftData);
  // An unknown data type such as "money" does not make the load fail; it is kept as tdtUnknown.
  EXPECT_EQ(col.Text[1].DataType, tdtUnknown);
  EXPECT_FALSE(col.Text[1].UseCRLF);
  EXPECT_TRUE(col.Text[1].CRLFAlways);
  // Absent parts: captions shown always, a line break after the value.
  EXPECT_EQ(col.Text[2], tLMRViewTextDefinition());
  EXPECT_TRUE(col.Text[2].UseCRLF && col.Text[2].CRLFAlways);
}

// Specials and columns are numbered separately, so B gets position 1 although other elements stand
// between the columns. Element names are case-sensitive: <ID> is passed over and <id> supplies the
// value.
TEST(ViewDefinition, HeaderSpecialsAndColumnsInDocumentOrder) {
  const tLMRViewDefinition d = Parse(
      "<griddef><name type=\"1\">IDGRID_Std</name><direct fieldname=\"PartNo\"/><column tag=\"A\"/>"
      "<other/><direct fieldname=\"EAN\"/><column tag=\"B\"/><ID>ignored</ID><id>Default</id></griddef>");
  EXPECT_EQ(d.ID(), "Default");
  EXPECT_EQ(d.Name(), (tLMRViewTextCaption{"IDGRID_Std", tctLink, true}));
  ASSERT_EQ(d.SpecialCount(), 2);
  EXPECT_EQ(d.GetLMRViewSpecialDefinition(1).FieldName, "EAN");
  EXPECT_EQ(d.GetLMRViewSpecialDefinition(1).Index, 1);
  EXPECT_EQ(d.GetLMRViewSpecialDefinition(2).Index, -1);
  ASSERT_EQ(d.ColCount(), 2);
  EXPECT_EQ(d.GetLMRViewColumnDefinition(1).TAG, "B");
  EXPECT_EQ(d.GetLMRViewColumnDefinition(1).Position, 1);
  // An index outside the range, negative ones included, returns a placeholder recognizable by
  // Position -1. Its UserVisible is true, so visibility does not tell it from a real column.
  const tLMRViewColumnDefinition none = d.GetLMRViewColumnDefinition(2);
  EXPECT_EQ(none.Position, -1);
  EXPECT_EQ(none.UserPos, -1);
  EXPECT_EQ(none.DefaultWidth, -1);
  EXPECT_TRUE(none.UserVisible);
  EXPECT_EQ(d.GetLMRViewColumnDefinition(-1), none);

  // A copy takes everything but the special definitions.
  tLMRViewDefinition copy;
  ASSERT_TRUE(copy.Load(d));
  EXPECT_EQ(copy.ID(), "Default");
  EXPECT_EQ(copy.ColCount(), 2);
  EXPECT_EQ(copy.SpecialCount(), 0);

  pugi::xml_document other;
  ASSERT_TRUE(other.load_string("<menudef><id>X</id></menudef>"));
  tLMRViewDefinition rejected;
  // The root element has to be griddef. A wrong root and a missing file are both reported through
  // the return value.
  EXPECT_FALSE(rejected.Load(other));
  EXPECT_FALSE(rejected.Load(QStringLiteral("/no/such/file.XML")));
}

TEST(ViewDefinition, UserSettingsText) {
  tLMRViewDefinition d = Parse("<griddef><column tag=\"A\"/><column tag=\"B\"/><column tag=\"C\"/></griddef>");
  // Each entry reads column, place, visible and ends with a dot. The text is written in column
  // order, whatever the places are.
  EXPECT_EQ(d.UserSettings(), "0,0,1.1,1,1.2,2,1.");
  struct tCase {
    const char* vText;
    const char* vResult;
  } cases[] = {
      {"2,0,1.0,1,1.1,2,0.", "0,1,1.1,2,0.2,0,1."},  // column 2 first, column 1 hidden
      {"9,0,1.", "0,0,1.1,1,1.2,2,1."},              // no such column: nothing changes
      {" 1 , -1 , 0 . x,3,1.", "0,0,1.1,1,0.2,2,1."},  // -1 keeps the column's place; junk is skipped
      {"0,2,1", "0,2,1.1,1,1.2,2,1."},               // the last delimiter may be missing
      {"", "0,0,1.1,1,1.2,2,1."},
  };
  for (const tCase& c : cases) {
    // Settings change just the columns they name, so each case starts from a fresh copy. In the
    // case "0,2,1" column 0 moves to place 2 and column 2 stays there too: the places are not
    // renumbered.
    tLMRViewDefinition e;
    ASSERT_TRUE(e.Load(d));
    e.SetUserSettings(QString::fromUtf8(c.vText));
    EXPECT_EQ(e.UserSettings(), QString::fromUtf8(c.vResult)) << c.vText;
  }
  d.SetUserSettings("2,0,1.0,1,1.1,2,0.");
  EXPECT_EQ(d.GetLMRViewColumnDefinitionFromVIndex(0).TAG, "C");
  // B is hidden but still found at its place, so visual indexes count hidden columns as well.
  EXPECT_EQ(d.GetLMRViewColumnDefinitionFromVIndex(2).TAG, "B");
  EXPECT_EQ(d.GetLMRViewColumnDefinitionFromVIndex(3).Position, -1);
  d.SetUserSettingsForColumn(5, false, 0);
  // The arguments are column, visible, place. The call for column 5 has no effect, while place 7
  // is stored as given although there are just three columns.
  d.SetUserSettingsForColumn(0, false, 7);
  EXPECT_EQ(d.UserSettings(), "0,7,0.1,2,0.2,0,1.");
}

class ViewDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // The column tag serves as a marker that tells which file a surviving definition came from.
  QString Write(const QString& pFile, const QByteArray& pID, const QByteArray& pColumn = "A") {
    EXPECT_TRUE(writeFile(dir.filePath(pFile), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<griddef><id>" + pID +
                                                   "</id><column tag=\"" + pColumn + "\"/></griddef>"));
    return dir.filePath(pFile);
  }
  QTemporaryDir dir;
};

TEST_F(ViewDefinitionsTest, ReplacementByIdAcrossFolders) {
  TLogCapture log;
  Write("program/a.XML", "Default", "program");
  Write("program/b.xml", "Search", "search");
  Write("program/c.XML", "default", "program, later in the folder");
  // The root element is never closed. The file is logged and skipped, and the others in the folder
  // still load.
  ASSERT_TRUE(writeFile(dir.filePath("program/d.XML"), "<griddef><id>Broken</id>"));
  Write("program/e.txt", "Text");
  Write("data/Default.XML", "DEFAULT", "data");

  tLMRViewDefinitions list;
  ASSERT_TRUE(list.Load(dir.filePath("program")));
  // Five files leave two definitions: c.XML replaces a.XML because ids ignore case, b.xml is read
  // despite its lower-case ending, d.XML is broken and e.txt is not a definition file.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetLMRViewDefinitionByName("default")->GetLMRViewColumnDefinition(0).TAG,
            "program, later in the folder");
  EXPECT_TRUE(log.Has("Grid view definition not loaded: " + dir.filePath("program/d.XML")));
  EXPECT_EQ(list.GetLMRViewDefinitionByName("Text"), nullptr);

  // A second Load adds to the list instead of starting anew, which lets a data folder override the
  // program's definitions one id at a time.
  ASSERT_TRUE(list.Load(dir.filePath("data")));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetLMRViewDefinitionByName("Default")->GetLMRViewColumnDefinition(0).TAG, "data");
  EXPECT_EQ(list.GetLMRViewDefinitionByName("SEARCH")->ID(), "Search");
  EXPECT_EQ(list.Items(1)->ID(), "DEFAULT") << "the replacing definition is appended";
  EXPECT_EQ(list.Items(2), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ViewDefinitionsTest, AFolderNeedsAtLeastOneDefinitionFile) {
  tLMRViewDefinitions list;
  EXPECT_FALSE(list.Load(QString()));
  EXPECT_FALSE(list.Load(dir.filePath("missing")));
  Write("empty/readme.txt", "X");
  EXPECT_FALSE(list.Load(dir.filePath("empty")));
  // Files that do not load still count as found.
  ASSERT_TRUE(writeFile(dir.filePath("bad/Only.XML"), "<menudef/>"));
  // The result says whether a definition file was found, not whether it could be used, so true can
  // go with an empty list.
  EXPECT_TRUE(list.Load(dir.filePath("bad")));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
