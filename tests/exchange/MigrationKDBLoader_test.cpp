/*
 * Checks the reader of old order databases from opening a file to the stored results, against
 * small databases written for the purpose. Open writes tables to a file and lets the loader read
 * it, Migrate turns a cart into a fake document with header and positions, and SaveCart hands that
 * document to a fake writer. Customer numbers, part numbers and addresses go through real
 * controllers into a customer database, price list rows into a fake article store. The loader
 * works on the file of the last OpenKDB; saving and the customer steps count progress, migrating a
 * cart does not.
 */
#include "exchange/olddata/MigrationKDBLoader.h"

#include <QDateTime>

#include "../customers/CustomerTestSupport.h"
#include "OldKDBTestSupport.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/LMRCustomerPartNoController.h"

using namespace kdbtest;

namespace {

using TRow = QMap<QString, QVariant>;

// Gives the loader fakes for documents, writer and articles, whose fields the tests read directly,
// next to a real customer database from the base class. The loader gets plain addresses of these
// members, which therefore have to live as long as it does.
class MigrationKDBLoaderTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    tCustomerDatabase::SetUp();
    vOld = vRoot + QStringLiteral("old/");
    vTarget = vRoot + QStringLiteral("carts/");
    ASSERT_TRUE(QDir().mkpath(vOld));
    ASSERT_TRUE(QDir().mkpath(vTarget));
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = vBackend.get();
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    lEnv.OnCreateCart = [](TMigrationOrderType pType) { return std::make_unique<TFakeCartDocument>(pType); };
    lEnv.CartWriter = &vWriter;
    lEnv.CustomerArticles = &vArticles;
    ASSERT_TRUE(vLoader.Init(lEnv));
    vLoader.SetOnProgress([this](TMigrationKDBLoader*) { ++vProgress; });
  }

  // Writes the old database and opens it; the result of OpenKDB.
  bool Open(const std::vector<TOldKDBTable>& pTables, const QString& pName = QStringLiteral("kdb.mdb")) {
    const QString lPath = vOld + pName;
    QString lError;
    // A non-fatal check, since ASSERT needs a function returning void. The default name is reused,
    // so the tables replace those of the former Open in the same test.
    EXPECT_TRUE(WriteOldKDB(lPath, pTables, &lError)) << lError.toStdString();
    return vLoader.OpenKDB(lPath);
  }

  // The listed carts as "type:name:folder".
  QStringList Listing() const {
    // The type number comes first, then name and folder: 2:Q1:Offers\2024 is an offer in a
    // subfolder, 1:C: an order without one.
    QStringList lLines;
    for (const auto& lItem : vLoader.CartInfo())
      lLines << QString::number(lItem->CartType) + QLatin1Char(':') + lItem->CartName + QLatin1Char(':') +
                    lItem->CartSubfolder;
    return lLines;
  }

  // Returns a pointer into vDocument, so it is valid until the next Migrate, which drops the
  // document first. The success flag is separate because the loader can hand over a document and
  // still return false, for example for a cart without positions. The cast fits because the
  // factory in SetUp makes fake documents.
  TFakeCartDocument* Migrate(qint32 pType, const QString& pName, bool* pResult = nullptr) {
    vDocument.reset();
    const bool lResult = vLoader.MigrateCart(pType, pName, vDocument);
    if (pResult) *pResult = lResult;
    return static_cast<TFakeCartDocument*>(vDocument.get());
  }

  TLMRCustomerBaseDataController& Customers() { return *vController->CustomerData(); }

  QString vOld;
  QString vTarget;
  TFakeCartWriter vWriter;
  TFakeCustomerArticles vArticles;
  TMigrationKDBLoader vLoader;
  std::unique_ptr<TMigrationCartDocument> vDocument;
  int vProgress = 0;
};

// ---- opening ------------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, OpenTellsKindCartsAndCounts) {
  struct TCase {
    const char* Name;
    std::vector<TOldKDBTable> Tables;
    bool Result;
    TMigrationKDBType Kind;
    QStringList Carts;
    std::array<int, 4> Counts;  // numbers, part numbers, addresses, articles
  };
  // An old cart of kind 2 is listed as type 1, an order.
  const TOldKDBTable lOneCart = HeadTable({Head("C", 2)});
  const TOldKDBTable lNumbers{QStringLiteral("Kundennummern"), {"KdNr", "KdPg"}, {{"K1", "A"}, {"K2", "B"}}};
  const TOldKDBTable lPartNos{
      QStringLiteral("Kundenerzeugnisnummern"), {"PartNo", "CustPartNo", "CustText"}, {{"P", "C", "T"}}};
  const TOldKDBTable lAddresses{QStringLiteral("KundenAdressen"), {"KeyID"}, {{1}, {2}, {3}}};
  const TOldKDBTable lPrices{QStringLiteral("Preisliste"), {"MLFB"}, {{"M"}}};
  // In the first case version 12 carries kind 4 and wins over version 11 with kind 5; swapped
  // kinds give the archive. A file without carts makes OpenKDB return false, yet its kind and the
  // counts of the customer tables stay readable. If the kind itself is not recognised, the counts
  // are 0 too, even with a filled customer table. In the last case kind 0 is listed as type 0,
  // while the text x drops its row.
  const std::vector<TCase> lCases = {
      {"newest PLVersion decides",
       {HeaderTable({{11.0, 5}, {12.0, 4}}), lOneCart},
       true,
       mktKDB,
       {"1:C:"},
       {0, 0, 0, 0}},
      {"archive",
       {HeaderTable({{12.0, 5}, {11.0, 4}}), lOneCart},
       true,
       mktKDBArchive,
       {"1:C:"},
       {0, 0, 0, 0}},
      {"no valid kind", {HeaderTable({{12.0, 9}}), lOneCart, lNumbers}, false, mktUnknown, {}, {0, 0, 0, 0}},
      {"kind as text", {HeaderTable({{12.0, "vier"}}), lOneCart}, false, mktUnknown, {}, {0, 0, 0, 0}},
      {"no Header table", {lOneCart, lNumbers}, false, mktUnknown, {}, {0, 0, 0, 0}},
      {"no carts",
       {HeaderTable(), HeadTable({}), lNumbers, lPartNos, lAddresses, lPrices},
       false,
       mktKDB,
       {},
       {2, 1, 3, 1}},
      {"no cart table", {HeaderTable(), lNumbers}, false, mktKDB, {}, {2, 0, 0, 0}},
      {"kinds, folders, offer and order with one ID",
       CartDatabase(),
       true,
       mktKDB,
       {"2:Q1:Offers\\2024", "1:A/B:C:", "1:Empty:", "1:Grp:", "1:Q1:Orders", "1:Rb:", "3:T1:", "0:K7:"},
       {2, 1, 3, 1}},
      {"a cart kind that is no number is skipped",
       {HeaderTable(),
        HeadTable({Head("C", 2), Head("D", QVariant().toInt()), TRow{{"ID", "E"}, {"Typ", "x"}}})},
       true,
       mktKDB,
       {"0:D:", "1:C:"},
       {0, 0, 0, 0}},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.Name);
    // The same loader runs through the cases, so leftovers would show: after the case with counts
    // 2, 1, 3, 1 the next one expects 2, 0, 0, 0.
    EXPECT_EQ(Open(lCase.Tables), lCase.Result);
    EXPECT_EQ(vLoader.KDBType(), lCase.Kind);
    EXPECT_EQ(Listing(), lCase.Carts);
    EXPECT_EQ(vLoader.CustomerNumbersCount(), lCase.Counts[0]);
    EXPECT_EQ(vLoader.CustomerPartNumbersCount(), lCase.Counts[1]);
    EXPECT_EQ(vLoader.DeliveryAddressCount(), lCase.Counts[2]);
    EXPECT_EQ(vLoader.CustomerArticleCount(), lCase.Counts[3]);
  }
}

TEST_F(MigrationKDBLoaderTest, FailedSecondOpenResetsEverything) {
  ASSERT_TRUE(Open(CartDatabase()));
  ASSERT_EQ(vLoader.CustomerNumbersCount(), 2);
  ASSERT_TRUE(testsupport::writeFile(vOld + QStringLiteral("text.mdb"), "no database at all"));
  for (const QString& lFile : {vOld + QStringLiteral("text.mdb"), vOld + QStringLiteral("missing.mdb")}) {
    // Opened anew in each round, so there is something to reset when the next open fails.
    ASSERT_TRUE(Open(CartDatabase()));
    EXPECT_FALSE(vLoader.OpenKDB(lFile));
    EXPECT_EQ(vLoader.KDBFile(), lFile);
    EXPECT_EQ(vLoader.KDBType(), mktUnknown);
    EXPECT_TRUE(vLoader.CartInfo().empty());
    EXPECT_EQ(vLoader.CustomerNumbersCount() + vLoader.CustomerPartNumbersCount() +
                  vLoader.DeliveryAddressCount() + vLoader.CustomerArticleCount(),
              0);
    bool lResult = true;
    // A document is handed over even with no database open, so the call on the result is valid; it
    // has no positions and the flag says false.
    EXPECT_TRUE(Migrate(motOrder, QStringLiteral("Q1"), &lResult)->Layout().isEmpty());
    EXPECT_FALSE(lResult);
    EXPECT_FALSE(vLoader.MigrateCustomerNumbers(true));
  }
  // A missing database must not be created by trying to open it.
  EXPECT_FALSE(QFileInfo::exists(vOld + QStringLiteral("missing.mdb")));
}

// ---- carts --------------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, MigrateCartReadsTheRowsOfItsIDAndKind) {
  ASSERT_TRUE(Open(CartDatabase()));
  struct TCase {
    qint32 Type;
    const char* ID;
    bool Result;
    bool Document;
    const char* Name;
    QStringList Layout;
  };
  // Kind and ID together select the rows: Q1 gives one position as an offer and two as an order,
  // and Grp, stored as an order, gives a named but empty document when asked for as an offer. Kind
  // none gives no document at all. Characters that do not fit a file name are replaced, so A/B:C
  // becomes A_B_C. In Grp the two positions of group X come together before position 20, which has
  // no group.
  const std::vector<TCase> lCases = {
      {motOffer, "Q1", true, true, "Q1", {":10:7QX1 100-0AA00"}},
      {motOrder, "Q1", true, true, "Q1", {":10:7QX2 200-0BB01", ":20:7QX2 200-0BB00"}},
      {motOrder, "A/B:C", true, true, "A_B_C", {":10:7QX3 300-0CC00"}},
      {motNone, "K7", false, false, "", {}},
      {motOrder, "Empty", false, true, "Empty", {}},
      {motOrder, "Grp", true, true, "Grp", {"X:10:7QX4 010", "X:30:7QX4 030", ":20:7QX4 020"}},
      {motTemplate, "T1", true, true, "T1", {":10:7QX2 214-1KG40-0XB0"}},
      {motOffer, "Grp", false, true, "Grp", {}},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.ID + std::string(" as ") + std::to_string(lCase.Type));
    // Starts as the opposite of the expected result, so a flag that is not written would fail the
    // test.
    bool lResult = !lCase.Result;
    TFakeCartDocument* lDocument = Migrate(lCase.Type, QString::fromUtf8(lCase.ID), &lResult);
    EXPECT_EQ(lResult, lCase.Result);
    ASSERT_EQ(lDocument != nullptr, lCase.Document);
    if (!lDocument) continue;
    EXPECT_EQ(lDocument->vType, lCase.Type);
    EXPECT_EQ(lDocument->Name(), QString::fromUtf8(lCase.Name));
    EXPECT_EQ(lDocument->Layout(), lCase.Layout);
  }
  // The offer and the order of one ID carry their own header.
  EXPECT_EQ(Migrate(motOffer, QStringLiteral("Q1"))->vHeader.CustomerNumber.vValue, QStringLiteral("K1"));
  EXPECT_EQ(Migrate(motOrder, QStringLiteral("Q1"))->vHeader.CustomerNumber.vValue, QStringLiteral("K2"));
  // A cart without positions still hands over its header.
  TFakeCartDocument* lEmpty = Migrate(motOrder, QStringLiteral("Empty"));
  EXPECT_TRUE(lEmpty->vHeaderSet);
  EXPECT_EQ(lEmpty->vHeader.ProjectID.vValue, QStringLiteral("P-empty"));
  // Grouped positions keep their group text.
  auto* lGrouped = dynamic_cast<TSCPositionArticle*>(
      Migrate(motOrder, QStringLiteral("Grp"))->Positions().FindPositionFromPosNumber(30));
  ASSERT_NE(lGrouped, nullptr);
  EXPECT_EQ(lGrouped->GroupInfo().vValue, QStringLiteral("X"));
  // Migrating alone reports no progress; that belongs to saving and to the customer data.
  EXPECT_EQ(vProgress, 0);
}

TEST_F(MigrationKDBLoaderTest, RebatesAndPriceQuantitiesOfPositions) {
  ASSERT_TRUE(Open(CartDatabase()));
  TFakeCartDocument* lDocument = Migrate(motOrder, QStringLiteral("Rb"));
  ASSERT_NE(lDocument, nullptr);
  struct TCase {
    qint32 Number;
    bool Manual;
    const char* Condition1;
    const char* Condition2;
    const char* PQty;
  };
  // Position 10 carries 5 as its second condition and 0, not an empty text, as its first. LOADED
  // is checked against the same value as MANUAL: the two flags go together, and without them both
  // conditions are empty. The price quantity does not depend on them, as position 20 shows with
  // 25.
  for (const TCase& lCase :
       {TCase{10, true, "0", "5", "3"}, TCase{20, false, "", "", "25"}, TCase{30, false, "", "", ""}}) {
    SCOPED_TRACE(lCase.Number);
    const TSCPositionArticle* lPosition = lDocument->Positions().FindPositionFromPosNumber(lCase.Number);
    ASSERT_NE(lPosition, nullptr);
    const TLMRConditionData& lCondition = lPosition->ManualCondition();
    EXPECT_EQ(lCondition.MANUAL, lCase.Manual);
    EXPECT_EQ(lCondition.LOADED, lCase.Manual);
    EXPECT_EQ(lCondition.Condition1.GetAsString(), QString::fromLatin1(lCase.Condition1));
    EXPECT_EQ(lCondition.Condition2.GetAsString(), QString::fromLatin1(lCase.Condition2));
    EXPECT_EQ(lPosition->PQty().GetAsString(), QString::fromLatin1(lCase.PQty));
  }
}

TEST_F(MigrationKDBLoaderTest, HeaderAndPositionMappingOfEveryColumn) {
  const TRow lHead = FullCartHead();
  const TRow lPosition = FullCartPosition();
  ASSERT_TRUE(Open({HeaderTable(), HeadTable({lHead}), PositionTable({lPosition})}));
  TFakeCartDocument* lDocument = Migrate(motOrder, QStringLiteral("Full"));
  ASSERT_NE(lDocument, nullptr);
  // A text column holds its own name with -v behind it, so an expected value tells which old
  // column the field comes from: UsedKPGruppe for the price group, Bemerkung for the order info.
  const TMigrationCartHeader& lHeader = lDocument->vHeader;
  EXPECT_EQ(lHeader.CustomerPriceGroup.vValue, QStringLiteral("UsedKPGruppe-v"));
  EXPECT_EQ(lHeader.UsedPLVersion.vValue, QStringLiteral("PLVersion-v"));
  EXPECT_EQ(lHeader.CustomerNumber.vValue, QStringLiteral("Kundennummer-v"));
  EXPECT_EQ(lHeader.OrderInfo.vValue, QStringLiteral("Bemerkung-v"));
  EXPECT_EQ(lHeader.ListpriceTag, QStringLiteral("LP2"));
  EXPECT_EQ(lHeader.State, 4);
  for (const TAtomarDateTime* lValue : {&lHeader.CreatedAt, &lHeader.LastChangeAt, &lHeader.OrderDate}) {
    EXPECT_TRUE(lValue->vAssigned);
    EXPECT_EQ(DateTimeToQDate(lValue->vValue), QDate(2024, 3, 5));
  }
  EXPECT_FALSE(lHeader.AdditionalCalculationFactor.vAssigned);
  EXPECT_EQ(lHeader.KorvaneContact.Contact, QStringLiteral("P_Vorname-v P_Name-v"));
  EXPECT_EQ(lHeader.KorvaneContact.ZipCode, QStringLiteral("P_Adresse3-v"));
  EXPECT_EQ(lHeader.KorvaneContact.EMail, QStringLiteral("P_Info-v"));
  EXPECT_EQ(lHeader.CompanyAddress.City, QStringLiteral("B_Adr3-v"));
  EXPECT_EQ(lHeader.CustomerContact.Firstname, QStringLiteral("B_APartner-v"));
  EXPECT_EQ(lHeader.CustomerContact.eMail, QStringLiteral("B_EMail-v"));
  EXPECT_EQ(lHeader.DeliveryAddress.Company3, QStringLiteral("L_APartner-v"));
  EXPECT_EQ(lHeader.DeliveryAddress.PointOfDelivery, QStringLiteral("L_LieferOrt-v"));

  const TSCPositionArticle* lArticle = lDocument->Positions().FindPositionFromPosNumber(10);
  ASSERT_NE(lArticle, nullptr);
  EXPECT_EQ(lArticle->PartNoBase().GetCompleteNumber(), QStringLiteral("7QX5 555"));
  EXPECT_EQ(lArticle->PosQty(), 15);
  EXPECT_EQ(lArticle->MinOrderQty().vValue, 5);
  EXPECT_EQ(lArticle->CustPartNo().vValue, QStringLiteral("CUST-9"));
  EXPECT_EQ(lArticle->CommodityCode().vValue, QStringLiteral("85371098"));
  EXPECT_EQ(DateTimeToQDate(lArticle->ReqDeliveryDate().vValue), QDate(2024, 4, 10));
  EXPECT_EQ(lArticle->Description().GetAsLangText(QStringLiteral("de"))->Text().vValue,
            QStringLiteral("Motor"));
  EXPECT_EQ(lArticle->DeliveryTime().vValue, 12);
  EXPECT_EQ(lArticle->Weight().WUnit().vValue, QStringLiteral("KG"));
  EXPECT_DOUBLE_EQ(lArticle->Weight().Value().vValue, 2.5);
  EXPECT_EQ(lArticle->MetalData().FlagRawMatAbs.vValue, QStringLiteral("J"));
  EXPECT_EQ(lArticle->MetalData().MetalFactor.vValue, QStringLiteral("RC1"));

  // Raw materials: only copper carries data.
  TSCPositionArticle* lMutable = const_cast<TSCPositionArticle*>(lArticle);
  const tRawMatEntry* lCopper = lMutable->MetalData().GetRawMatEntryFromKey(QStringLiteral("CU"));
  ASSERT_NE(lCopper, nullptr);
  EXPECT_EQ(lCopper->BaseNotation.GetAsString(),
            TAtomarCurrency::Create(Currency::FromDouble(150.0)).GetAsString());
  EXPECT_DOUBLE_EQ(lCopper->Weight().Value().vValue, 0.25);
  EXPECT_EQ(lCopper->GetPercentData(1)->PercentKey.vValue, 2);
  // For silver the entry exists but is not assigned, so asking for it must not give null here.
  EXPECT_FALSE(lMutable->MetalData().GetRawMatEntryFromKey(QStringLiteral("AG"))->Assigned());

  // Notations per metal.
  const TMetalNotation lCU = lArticle->MetalData().GetMetalNotationByString(QStringLiteral("CU"));
  // The base for copper is 100 kg, 100000 grams, and the one for silver below is 1 kg, 1000 grams.
  EXPECT_EQ(lCU.PriceBaseInGrams, 100000);
  EXPECT_FALSE(lCU.ManualSet);
  EXPECT_DOUBLE_EQ(lCU.Price.ToDouble(), 820.5);
  EXPECT_DOUBLE_EQ(lCU.TimeStamp, 45000.0);
  const TMetalNotation lAG = lArticle->MetalData().GetMetalNotationByString(QStringLiteral("AG"));
  EXPECT_EQ(lAG.PriceBaseInGrams, 1000);
  EXPECT_TRUE(lAG.ManualSet);

  // Price types: zero and empty columns make none.
  struct TPrice {
    const char* Type;
    double Price;
    bool Calculated;
  };
  const auto& lPrices = lMutable->Prices();
  // LP2 is the one type here not marked as calculated; the five types share currency, quantity and
  // unit, and their amounts sit at scale 1.
  for (const TPrice& lCase :
       {TPrice{"CP", 11.0, true}, TPrice{"CPMS", 12.0, true}, TPrice{"LP2", 20.0, false},
        TPrice{"MS", 1.0, true}, TPrice{"MSCU", 0.75, true}}) {
    SCOPED_TRACE(lCase.Type);
    const TPartNoPriceTypeLMR* lType = lPrices.GetPartNoPriceType(QString::fromLatin1(lCase.Type));
    ASSERT_NE(lType, nullptr);
    EXPECT_EQ(lType->IsCalculated, lCase.Calculated);
    EXPECT_EQ(lType->PCur.vValue, QStringLiteral("EUR"));
    EXPECT_EQ(lType->PriceQty.vValue, 10);
    EXPECT_EQ(lType->QtyUnit.vValue, QStringLiteral("ST"));
    EXPECT_DOUBLE_EQ(lType->GetPriceForScaleNo(1).Price.vValue.ToDouble(), lCase.Price);
  }
  EXPECT_EQ(lPrices.GetPartNoPriceType(QStringLiteral("MSAG")), nullptr);
  EXPECT_EQ(lPrices.GetPartNoPriceType(QStringLiteral("MSAL")), nullptr);

  // The positions as the cart file holds them; LUMORA_WRITE_GOLDEN=1
  // rewrites the golden file from the code.
  ASSERT_TRUE(vLoader.SaveCart(lDocument, vTarget, true));
  const QString lGolden = testsupport::testDataDir() + QStringLiteral("/exchange/migrated_positions.xml");
  const QByteArray lSaved = testsupport::readFile(lDocument->vLocationPath);
  // With the variable set the run writes the golden file and compares nothing, so a second run
  // without it is needed to check.
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) {
    ASSERT_TRUE(testsupport::writeFile(lGolden, lSaved));
  } else {
    EXPECT_EQ(lSaved.toStdString(), testsupport::readFile(lGolden).toStdString());
  }
}

TEST_F(MigrationKDBLoaderTest, DeliveryClassesOfPositions) {
  struct TCase {
    QVariant Class;
    bool Assigned;
    qint32 Days;  // -1: any number of days above 0
  };
  // A number is taken as days after trimming blanks, so 3 with blanks gives 3. The letter B stands
  // for some positive number of days, which is left open here. Empty, null, an unknown letter and
  // 100000, which is beyond the accepted range, leave the time unassigned.
  const std::vector<TCase> lCases = {{"12", true, 12},    {" 3 ", true, 3},       {"B", true, -1},
                                     {"", false, 0},      {QVariant(), false, 0}, {"X", false, 0},
                                     {"100000", false, 0}};
  QList<TRow> lPositions;
  // Case i sits at position 10 * (i + 1), so B, index 2, is position 30; the loop below finds it
  // by that number.
  for (int i = 0; i < int(lCases.size()); ++i)
    lPositions << Position("D", 2, 10 * (i + 1), {{"Lieferzeitklasse", lCases[i].Class}});
  ASSERT_TRUE(Open({HeaderTable(), HeadTable({Head("D", 2)}), PositionTable(lPositions)}));
  TFakeCartDocument* lDocument = Migrate(motOrder, QStringLiteral("D"));
  ASSERT_NE(lDocument, nullptr);
  for (int i = 0; i < int(lCases.size()); ++i) {
    SCOPED_TRACE(lCases[i].Class.toString().toStdString());
    const TSCPositionArticle* lPosition = lDocument->Positions().FindPositionFromPosNumber(10 * (i + 1));
    ASSERT_NE(lPosition, nullptr);
    EXPECT_EQ(lPosition->DeliveryTime().vAssigned, lCases[i].Assigned);
    // For an unassigned class Days is 0, so neither line runs and just the flag counts.
    if (lCases[i].Days > 0) EXPECT_EQ(lPosition->DeliveryTime().vValue, lCases[i].Days);
    if (lCases[i].Days < 0) EXPECT_GT(lPosition->DeliveryTime().vValue, 0);
  }
}

TEST_F(MigrationKDBLoaderTest, OrderStates) {
  // Codes 1 to 5 pass unchanged; 0, 6, an empty field, a text and 2 to the power of 40, which does
  // not fit 32 bits, become 0.
  const std::vector<std::pair<QVariant, qint32>> lCases = {
      {1, 1}, {2, 2}, {3, 3},          {4, 4},   {5, 5},
      {0, 0}, {6, 0}, {QVariant(), 0}, {"x", 0}, {qint64(1) << 40, 0}};
  QList<TRow> lHeads;
  QList<TRow> lPositions;
  // One cart per code, S0 to S9, with a position each, as a cart without positions does not
  // migrate successfully.
  for (int i = 0; i < int(lCases.size()); ++i) {
    lHeads << Head(QStringLiteral("S%1").arg(i), 3, {{"Status", lCases[i].first}});
    lPositions << Position(QStringLiteral("S%1").arg(i), 3, 10);
  }
  ASSERT_TRUE(Open({HeaderTable(), HeadTable(lHeads), PositionTable(lPositions)}));
  for (int i = 0; i < int(lCases.size()); ++i) {
    SCOPED_TRACE(i);
    TFakeCartDocument* lDocument = Migrate(motTemplate, QStringLiteral("S%1").arg(i));
    ASSERT_NE(lDocument, nullptr);
    EXPECT_EQ(lDocument->vHeader.State, lCases[i].second);
    EXPECT_FALSE(lDocument->vHeader.HasAddresses);
  }
}

// ---- saving -------------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, SaveCartRenamesOrReplaces) {
  ASSERT_TRUE(Open(CartDatabase()));
  ASSERT_NE(Migrate(motOrder, QStringLiteral("Q1")), nullptr);
  ASSERT_TRUE(vLoader.SaveCart(vDocument.get(), vTarget, true));
  EXPECT_TRUE(QFileInfo::exists(vTarget + QStringLiteral("Q1.order")));

  // A second order of that name with the flag: the next free name.
  TFakeCartDocument* lSecond = Migrate(motOrder, QStringLiteral("Q1"));
  ASSERT_TRUE(vLoader.SaveCart(lSecond, vTarget, true));
  EXPECT_EQ(lSecond->vLocationPath, vTarget + QStringLiteral("Q1.1.order"));
  EXPECT_EQ(lSecond->Name(), QStringLiteral("Q1.1"));
  EXPECT_TRUE(vWriter.vArchive.empty());

  // Without the flag the first file gets the new data and keeps the former.
  TFakeCartDocument* lThird = Migrate(motOffer, QStringLiteral("Q1"));
  // The offer's data under the order's type: it goes to the same file name as the first order but
  // has another article, so the check for 7QX1 100-0AA00 below proves that the content was
  // replaced and not kept.
  lThird->vType = motOrder;
  ASSERT_TRUE(vLoader.SaveCart(lThird, vTarget, false));
  EXPECT_EQ(lThird->vLocationPath, vTarget + QStringLiteral("Q1.order"));
  EXPECT_EQ(vWriter.vArchive[vTarget + QStringLiteral("Q1.order")].size(), 1);
  EXPECT_TRUE(testsupport::readFile(vTarget + QStringLiteral("Q1.order")).contains("7QX1 100-0AA00"));
  EXPECT_TRUE(vWriter.vFilename.isEmpty());

  // No document, no type, a writer that does not open: false, progress all the same.
  vProgress = 0;
  EXPECT_FALSE(vLoader.SaveCart(nullptr, vTarget, true));
  TFakeCartDocument lNone(motNone);
  lNone.SetName(QStringLiteral("N"));
  EXPECT_FALSE(vLoader.SaveCart(&lNone, vTarget, true));
  // The fake refuses to open from here on; lThird is still valid, as no Migrate has run since.
  vWriter.vRefuse = true;
  TLogCapture lLog;
  EXPECT_FALSE(vLoader.SaveCart(lThird, vTarget, true));
  // Q1 and Q1.1 are taken, so the next free name is Q1.2; the line shows it because the document
  // is renamed before the writer opens. The capture starts after the first two failures and says
  // nothing about them.
  EXPECT_EQ(lLog.With(QStringLiteral("Error in")),
            QStringList{QStringLiteral("Error in SaveCart at item Q1.2")});
  EXPECT_EQ(vProgress, 3);
}

TEST_F(MigrationKDBLoaderTest, HostileIDsSaveInsideTheTargetFolder) {
  // An unsuitable character becomes one underscore: ../x has two dots and a slash, hence three of
  // them. Leading dots are replaced so that no file is hidden, while the dots within and at the
  // end of a.b. stay. Names made of dots alone, and the empty ID, become a single underscore.
  const QList<std::pair<QString, QString>> lCases = {
      {QStringLiteral("../x"), QStringLiteral("___x")},
      {QStringLiteral(".hidden"), QStringLiteral("_hidden")},
      {QStringLiteral("a.b."), QStringLiteral("a.b.")},
      {QStringLiteral(".."), QStringLiteral("_")},
      {QStringLiteral("..."), QStringLiteral("_")},
      {QString(), QStringLiteral("_")},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a_b")},
      {QStringLiteral("line\r\nbreak"), QStringLiteral("line__break")},
      {QStringLiteral("C:\\Windows\\x"), QStringLiteral("C__Windows_x")},
      {QStringLiteral("/etc/passwd"), QStringLiteral("_etc_passwd")},
      {QStringLiteral("?*<>|\""), QStringLiteral("______")},
  };
  QList<TRow> lHeads;
  QList<TRow> lPositions;
  for (const auto& lCase : lCases) {
    lHeads << Head(lCase.first, 2);
    lPositions << Position(lCase.first, 2, 10);
  }
  ASSERT_TRUE(Open({HeaderTable(), HeadTable(lHeads), PositionTable(lPositions)}));
  for (const auto& lCase : lCases) {
    SCOPED_TRACE(lCase.second.toStdString());
    EXPECT_EQ(TMigrationKDBLoader::CartDocumentName(lCase.first), lCase.second);
    bool lResult = false;
    // Looked up by the raw ID, including the empty one and the one with a NUL character; the
    // cleaned name applies to the document and its file.
    TFakeCartDocument* lDocument = Migrate(motOrder, lCase.first, &lResult);
    ASSERT_NE(lDocument, nullptr);
    EXPECT_TRUE(lResult);
    EXPECT_EQ(lDocument->Layout().size(), 1);
    // Three IDs share the name _, so the rename flag has to give them _.order, _.1.order and
    // _.2.order; with replacement the count of files below would be 9 instead of 11.
    ASSERT_TRUE(vLoader.SaveCart(lDocument, vTarget, true));
    EXPECT_EQ(QFileInfo(lDocument->vLocationPath).absolutePath() + QLatin1Char('/'), vTarget);
    EXPECT_FALSE(QFileInfo(lDocument->vLocationPath).fileName().startsWith(QLatin1Char('.')));
  }
  // Hidden has to be asked for, or files starting with a dot would be missed on Unix systems.
  const QStringList lSaved = QDir(vTarget).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(lSaved.size(), lCases.size());
  for (const QString& lName : lSaved) EXPECT_FALSE(lName.startsWith(QLatin1Char('.'))) << lName.toStdString();
  EXPECT_EQ(QDir(vOld).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kdb.mdb")});
  // Where ../x would have ended up if taken as a path: vRoot is the parent of vTarget.
  EXPECT_FALSE(QFileInfo::exists(vRoot + QStringLiteral("x.order")));
}

// ---- customer data ------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, CustomerNumbersStoredReplacedOrSkipped) {
  for (const bool lOverwrite : {false, true}) {
    SCOPED_TRACE(lOverwrite);
    // Both rounds start alike: K1 stored as OLD with one address, K2 absent. The first round may
    // find nothing to delete, so results are ignored.
    Customers().DeleteCustomerNumber(QStringLiteral("K1"));
    Customers().DeleteCustomerNumber(QStringLiteral("K2"));
    ASSERT_TRUE(Customers().SaveCustomerNumber(QString(),
                                               TCustomerNumber(QStringLiteral("K1"), QStringLiteral("OLD"))));
    ASSERT_TRUE(Customers().SaveCustomerAddress(
        QStringLiteral("K1"), QString(),
        tCustomerAddress(QStringLiteral("K1"), QStringLiteral("D1"), catDeliveryAddress)));
    ASSERT_TRUE(Open(CartDatabase()));
    vProgress = 0;
    EXPECT_TRUE(vLoader.MigrateCustomerNumbers(lOverwrite));
    EXPECT_EQ(vProgress, 2);
    TCustomerNumber lLoaded;
    ASSERT_TRUE(Customers().LoadCustomerNumber(QStringLiteral("K1"), lLoaded));
    EXPECT_EQ(lLoaded.PriceGroup(), lOverwrite ? QStringLiteral("PG1") : QStringLiteral("OLD"));
    // Deleting a number takes its addresses along.
    EXPECT_EQ(Customers().CustomerAddressIDExists(QStringLiteral("K1"), QStringLiteral("D1")), !lOverwrite);
    ASSERT_TRUE(Customers().LoadCustomerNumber(QStringLiteral("K2"), lLoaded));
    EXPECT_EQ(lLoaded.PriceGroup(), QStringLiteral("PG2"));
  }
}

TEST_F(MigrationKDBLoaderTest, CustomerPartNumbersStoredReplacedOrSkipped) {
  TLMRCustomerPartNoController lPartNos(vBackend.get());
  // Three situations: the same pair is stored with another text, the article is new and its old
  // text is null, and the article has another number, C-9.
  const std::vector<TOldKDBTable> lTables = {HeaderTable(),
                                             HeadTable({Head("C", 2)}),
                                             {QStringLiteral("Kundenerzeugnisnummern"),
                                              {"PartNo", "CustPartNo", "CustText"},
                                              {{"7QX1 100", "C-1", "new text"},
                                               {"7QX1 200", "C-2", QVariant()},
                                               {"7QX1 300", "C-3", "replaces C-9 when overwriting"}}}};
  for (const bool lOverwrite : {false, true}) {
    SCOPED_TRACE(lOverwrite);
    // Clears what the former round left, so both rounds meet the same two stored rows.
    ASSERT_TRUE(lPartNos.RemoveCustomerPartNo(QString(), QString()));
    ASSERT_TRUE(lPartNos.AddCustomerPartNo(QStringLiteral("7QX1 100"), QStringLiteral("C-1"),
                                           QStringLiteral("old text")));
    ASSERT_TRUE(lPartNos.AddCustomerPartNo(QStringLiteral("7QX1 300"), QStringLiteral("C-9"), QString()));
    ASSERT_TRUE(Open(lTables));
    vProgress = 0;
    EXPECT_TRUE(vLoader.MigrateCustomerPartNumbers(lOverwrite));
    EXPECT_EQ(vProgress, 3);
    EXPECT_EQ(lPartNos.GetCustomerPartNoRecord(QStringLiteral("7QX1 100"), QString()).Description,
              lOverwrite ? QStringLiteral("new text") : QStringLiteral("old text"));
    EXPECT_EQ(lPartNos.GetCustomerPartNoRecord(QStringLiteral("7QX1 200"), QString()).CustomerPartNo,
              QStringLiteral("C-2"));
    // Another number of the article is replaced only when overwriting.
    EXPECT_EQ(lPartNos.GetCustomerPartNoRecord(QStringLiteral("7QX1 300"), QString()).CustomerPartNo,
              lOverwrite ? QStringLiteral("C-3") : QStringLiteral("C-9"));
    // For two booleans, not equal means opposite: C-9 exists exactly when not overwriting.
    EXPECT_NE(lPartNos.CustomerPartNoExists(QStringLiteral("7QX1 300"), QStringLiteral("C-9")), lOverwrite);
  }
}

TEST_F(MigrationKDBLoaderTest, DeliveryAddressesGoToTheGivenCustomer) {
  ASSERT_TRUE(Open(CartDatabase()));
  // Without a customer the addresses have no owner, so the step ends before the first row and no
  // progress is counted.
  EXPECT_FALSE(vLoader.MigrateDeliveryAddresses(true, QString()));
  EXPECT_EQ(vProgress, 0);
  for (const bool lOverwrite : {false, true}) {
    SCOPED_TRACE(lOverwrite);
    tCustomerAddress lOld(QStringLiteral("K5"), QStringLiteral("1"), catDeliveryAddress);
    lOld.Company1 = QStringLiteral("Former");
    // The old KeyID becomes the address ID, so this one collides with old row 1, while ID 2 is
    // removed and gets stored afresh.
    ASSERT_TRUE(Customers().SaveCustomerAddress(QStringLiteral("K5"), QStringLiteral("1"), lOld));
    Customers().DeleteCustomerDeliveryAddress(QStringLiteral("K5"), QStringLiteral("2"));
    vProgress = 0;
    EXPECT_TRUE(vLoader.MigrateDeliveryAddresses(lOverwrite, QStringLiteral("K5")));
    EXPECT_EQ(vProgress, 3);
    tCustomerAddress lLoaded;
    ASSERT_TRUE(Customers().LoadCustomerAddress(QStringLiteral("K5"), QStringLiteral("1"), lLoaded));
    EXPECT_EQ(lLoaded.Company1, lOverwrite ? QStringLiteral("Firm A") : QStringLiteral("Former"));
    if (lOverwrite) {
      EXPECT_EQ(lLoaded.Company3, QStringLiteral("Ann"));
      EXPECT_EQ(lLoaded.PointOfDelivery, QStringLiteral("Gate 2"));
      EXPECT_EQ(lLoaded.ZipCode, QStringLiteral("10115"));
      EXPECT_EQ(lLoaded.AddressType, catDeliveryAddress);
    }
    ASSERT_TRUE(Customers().LoadCustomerAddress(QStringLiteral("K5"), QStringLiteral("2"), lLoaded));
    EXPECT_EQ(lLoaded.City, QStringLiteral("Wien"));
    EXPECT_EQ(lLoaded.Company2, QString());
  }
}

TEST_F(MigrationKDBLoaderTest, CustomerArticlesFromThePriceList) {
  // The first four rows test PE, the last one the catalogue. LPreis of row 003 is null and has to
  // arrive as a price on request, not as 0.
  const std::vector<TOldKDBTable> lTables = {
      HeaderTable(),
      HeadTable({Head("C", 2)}),
      {QStringLiteral("Preisliste"),
       {"MLFB", "PE", "ME", "ECCN", "AL", "LKZ", "PGruppe", "FabGruppe", "LPreis", "ShortDesc"},
       {{"7QX8 001", "", "ST", "N", "N", "A", "PG", "FG", 12.5, "Empty PE"},
        {"7QX8 003", "3", "M", "", "", "", "", "", QVariant(), "Code 3"},
        {"7QX8 025", "25", "ST", "", "", "", "", "", 1.0, "Twenty-five"},
        {"7QX8 0XX", "x", "ST", "", "", "", "", "", 1.0, "Not a number"},
        {"7QX8 CAT", "1", "ST", "", "", "", "", "", 1.0, "Catalogue article"}}}};
  vArticles.vCatalog << QStringLiteral("7QX8 CAT");
  ASSERT_TRUE(Open(lTables));
  EXPECT_TRUE(vLoader.MigrateCustomerArticles(false));
  // Five rows read, although four are stored: the catalogue article counts as progress as well.
  EXPECT_EQ(vProgress, 5);
  EXPECT_FALSE(vArticles.vStored.contains(QStringLiteral("7QX8 CAT")));
  struct TCase {
    const char* PartNo;
    qint32 PriceQty;
  };
  // Empty and unreadable PE fall back to 1; 3 is a code for 100, whereas 25 is taken as the
  // quantity itself.
  for (const TCase& lCase :
       {TCase{"7QX8 001", 1}, TCase{"7QX8 003", 100}, TCase{"7QX8 025", 25}, TCase{"7QX8 0XX", 1}}) {
    SCOPED_TRACE(lCase.PartNo);
    ASSERT_TRUE(vArticles.vStored.contains(QString::fromLatin1(lCase.PartNo)));
    EXPECT_EQ(vArticles.vStored[QString::fromLatin1(lCase.PartNo)].PriceQty, lCase.PriceQty);
  }
  const TMigrationCustomerArticle& lFirst = vArticles.vStored[QStringLiteral("7QX8 001")];
  EXPECT_EQ(lFirst.PriceQtyUnit.vValue, QStringLiteral("ST"));
  EXPECT_EQ(lFirst.SalesFAGR.vValue, QStringLiteral("FG"));
  EXPECT_EQ(lFirst.ShortDesc.vValue, QStringLiteral("Empty PE"));
  EXPECT_DOUBLE_EQ(lFirst.ListPrice.vValue.ToDouble(), 12.5);
  EXPECT_TRUE(vArticles.vStored[QStringLiteral("7QX8 003")].ListPrice.vOnRequest);

  // Again: skipped without overwrite, deleted and saved with it.
  vArticles.vLog.clear();
  EXPECT_TRUE(vLoader.MigrateCustomerArticles(false));
  EXPECT_TRUE(vArticles.vLog.isEmpty());
  EXPECT_TRUE(vLoader.MigrateCustomerArticles(true));
  // Four articles with a delete and a save each; the catalogue article adds no entry. The delete
  // has to come first, otherwise it would remove what was just saved.
  EXPECT_EQ(vArticles.vLog.size(), 8);
  EXPECT_EQ(vArticles.vLog.first(), QStringLiteral("delete 7QX8 001"));
}

// ---- failures -----------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, FailuresLogTheirLineAndKeepWhatWasRead) {
  // The column is taken out of the table and the row is rebuilt from the shorter list, so the
  // column is truly absent and not just empty.
  QStringList lWithoutMenge = OldKDBPositionColumns();
  lWithoutMenge.removeAll(QStringLiteral("Menge"));
  TOldKDBTable lNoMenge{
      QStringLiteral("Auftragspositionen"), lWithoutMenge, {Row(lWithoutMenge, Position("C", 2, 10))}};
  QStringList lWithoutStatus = OldKDBHeadColumns();
  lWithoutStatus.removeAll(QStringLiteral("Status"));
  TOldKDBTable lNoStatus{QStringLiteral("Auftragskopf"), lWithoutStatus, {Row(lWithoutStatus, Head("C", 2))}};
  const TOldKDBTable lHead = HeadTable({Head("C", 2)});
  struct TCase {
    const char* Name;
    std::vector<TOldKDBTable> Tables;
    QString LogLine;  // empty: no line
    int Positions;
  };
  // Positions read before a failure stay in the document, those after it are not read: with 10
  // good, 20 bad and 30 good, one is left. An empty Menge fails like a text, so it is not taken as
  // 0. A failing header ends the cart before its positions, hence 0 despite a good row. Without
  // the position table the cart fails silently.
  const std::vector<TCase> lCases = {
      {"missing required position column",
       {HeaderTable(), lHead, lNoMenge},
       QStringLiteral("Error in MigrateCartPositions at item C"),
       0},
      {"Menge not a number",
       {HeaderTable(), lHead,
        PositionTable(
            {Position("C", 2, 10), Position("C", 2, 20, {{"Menge", "viele"}}), Position("C", 2, 30)})},
       QStringLiteral("Error in MigrateCartPositions at item C"),
       1},
      {"Menge empty",
       {HeaderTable(), lHead, PositionTable({Position("C", 2, 10, {{"Menge", QVariant()}})})},
       QStringLiteral("Error in MigrateCartPositions at item C"),
       0},
      {"Positionsnummer not a number",
       {HeaderTable(), lHead,
        PositionTable({Position("C", 2, 10), Position("C", 2, 0, {{"Positionsnummer", "x"}})})},
       QStringLiteral("Error in MigrateCartPositions at item C"),
       1},
      {"missing required head column",
       {HeaderTable(), lNoStatus, PositionTable({Position("C", 2, 10)})},
       QStringLiteral("Error in MigrateCartHeader at item C"),
       0},
      {"missing position table", {HeaderTable(), lHead}, QString(), 0},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.Name);
    ASSERT_TRUE(Open(lCase.Tables));
    TLogCapture lLog;
    bool lResult = true;
    TFakeCartDocument* lDocument = Migrate(motOrder, QStringLiteral("C"), &lResult);
    EXPECT_FALSE(lResult);
    // Failure still leaves a document, which holds what was read up to then.
    ASSERT_NE(lDocument, nullptr);
    EXPECT_EQ(lDocument->Layout().size(), lCase.Positions);
    if (lCase.LogLine.isEmpty()) {
      EXPECT_TRUE(lLog.With(QStringLiteral("Error in")).isEmpty());
    } else {
      EXPECT_EQ(lLog.With(QStringLiteral("Error in")), QStringList{lCase.LogLine});
    }
  }

  // Customer data: a missing table gives false without a line, a missing
  // column its line.
  ASSERT_TRUE(Open({HeaderTable(),
                    lHead,
                    {QStringLiteral("Kundennummern"), {"KdNr"}, {{"K1"}}},
                    {QStringLiteral("Kundenerzeugnisnummern"), {"PartNo", "CustPartNo"}, {{"P", "C"}}},
                    {QStringLiteral("KundenAdressen"), {"KeyID", "Firma"}, {{1, "F"}}}}));
  TLogCapture lLog;
  EXPECT_FALSE(vLoader.MigrateCustomerNumbers(true));
  EXPECT_FALSE(vLoader.MigrateCustomerPartNumbers(true));
  EXPECT_FALSE(vLoader.MigrateDeliveryAddresses(true, QStringLiteral("K1")));
  EXPECT_FALSE(vLoader.MigrateCustomerArticles(true));
  // Three lines for four failed steps, in the order of the calls: the missing price list table
  // adds none.
  EXPECT_EQ(lLog.With(QStringLiteral("Error in")),
            (QStringList{QStringLiteral("Error in MigrateCustomerNumbers."),
                         QStringLiteral("Error in MigrateCustomerPartNumbers."),
                         QStringLiteral("Error in MigrateDeliveryAddresses.")}));
  // The row with the incomplete columns must not be stored in part.
  EXPECT_FALSE(Customers().CustomerAddressIDExists(QStringLiteral("K1"), QStringLiteral("1")));
}

// ---- bad input ----------------------------------------------------------------

TEST_F(MigrationKDBLoaderTest, BadFilesFailAndTheOldFileStaysUntouched) {
  // Far longer than a usual field or file name; used as an ID, a text and a customer number at
  // once.
  const QString lHuge(200000, QLatin1Char('x'));
  // Cart W has unreadable values in optional fields: a weight in words, a PE of x, a number beyond
  // the integer range. They must not fail the cart, in contrast to Menge and Positionsnummer.
  ASSERT_TRUE(WriteOldKDB(
      vOld + QStringLiteral("kdb.mdb"),
      {HeaderTable(),
       HeadTable({Head(lHuge, 2, {{"Projektbezeichnung", lHuge}}), Head("W", 2, {{"CreatedAt", 3.5}})}),
       PositionTable({Position(lHuge, 2, 10, {{"Beschreibung", lHuge}}), Position("W", 2, 10,
                                                                                  {{"Gewicht", "heavy"},
                                                                                   {"PE", "x"},
                                                                                   {"MinBM", 1e30},
                                                                                   {"Rabatt1", "abc"},
                                                                                   {"RohPROZ_CU", 1e30}})}),
       {QStringLiteral("Kundennummern"), {"KdNr", "KdPg"}, {{lHuge, 7}}}}));
  const QString lFile = vOld + QStringLiteral("kdb.mdb");
  const QByteArray lBytes = testsupport::readFile(lFile);
  const QDateTime lTime = QFileInfo(lFile).lastModified();
  // The loader has to manage with read access; changing the permission does not touch the
  // modification time taken above.
  ASSERT_TRUE(QFile::setPermissions(lFile, QFileDevice::ReadOwner));

  ASSERT_TRUE(vLoader.OpenKDB(lFile));
  EXPECT_EQ(vLoader.CartInfo().size(), 2u);
  bool lResult = false;
  ASSERT_NE(Migrate(motOrder, QStringLiteral("W"), &lResult), nullptr);
  EXPECT_TRUE(lResult);
  EXPECT_TRUE(vLoader.SaveCart(vDocument.get(), vTarget, true));
  ASSERT_NE(Migrate(motOrder, lHuge, &lResult), nullptr);
  EXPECT_TRUE(lResult);
  {
    // A name longer than a file name may be cannot be saved.
    TLogCapture lLog;
    EXPECT_FALSE(vLoader.SaveCart(vDocument.get(), vTarget, true));
    EXPECT_EQ(lLog.Count(QStringLiteral("Error in SaveCart at item")), 1);
  }
  EXPECT_TRUE(vLoader.MigrateCustomerNumbers(true));
  EXPECT_FALSE(vLoader.MigrateCustomerPartNumbers(true));
  // Results do not matter here; these calls are made to see that no step writes to the old file.
  vLoader.MigrateDeliveryAddresses(true, QStringLiteral("K1"));
  vLoader.MigrateCustomerArticles(true);
  // The last open makes the loader turn away from kdb.mdb before the file is compared, and it must
  // not create other.mdb.
  vLoader.OpenKDB(vOld + QStringLiteral("other.mdb"));
  EXPECT_EQ(testsupport::readFile(lFile), lBytes);
  EXPECT_EQ(QFileInfo(lFile).lastModified(), lTime);
  // Besides an unchanged file, no companion such as a lock or journal may be left in the folder.
  EXPECT_EQ(QDir(vOld).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kdb.mdb")});

  // Damaged files and files that are no database.
  QByteArray lDamaged = lBytes;
  // The first 100 bytes stay intact and from there each seventh byte is overwritten, so the file
  // starts like a valid one though it is damaged further in.
  for (qsizetype i = 100; i < lDamaged.size(); i += 7) lDamaged[i] = char(0xA5);
  const QList<std::pair<const char*, QByteArray>> lBad = {
      {"damaged", lDamaged}, {"truncated", lBytes.left(1500)}, {"text", "Header;Typ\r\n12;4\r\n"}};
  for (const auto& [lName, lContent] : lBad) {
    SCOPED_TRACE(lName);
    const QString lPath = vOld + QString::fromLatin1(lName) + QStringLiteral(".mdb");
    ASSERT_TRUE(testsupport::writeFile(lPath, lContent));
    TLogCapture lLog;
    EXPECT_FALSE(vLoader.OpenKDB(lPath));
    // Failing is not enough: the loader also has to log a line, and the bad file stays as it is.
    EXPECT_FALSE(lLog.Lines().isEmpty());
    EXPECT_EQ(testsupport::readFile(lPath), lContent);
  }
}

}  // namespace
