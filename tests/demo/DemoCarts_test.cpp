// The demo carts: each opens with the program's cart object and holds what
// the cart windows show first (states, project data, a numbered group, a
// manual condition, a price on request, archive entries).
#include "demo/DemoCarts.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>

#include "DemoTestSupport.h"
#include "carts/ShoppingCart.h"

namespace {

// The context is built on the installed demo's root, so the folder is the one in that
// installation. pName may contain a subfolder, as in "Projekte/Angebot Pumpwerk.offer".
QString CartFile(const char* pKind, const QString& pName) {
  TDemoContext tCtx(demotest::installation().root, TDemoOptions());
  return DemoCartsFolder(tCtx, pKind) + QLatin1Char('/') + pName;
}

// A cart file is a ZIP archive; this counts its entries below "Archive/". It returns -1 if the
// file cannot be opened, which keeps that case apart from a cart with no such entries, 0.
int ArchiveEntries(const QString& pFile) {
  int tError = 0;
  zip_t* tZip = zip_open(QFile::encodeName(pFile).constData(), ZIP_RDONLY, &tError);
  if (!tZip) return -1;
  int tCount = 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(tZip, 0); ++i)
    if (QString::fromUtf8(zip_get_name(tZip, zip_uint64_t(i), 0)).startsWith(QLatin1String("Archive/")))
      ++tCount;
  // Closes the archive without writing anything back, which leaves the demo file unchanged for the
  // other tests.
  zip_discard(tZip);
  return tCount;
}

TEST(DemoCarts, TheApprovedOrderHasEverythingTheWindowsShow) {
  const QString tFile = CartFile("Orders", QStringLiteral("Halle Süd.order"));
  EXPECT_EQ(ArchiveEntries(tFile), 2);
  TShoppingCart tCart{TSCCartServices()};
  ASSERT_TRUE(tCart.LoadCart(tFile));
  auto* tOrder = dynamic_cast<TSCOrder*>(tCart.SCData());
  ASSERT_NE(tOrder, nullptr);
  // Loading alone must not mark the order as changed.
  EXPECT_FALSE(tOrder->Modified());
  EXPECT_EQ(tOrder->Header()->State->Value(), osApproved);
  EXPECT_EQ(tOrder->Header()->ProjectID.vValue, QStringLiteral("Halle Süd"));
  EXPECT_EQ(tOrder->Header()->ProjectRebate.vValue, Currency::FromScaled(50000));
  EXPECT_TRUE(tOrder->OrderHeader()->ReqDeliveryDate.HasDate());
  // The line break must come back as CR LF after loading, not reduced to a single LF.
  EXPECT_TRUE(tOrder->Header()->ProjectInfo.vValue.contains(QStringLiteral("\r\n")));
  // The order fax prints the maker contact's fax number.
  EXPECT_EQ(tOrder->OrderHeader()->KorvaneContact.ID, QStringLiteral("K100"));
  EXPECT_EQ(tOrder->OrderHeader()->KorvaneContact.Fax, QStringLiteral("+49 40 5550199"));
  TSCPositionGroup* tGroup = tOrder->Positions()->FindGroupFromName(QStringLiteral("Schaltschrank 1"));
  ASSERT_NE(tGroup, nullptr);
  EXPECT_EQ(tGroup->PosNumberMin(), 1000);
  EXPECT_EQ(tGroup->PosNumberMax(), 1999);
  // These flags gather over the loop: one article with the feature is enough, whichever position
  // it has.
  bool tCRLF = false;
  bool tManual = false;
  bool tOnRequest = false;
  // Collects the numbers in list order. Three articles outside the group run from 10 in steps of
  // ten; the two inside it start at the group's minimum, giving 1000 and 1010.
  QStringList tNumbers;
  const TSCPositionList& tFlat = tOrder->Positions()->FlatList();
  for (int i = 0; i < tFlat.Count(); ++i) {
    auto* tArticle = dynamic_cast<TSCPositionArticle*>(tFlat.Items(i));
    tNumbers << QString::number(tArticle->PosNumber());
    // What an EDIFACT send asks of each position.
    EXPECT_EQ(tArticle->GetPosQtyUnit(), QStringLiteral("ST")) << i;
    EXPECT_EQ(tArticle->GetPriceQty(11), 1) << i;
    tManual = tManual || tArticle->ManualCondition().MANUAL;
    tCRLF = tCRLF || tArticle->FreeText().vValue.contains(QStringLiteral("\r\n"));
    tOnRequest = tOnRequest || tArticle->GetPrice(2, 2).vOnRequest;
  }
  EXPECT_TRUE(tManual);
  EXPECT_TRUE(tCRLF);
  EXPECT_TRUE(tOnRequest);
  // Numbered as the cart window numbers added articles, the group's in its range.
  EXPECT_EQ(tNumbers.join(QLatin1Char(' ')), QStringLiteral("10 20 30 1000 1010"));
  // Closing must also release the file, since IsCartInUse is asked about it right afterwards while
  // tCart still exists.
  ASSERT_TRUE(tCart.CloseCart());
  EXPECT_FALSE(IsCartInUse(tFile));
}

TEST(DemoCarts, OfferInASubFolderAndTemplate) {
  TShoppingCart tOffer{TSCCartServices()};
  ASSERT_TRUE(tOffer.LoadCart(CartFile("Offers", QStringLiteral("Projekte/Angebot Pumpwerk.offer"))));
  // The cast gives null if the file was loaded as another kind of cart, so it checks the type as
  // well as opening the way to the offer's own header.
  auto* tData = dynamic_cast<TSCOffer*>(tOffer.SCData());
  ASSERT_NE(tData, nullptr);
  EXPECT_EQ(tData->OfferHeader()->AdditionalCalculationFactor.vValue, 10.0);
  TShoppingCart tTemplate{TSCCartServices()};
  ASSERT_TRUE(tTemplate.LoadCart(CartFile("Templates", QStringLiteral("Motorabzweig.template"))));
  // The template is told by its order type and read through the common interface, so it needs no
  // cast.
  EXPECT_EQ(tTemplate.SCData()->OrderType(), kSCTypeTemplate);
  EXPECT_EQ(tTemplate.SCData()->Positions()->GetPosCountSpecial(pctAll), 2);
}

}  // namespace
