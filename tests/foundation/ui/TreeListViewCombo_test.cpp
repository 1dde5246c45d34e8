/*
 * Fills a combo box from view definitions loaded out of a folder and checks captions, selection by
 * key and the change signals raised meanwhile. The box's tag property is -1 during filling and 0
 * afterwards, which lets a change handler tell filling from a user's choice. A key without a view
 * leaves nothing selected.
 */
#include "foundation/ui/TreeListViewCombo.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "foundation/catalog/TreeListViews.h"

namespace {

TEST(TreeListViewComboTest, NamesSelectionAndTag) {
  QTemporaryDir tmp;
  auto add = [&](const QString& pFile, const QString& pXML) {
    testsupport::writeFile(tmp.path() + QLatin1Char('/') + pFile, pXML.toUtf8());
  };
  add(QStringLiteral("a.XML"),
      QStringLiteral("<treelist><id>STD</id><name type=\"1\">IDVIEW_STD</name></treelist>"));
  add(QStringLiteral("b.XML"), QStringLiteral("<treelist><id>SHORT</id><name>Kurzansicht</name></treelist>"));
  tTreeListViews views([](const QString& k, const QString&, const QString& d) {
    return k == QLatin1String("IDVIEW_STD") ? QStringLiteral("Standard") : d;
  });
  ASSERT_TRUE(views.LoadFromPath(tmp.path()));

  QComboBox combo;
  // A leftover item; the count of 2 below shows that filling replaces the old content.
  combo.addItem(QStringLiteral("alt"));
  std::vector<int> tagsDuringChange;
  QObject::connect(&combo, &QComboBox::currentIndexChanged,
                   [&] { tagsDuringChange.push_back(combo.property("tag").toInt()); });
  ASSERT_TRUE(FillTreeListViewCombo(views, &combo, QStringLiteral("SHORT")));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("Standard"));
  EXPECT_EQ(combo.itemText(1), QStringLiteral("Kurzansicht"));
  EXPECT_EQ(combo.currentIndex(), 1);
  // An item's data is the pointer the view list itself hands out, so the list must outlive any use
  // of it.
  EXPECT_EQ(combo.currentData().value<tTreeListViewData*>(), views.Exists(QStringLiteral("SHORT")));
  EXPECT_EQ(combo.property("tag").toInt(), 0);
  ASSERT_FALSE(tagsDuringChange.empty());
  for (int tag : tagsDuringChange) EXPECT_EQ(tag, -1);  // changes while filling are marked
  EXPECT_FALSE(FillTreeListViewCombo(views, nullptr, QString()));

  // A key that no view has leaves the box without a choice.
  ASSERT_TRUE(FillTreeListViewCombo(views, &combo, QStringLiteral("GONE")));
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentIndex(), -1);
}

}  // namespace
