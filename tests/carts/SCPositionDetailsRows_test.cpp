// The grouped data rows of the position dialog for a plain and a metal
// article: which rows each group holds, the export row's two lines, and
// the raw material rows by weight and by percent. Order numbers are
// invented.
#include "carts/SCPositionDetailsRows.h"

#include <gtest/gtest.h>

#include "CartTestSupport.h"
#include "foundation/values/ValueConversion.h"

namespace {

using namespace carttest;

// Filters by group and keeps the order Rows gives, so the comparisons below pin the order of the
// rows as well as their captions. A group without rows gives an empty list.
QStringList Captions(const std::vector<TSCPositionDetailsRow>& pRows, int pGroup) {
  QStringList lCaptions;
  for (const TSCPositionDetailsRow& lRow : pRows)
    if (lRow.Group == pGroup) lCaptions << lRow.Caption;
  return lCaptions;
}

QString Value(const std::vector<TSCPositionDetailsRow>& pRows, const QString& pCaption) {
  for (const TSCPositionDetailsRow& lRow : pRows)
    if (lRow.Caption == pCaption) return lRow.Value;
  return QStringLiteral("<none>");
}

TEST(SCPositionDetailsRowsTest, EachGroupHoldsItsRows) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  lRoot->Append(Article(*PlainRecord(), 10, 5));
  auto* lPosition = static_cast<TSCPositionArticle*>(lRoot->GetPositionByIndex(0));
  const TSCPositionDetailsRows lRows(nullptr, nullptr);
  const std::vector<TSCPositionDetailsRow> lData = lRows.Rows(lPosition);
  EXPECT_EQ(Captions(lData, 0), QStringList({"Kundenerzeugnisnummer", "EAN"}));
  EXPECT_EQ(Captions(lData, 1), QStringList({"Lieferzeit", "Export", "Gewicht"}));
  EXPECT_EQ(Captions(lData, 2), QStringList({"Preisgruppe", "Listenkennzeichen", "Fab.-Gruppe"}));
  EXPECT_EQ(Captions(lData, 3), QStringList({"allgemeine Beschreibung"}));
  EXPECT_EQ(Captions(lData, 4),
            QStringList({"RoHS-Konformität", "Kategorie der Rücknahmepflicht", "Metallfaktor"}));
  EXPECT_EQ(Captions(lData, 6), QStringList({"Pole"}));
  EXPECT_EQ(Value(lData, "Kundenerzeugnisnummer"), "K-100");
  // One row carries both export lines, joined by CR LF; a second row would break the caption list
  // of group 1 above.
  EXPECT_EQ(Value(lData, "Export"), "ECCN: N\r\nAL: AL-9");
  EXPECT_EQ(Value(lData, "RoHS-Konformität"), "20120301");
  EXPECT_EQ(Value(lData, "allgemeine Beschreibung"), "Schütz 3-polig");
  // The second argument lands in brackets behind the caption of group 6. Group 9 with an empty one
  // gives "Allgemein".
  EXPECT_EQ(lRows.GroupCaption(6, "Baumaße"), "Technische Daten (Baumaße)");
  EXPECT_EQ(lRows.GroupCaption(9, QString()), "Allgemein");
}

TEST(SCPositionDetailsRowsTest, RawMaterialRowsByWeightAndByPercent) {
  // Percentages in the user's notation, whatever an earlier test left.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  lRoot->Append(Article(*MetalRecord(), 10, 1));
  auto* lPosition = static_cast<TSCPositionArticle*>(lRoot->GetPositionByIndex(0));
  const std::vector<TSCPositionDetailsRow> lData = TSCPositionDetailsRows(nullptr, nullptr).Rows(lPosition);
  // Group 4 is searched here, not compared as a whole, so further rows in it do not matter. On
  // failure the captions found are printed, joined by "|".
  const QStringList lMetal = Captions(lData, 4);
  EXPECT_TRUE(lMetal.contains("Rohstoffgewicht CU")) << lMetal.join('|').toStdString();
  EXPECT_TRUE(lMetal.contains("Rohstoffzuschlag AG in %")) << lMetal.join('|').toStdString();
  // The percentage follows the German format set above and has a comma, while the metal factor
  // keeps its point.
  EXPECT_EQ(Value(lData, "Rohstoffzuschlag AG in %"), "2,50");
  EXPECT_EQ(Value(lData, "Metallfaktor"), "1.00");
}

}  // namespace
