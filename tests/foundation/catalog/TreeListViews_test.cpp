/*
 * Checks how a folder of treelist XML files becomes a list of views, and what the list does with
 * bad, repeated and copied ones. The tests write their XML into a temporary folder, pass the path
 * to Add or LoadFromPath, and read the parsed result back through Exists or Items. Add answers
 * with the index of the new view, or -1 if the file gives none. One large text, cFullView,
 * exercises the parser's attributes and their fallbacks, while viewFile makes minimal views where
 * just key and name matter.
 */
#include "foundation/catalog/TreeListViews.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// Good and bad values stand side by side on purpose: a colour without the dollar sign, one that is
// no number, an empty one, a state id outside the list, and elements the parser has to pass over
// (other, unknown, Comment). The assertions in ReadsEveryPartOfAView and the translation test rest
// on these exact texts, so a change here needs a matching change there.
const char* const cFullView = R"(<?xml version="1.0" encoding="UTF-8"?>
<treelist fittowidth="1">
  <ID>STANDARD</ID>
  <Name type="1">IDSCVIEW_STANDARD</Name>
  <displaystates>
    <state id="normal" textcol="$000000"/>
    <state id="warning" textcol="$0080FF"/>
    <state id="error" textcol="$FF"/>
    <state id="greyed" textcol="808080"/>
    <state id="blinking" textcol="$123456"/>
  </displaystates>
  <displaybackgrounds>
    <background id="even" color="$FFFFFF"/>
    <background id="odd" color="xyz"/>
    <background id="group" color=""/>
    <background id="selected" color="$FF0000"/>
  </displaybackgrounds>
  <columns>
    <column pos="1" fixedcol="fixedleft" istree="1" width="120" minwidth="40" fixedwidth="1">
      <field id="POSNO" col="0" line="1" width="60" readonly="1" fontstate="bold" textalign="centerright" fieldtype="textedit">
        <header type="1">IDSC_POSNO</header>
        <content type="article">3</content>
        <content type="group">7</content>
        <specialstate type="article" id="7" displaystate="error"/>
        <specialstate type="group" id="priceoutdated" displaystate="greyed"/>
        <specialstate type="other" id="pricechanged" displaystate="loud"/>
        <Comment>ignored</Comment>
      </field>
      <field id="TEXT" fontstate="Bold" textalign="middle" fieldtype="grid" linecount="x">
        <header>Text</header>
        <content type="article">abc</content>
        <content type="group" expanded="0">5</content>
      </field>
      <other/>
    </column>
    <column pos="2" fixedcol="no"/>
    <column fixedcol="fixedright"/>
  </columns>
  <unknown/>
</treelist>
)";

// Uses lower-case id and name, where cFullView has ID and Name, so both spellings are read. The
// name carries no type attribute and therefore counts as plain text, not as a text key.
QString viewFile(const QString& pKey, const QString& pName = QStringLiteral("Ansicht")) {
  return QStringLiteral("<treelist><id>%1</id><name>%2</name></treelist>").arg(pKey, pName);
}

class TreeListViewsTest : public ::testing::Test {
 protected:
  // Returns the full path so that the call can be nested in Add. pRel may name a folder, as in
  // p/a.XML; no test creates it first, so writeFile has to. The check is an EXPECT because a gtest
  // ASSERT cannot be used in a function that returns a value.
  QString write(const QString& pRel, const QByteArray& pData) {
    const QString path = tmp.path() + QLatin1Char('/') + pRel;
    EXPECT_TRUE(testsupport::writeFile(path, pData));
    return path;
  }
  QTemporaryDir tmp;
};

TEST_F(TreeListViewsTest, ReadsEveryPartOfAView) {
  tTreeListViews views;
  ASSERT_EQ(views.Add(write(QStringLiteral("std.XML"), cFullView)), 0);
  const tTreeListViewData* v = views.Exists(QStringLiteral("STANDARD"));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->vFitToWidth);
  EXPECT_EQ(v->DisplayName(), QStringLiteral("IDSCVIEW_STANDARD"));
  EXPECT_TRUE(v->vDNameIsLangString);

  // Colours are platform values: red in the low byte; unknown ids are ignored, bad texts give 0.
  EXPECT_EQ(v->vFontColors, (tTreeListDisplaySpecialStateColors{0, 0x0080FF, 0xFF, 0x808080}));
  // The slots are even, odd, group, selected. "xyz" and the empty text both end as 0, and the
  // slots after them keep their places.
  EXPECT_EQ(v->vBackgroundColors, (tTreeListDisplayBackgroundStateColors{0xFFFFFF, 0, 0, 0xFF0000}));

  // Three column elements give three entries, the last one even without a pos; the other element
  // inside the first column adds no field.
  ASSERT_EQ(v->Columns().size(), 3u);
  const tTreeListColumn& band = *v->Columns()[0];
  EXPECT_EQ(band.vPosIndex, 1);
  EXPECT_EQ(band.vFixed, tlbfLeft);
  EXPECT_TRUE(band.vIsTreeCol);
  EXPECT_EQ(band.vWidth, 120);
  EXPECT_EQ(band.vMinWidth, 40);
  EXPECT_TRUE(band.vFixedWidth);
  EXPECT_EQ(v->Columns()[1]->vFixed, tlbfNone);
  EXPECT_EQ(v->Columns()[2]->vFixed, tlbfRight);
  // Compares addresses: TreeColumn hands out the column the view itself holds, here the one with
  // istree="1".
  EXPECT_EQ(v->TreeColumn(), v->Columns()[0].get());

  ASSERT_EQ(band.Fields().size(), 2u);
  const tTreeListField& pos = *band.Fields()[0];
  EXPECT_EQ(pos.vID, QStringLiteral("POSNO"));
  EXPECT_EQ(pos.vLineIndex, 1);
  // POSNO has no linecount at all, TEXT has "x"; both come out as 1.
  EXPECT_EQ(pos.vLineCount, 1);
  EXPECT_EQ(pos.vWidth, 60);
  EXPECT_TRUE(pos.IsReadOnly());
  EXPECT_EQ(pos.vFontState, tlfsBold);
  EXPECT_EQ(pos.vAlignment, tlaCenterRight);
  EXPECT_EQ(pos.vFieldType, tlftTextEdit);
  EXPECT_EQ(pos.HeaderCaption(), QStringLiteral("IDSC_POSNO"));
  EXPECT_TRUE(pos.HeaderIsLString());
  EXPECT_EQ(pos.vContentKeyArticle, 3);
  EXPECT_EQ(pos.vContentKeyGroup, 7);
  EXPECT_TRUE(pos.vContentGroupShowExp);  // no "expanded": shown expanded and collapsed

  struct Expected {
    int type, state;
    tTreeListDisplaySpecialState display;
  };
  // Type article is 1, group is 2 and an unknown word is 0. A numeric id is taken as it is (7),
  // while a named one is mapped: priceoutdated to 105, pricechanged to 100. The display state
  // "loud" is unknown and falls back to normal.
  const Expected expected[] = {{1, 7, tldsError}, {2, 105, tldsGreyed}, {0, 100, tldsNormal}};
  ASSERT_EQ(pos.SpecialStates().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pos.SpecialStates()[i]->SType(), expected[i].type) << i;
    EXPECT_EQ(pos.SpecialStates()[i]->PositionSpecialState(), expected[i].state) << i;
    EXPECT_EQ(pos.SpecialStates()[i]->vDisplaySpecialState, expected[i].display) << i;
  }

  // Words outside the lists fall back to their defaults; the values are compared exactly.
  const tTreeListField& text = *band.Fields()[1];
  EXPECT_EQ(text.vFontState, tlfsNormal);  // "Bold"
  EXPECT_EQ(text.vAlignment, tlaTopLeft);
  EXPECT_EQ(text.vFieldType, tlftLabel);
  EXPECT_EQ(text.vLineCount, 1);
  EXPECT_FALSE(text.IsReadOnly());
  EXPECT_FALSE(text.HeaderIsLString());
  EXPECT_EQ(text.vContentKeyArticle, -1);  // not a number
  EXPECT_EQ(text.vContentKeyGroup, 5);
  EXPECT_FALSE(text.vContentGroupShowExp);
}

TEST_F(TreeListViewsTest, RejectsWrongRootMissingKeyAndBrokenFiles) {
  tTreeListViews views;
  // Element names are not free in every place: the root must be exactly treelist, so TreeList
  // fails although the rest of the file is in order.
  EXPECT_EQ(views.Add(write(QStringLiteral("a.XML"), "<TreeList><id>A</id></TreeList>")), -1);
  EXPECT_EQ(views.Add(write(QStringLiteral("b.XML"), "<treelist><name>no key</name></treelist>")), -1);
  // The root is never closed. The key was already readable by then, yet no half-read view may stay
  // in the list, which the count of 0 confirms.
  EXPECT_EQ(views.Add(write(QStringLiteral("c.XML"), "<treelist><id>C</id>")), -1);
  EXPECT_EQ(views.Add(tmp.path() + QStringLiteral("/missing.XML")), -1);
  EXPECT_EQ(views.Count(), 0);
}

TEST_F(TreeListViewsTest, ViewWithTheSameKeyReplacesTheOldOneAtTheEnd) {
  tTreeListViews views;
  ASSERT_EQ(views.Add(write(QStringLiteral("p/a.XML"),
                            viewFile(QStringLiteral("A"), QStringLiteral("Programm")).toUtf8())),
            0);
  ASSERT_EQ(views.Add(write(QStringLiteral("p/b.XML"), viewFile(QStringLiteral("B")).toUtf8())), 1);
  // The old A at index 0 is removed, B moves down from 1 to 0, and the new A is appended at 1. So
  // Add returns 1 again and the count stays 2; indexes taken before a replacement are no longer
  // valid.
  ASSERT_EQ(views.Add(write(QStringLiteral("r/a.XML"),
                            viewFile(QStringLiteral("A"), QStringLiteral("Release")).toUtf8())),
            1);
  ASSERT_EQ(views.Count(), 2);
  EXPECT_EQ(views.Items(0)->Key(), QStringLiteral("B"));
  EXPECT_EQ(views.Items(1)->DisplayName(), QStringLiteral("Release"));
  EXPECT_EQ(views.Exists(QStringLiteral("a")), nullptr);  // keys compare exactly
}

TEST_F(TreeListViewsTest, LoadFromPathStopsAtTheFirstBrokenFileInNameOrder) {
  write(QStringLiteral("prog/one.XML"), viewFile(QStringLiteral("ONE")).toUtf8());
  write(QStringLiteral("rel/a_broken.XML"), "<treelist><id>X</id>");
  // The capital B tells the orders apart: by character code B comes before a, and TWO would be
  // loaded before the broken file is met. Its absence shows that case is ignored when the names
  // are sorted.
  write(QStringLiteral("rel/B_good.XML"), viewFile(QStringLiteral("TWO")).toUtf8());
  write(QStringLiteral("rel/.hidden.XML"), viewFile(QStringLiteral("HIDDEN")).toUtf8());
  tTreeListViews views;
  EXPECT_TRUE(views.LoadFromPath(tmp.path() + QStringLiteral("/prog")));
  EXPECT_FALSE(views.LoadFromPath(tmp.path() + QStringLiteral("/rel")));
  // A failed load does not empty the list: ONE from the earlier folder is still there.
  EXPECT_NE(views.Exists(QStringLiteral("ONE")), nullptr);
  EXPECT_EQ(views.Exists(QStringLiteral("TWO")), nullptr);
  // A folder that does not exist counts as success with nothing to load.
  EXPECT_TRUE(views.LoadFromPath(tmp.path() + QStringLiteral("/none")));
}

TEST_F(TreeListViewsTest, CopiesAreDeepAndLeaveTheGridBindingsBehind) {
  tTreeListViews views;
  ASSERT_EQ(views.Add(write(QStringLiteral("std.XML"), cFullView)), 0);
  tTreeListViewData* v = views.Items(0);
  QObject band;
  // Both bindings are set before the copy is made, otherwise the null checks on the copy would
  // prove nothing.
  v->vColumns[0]->vAssignedBand = &band;
  v->vColumns[0]->vFields[0]->vAssignedColumn = &band;
  const tTreeListViewData copy(*v);
  // Emptying the original after copying shows whether the field objects are shared; the copy must
  // still have its three states.
  v->vColumns[0]->vFields[0]->vSpecialStates.clear();
  ASSERT_EQ(copy.Columns().size(), 3u);
  EXPECT_EQ(copy.Columns()[0]->Fields()[0]->SpecialStates().size(), 3u);
  EXPECT_EQ(copy.Columns()[0]->vAssignedBand, nullptr);
  EXPECT_EQ(copy.Columns()[0]->Fields()[0]->vAssignedColumn, nullptr);
  EXPECT_EQ(copy.vFontColors, v->vFontColors);
  // The tree column of the copy must be its own first column, not the one in the original.
  EXPECT_EQ(copy.TreeColumn(), copy.Columns()[0].get());
}

TEST_F(TreeListViewsTest, DisplayNameIsTranslatedOnlyWhenItIsATextKey) {
  // Stands in for the translation lookup: it knows one key and returns the given default for
  // others. The language is expected to arrive empty.
  tTreeListViews views([](const QString& pKey, const QString& pLang, const QString& pDefault) {
    EXPECT_TRUE(pLang.isEmpty());
    return pKey == QLatin1String("IDSCVIEW_STANDARD") ? QStringLiteral("Standardansicht") : pDefault;
  });
  ASSERT_EQ(views.Add(write(QStringLiteral("std.XML"), cFullView)), 0);
  // The same text as in cFullView but without type="1", so it is shown untranslated even though
  // the lookup knows it.
  ASSERT_EQ(views.Add(write(QStringLiteral("plain.XML"),
                            viewFile(QStringLiteral("P"), QStringLiteral("IDSCVIEW_STANDARD")).toUtf8())),
            1);
  EXPECT_EQ(views.ShownDisplayName(*views.Items(0)), QStringLiteral("Standardansicht"));
  EXPECT_EQ(views.ShownDisplayName(*views.Items(1)), QStringLiteral("IDSCVIEW_STANDARD"));
  EXPECT_EQ(views.Items(1)->TreeColumn(), nullptr);
}

}  // namespace
