/*
 * Checks how menu definitions are gathered from the XML files of several folders and which one
 * wins when a name occurs more than once. Each test writes small files into a program or release
 * folder, adds the folders with a priority and asks for a definition by type and name. The caption
 * of the first entry shows which file the answer came from. The last test covers the conversion of
 * type texts on its own.
 */
#include "foundation/catalog/MenueData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// A definition file with one pop-up whose first entry's caption tells where it came from.
QByteArray popupFile(const QString& pName, const QString& pCaption,
                     const QString& pType = QStringLiteral("POPUP")) {
  // The arguments go in as type, name and caption, which differs from the order of the function's
  // parameters.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menues>\n"
             " <MenueDef type=\"%1\" name=\"%2\"><menue>"
             "<entry type=\"BUTTON\"><text>%3</text><key>K</key></entry></menue></MenueDef>\n"
             "</menues>\n")
      .arg(pType, pName, pCaption)
      .toUtf8();
}

// Follows menue, entry, text from the definition; pugixml gives an empty text when a step is
// missing, so a null node does no harm.
QString captionOf(const pugi::xml_node& pDef) {
  return QString::fromUtf8(pDef.child("menue").child("entry").child_value("text"));
}

// Every test gets its own empty folder and index. The two subfolders exist only once write has put
// a file there.
class MenueDataTest : public ::testing::Test {
 protected:
  QString program() const { return tmp.path() + QStringLiteral("/prog"); }
  QString release() const { return tmp.path() + QStringLiteral("/rel"); }
  void write(const QString& pDir, const QString& pFile, const QByteArray& pData) {
    // A failed ASSERT leaves only this helper; the calling test goes on, but is marked as failed.
    ASSERT_TRUE(testsupport::writeFile(pDir + QLatin1Char('/') + pFile, pData));
  }
  QTemporaryDir tmp;
  TLMRMenueData data;
};

// Both folders hold the same file name and the same definition, so only the priority can decide.
TEST_F(MenueDataTest, ReleaseDefinitionWinsOverProgramWhateverTheLoadingOrder) {
  write(program(), QStringLiteral("Menues.XML"),
        popupFile(QStringLiteral("CATALOG_TREE_POPUP"), QStringLiteral("program")));
  write(release(), QStringLiteral("Menues.XML"),
        popupFile(QStringLiteral("CATALOG_TREE_POPUP"), QStringLiteral("release")));
  // The release folder comes in first here; precedence still goes by priority.
  ASSERT_TRUE(data.AddMenuDataPath(release(), 1));
  // Added last with priority 2 and still loses to priority 1.
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  const pugi::xml_node def = data.GetMenuRootNode(tmtPopup, QStringLiteral("CATALOG_TREE_POPUP"));
  ASSERT_TRUE(def);
  EXPECT_EQ(captionOf(def), QStringLiteral("release"));
  // Priority 1 gives a key starting with 9 and priority 2 one with 8. Sorted, the release file
  // therefore comes last, and the last match wins.
  EXPECT_EQ(data.IndexKeys(),
            (std::vector<QString>{QStringLiteral("8 Menues.XML"), QStringLiteral("9 Menues.XML")}));
}

// Without regard to case the order is A.XML, b.xml, C.XML. C.XML defines another name, so b.xml is
// the last one that holds P.
TEST_F(MenueDataTest, WithinOnePriorityTheFileNameSortingLastWinsWithoutRegardToCase) {
  write(program(), QStringLiteral("b.xml"), popupFile(QStringLiteral("P"), QStringLiteral("b")));
  write(program(), QStringLiteral("A.XML"), popupFile(QStringLiteral("P"), QStringLiteral("A")));
  write(program(), QStringLiteral("C.XML"), popupFile(QStringLiteral("other"), QStringLiteral("C")));
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  // The definition that loses stays in the index; precedence is applied when one is looked up.
  EXPECT_EQ(data.EntryCount(), 3);
  EXPECT_EQ(captionOf(data.GetMenuRootNode(tmtPopup, QStringLiteral("P"))), QStringLiteral("b"));
}

// The files use mixed and lower case for type and name, and the lookups use yet another spelling.
TEST_F(MenueDataTest, TypeAndNameMatchWithoutRegardToCase) {
  write(program(), QStringLiteral("m.XML"),
        popupFile(QStringLiteral("Catalog_Main"), QStringLiteral("x"), QStringLiteral("Popup")));
  write(program(), QStringLiteral("n.XML"),
        popupFile(QStringLiteral("TB"), QStringLiteral("y"), QStringLiteral("toolbar")));
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  EXPECT_TRUE(data.GetMenuRootNode(tmtPopup, QStringLiteral("CATALOG_MAIN")));
  EXPECT_TRUE(data.GetMenuRootNode(tmtToolbar, QStringLiteral("tb")));
  // Type must match as well as name.
  EXPECT_FALSE(data.GetMenuRootNode(tmtToolbar, QStringLiteral("CATALOG_MAIN")));
  EXPECT_FALSE(data.GetMenuRootNode(tmtPopup, QStringLiteral("missing")));
}

// Three files give two names: the pop-up in both Menues.XML files differs only in letter case and
// counts once, while the toolbar of the same name counts separately.
TEST_F(MenueDataTest, MenuNamesListEveryDefinitionOnce) {
  write(program(), QStringLiteral("Menues.XML"),
        popupFile(QStringLiteral("Catalog_Tree"), QStringLiteral("p")));
  write(release(), QStringLiteral("Menues.XML"),
        popupFile(QStringLiteral("CATALOG_TREE"), QStringLiteral("r")));
  write(release(), QStringLiteral("Bar.XML"),
        popupFile(QStringLiteral("CATALOG_TREE"), QStringLiteral("t"), QStringLiteral("TOOLBAR")));
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  ASSERT_TRUE(data.AddMenuDataPath(release(), 1));
  const auto names = data.MenuNames();
  // In index order (program before release); the same name of another type
  // is another definition.
  ASSERT_EQ(names.size(), 2u);
  // The pop-up leads because its first occurrence is in the program folder, whose keys sort before
  // those of the release folder.
  EXPECT_EQ(names[0].first, tmtPopup);
  EXPECT_EQ(names[1].first, tmtToolbar);
  // Whatever the list returns must work as arguments for the lookup.
  for (const auto& n : names) EXPECT_TRUE(data.GetMenuRootNode(n.first, n.second)) << n.second.toStdString();
}

TEST_F(MenueDataTest, MissingFolderIsFineAndBrokenFilesAreSkipped) {
  // A folder that does not exist counts as success and adds nothing.
  EXPECT_TRUE(data.AddMenuDataPath(tmp.path() + QStringLiteral("/nothing"), 1));
  // The text ends inside a tag, so the parser cannot accept it; the call below still succeeds.
  write(program(), QStringLiteral("broken.XML"), "<menues><menuedef");
  write(program(), QStringLiteral("good.XML"), popupFile(QStringLiteral("P"), QStringLiteral("good")));
  // Holds a valid definition of P and would sort after good.XML, so it would win if the extension
  // did not keep it out.
  write(program(), QStringLiteral("ignored.txt"), popupFile(QStringLiteral("P"), QStringLiteral("txt")));
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  // Only good.XML is counted; the broken file leaves no entry behind.
  EXPECT_EQ(data.EntryCount(), 1);
  EXPECT_EQ(captionOf(data.GetMenuRootNode(tmtPopup, QStringLiteral("P"))), QStringLiteral("good"));
}

TEST_F(MenueDataTest, Windows1252FilesKeepTheirUmlauts) {
  // In Windows-1252 the byte C4 is Ä and 80 is the euro sign. Latin-1 has a control character at
  // 80, so the euro sign proves that the declared encoding is used. The root here is called m and
  // menuedef is in lower case, and the definition is found all the same.
  QByteArray file =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><m><menuedef type=\"POPUP\" name=\"P\"><menue>"
      "<entry type=\"BUTTON\"><text>\xC4nderung \x80</text><key>K</key></entry></menue></menuedef></m>";
  write(program(), QStringLiteral("ansi.XML"), file);
  ASSERT_TRUE(data.AddMenuDataPath(program(), 2));
  EXPECT_EQ(captionOf(data.GetMenuRootNode(tmtPopup, QStringLiteral("P"))), QStringLiteral("Änderung €"));
}

TEST(MenueDataEntryTest, TypeTexts) {
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuEntryTypeFromString(QStringLiteral("BUTTON")), tmitButton);
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuEntryTypeFromString(QStringLiteral("DIVIDER")), tmitDivider);
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuEntryTypeFromString(QStringLiteral("EDIT")), tmitEdit);
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuEntryTypeFromString(QStringLiteral("COMBO")), tmitCombo);
  // Unlike the names and types in a lookup, entry types must match in their letter case.
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuEntryTypeFromString(QStringLiteral("button")), tmitNONE);  // exact
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuTypeFromString(QStringLiteral("menue")), tmtMenue);
  // The type text is "menue"; the near miss "Menu" gives tmtNone.
  EXPECT_EQ(TLMRMenueDataEntry::GetMenuTypeFromString(QStringLiteral("Menu")), tmtNone);
}

}  // namespace
