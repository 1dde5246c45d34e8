/*
 * Creates sample orders, an offer and a template and saves them as cart files. The writers follow
 * one order of steps: create the cart, reach its document through SCData, fill the header (except
 * for the template), add positions, save and close. Position builds an article from texts and
 * prices, AddNumbered gives it a number and hands it to a group, and Services answers the cart's
 * questions about language and catalogue with constants. A step that fails ends its writer through
 * pCtx.fail.
 */
#include "demo/DemoCarts.h"

#include <QDate>

#include "carts/ShoppingCart.h"
#include "demo/DemoBaseDatabase.h"
#include "demo/DemoInstallation.h"

namespace {

// The separator is passed along, so amounts are written with a point, as in 25.00.
TAtomarCurrency Amount(const char* pText) { return TAtomarCurrency::Create(QString::fromLatin1(pText), "."); }

// Adds a price type whose only scale is created for quantity 1. Currency EUR and unit ST are
// fixed, so the caller chooses just the tag, the price quantity and the price.
void AddPriceType(TPartNoPriceTypesLMR& pTypes, const char* pTag, qint32 pPriceQty,
                  const TAtomarCurrency& pPrice) {
  TPartNoPriceTypeLMR* lType = pTypes.CreatePriceType(QString::fromLatin1(pTag));
  lType->PCur = TAtomarString::Create("EUR");
  lType->PriceQty = TAtomarInteger::Create(pPriceQty);
  lType->QtyUnit = TAtomarString::Create("ST");
  lType->CreatePriceScale(TAtomarInteger::Create(1), pPrice);
}

// An article position as the catalogue would give it.
std::unique_ptr<TSCPositionArticle> Position(const char* pNumber, const char* pText, qint32 pQty,
                                             const char* pListPrice, const char* pCustomerPrice) {
  // The article data reaches the position through a catalogue record, so the record has to be
  // complete before LoadFrom is called.
  tPartNoPMDRawDataLMR lRecord(QString::fromLatin1(pNumber), pmdtPartNo);
  lRecord.PartNoType = lmrPartNoSimple;
  lRecord.PartNo = tPartNoRec::Create(QString::fromLatin1(pNumber), QStringLiteral("T1"));
  lRecord.BasePartNo = lRecord.PartNo;
  lRecord.PriceQty = TAtomarInteger::Create(1);
  lRecord.PriceQtyUnit = TAtomarString::Create("ST");
  lRecord.Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"), QString::fromUtf8(pText),
                                     DateToDateTime(QDate(2025, 1, 1)));
  // The same release and version that Services reports as current, so a new position matches the
  // catalogue unless SetCatalogRelease changes it.
  lRecord.CatID = TAtomarString::Create(kDemoRelease);
  lRecord.CatVersion = TAtomarFloat::Create(1.0);
  auto lPosition = std::make_unique<TSCPositionArticle>();
  lPosition->LoadFrom(lRecord, true);
  // The text R marks a price on request: all three price types then get a null amount, and
  // pCustomerPrice is not read.
  const bool lOnRequest = qstrcmp(pListPrice, "R") == 0;
  TAtomarCurrency lList = lOnRequest ? TAtomarCurrency::Create(VarNull()) : Amount(pListPrice);
  TAtomarCurrency lCustomer = lOnRequest ? lList : Amount(pCustomerPrice);
  // The list price goes under LP2, the customer price under both CP and CPMS. With 25.00 and 21.50
  // that gives LP2 25.00, CP 21.50 and CPMS 21.50.
  AddPriceType(lPosition->Prices(), "LP2", 1, lList);
  AddPriceType(lPosition->Prices(), "CP", 1, lCustomer);
  AddPriceType(lPosition->Prices(), "CPMS", 1, lCustomer);
  // Must be the tag under which the list price was added above.
  lPosition->SetLPriceTypeTag(QStringLiteral("LP2"));
  lPosition->SetPosQty(pQty);
  return lPosition;
}

// Numbered as the cart controller numbers an added article: the cart's
// next free number, which a group with a range of its own moves into it.
void AddNumbered(TSCPositionGroup& pGroup, std::unique_ptr<TSCPositionArticle> pPosition) {
  // pGroup may be nested, so the number is requested from the root to be free in the cart as a
  // whole.
  TSCPositionGroup* lRoot = static_cast<TSCPositionGroup*>(pGroup.GetRoot());
  // The number has to be set before Append, because the pointer is empty once it has been moved.
  pPosition->SetPosNumber(lRoot->GetNewValidPosNum());
  pGroup.Append(std::move(pPosition));
}

// The lambdas capture nothing and return constants, so they depend on nothing that could go out of
// scope before the cart does.
TSCCartServices Services() {
  TSCCartServices lServices;
  lServices.DataLanguage = [] { return QStringLiteral("DE"); };
  lServices.CurrentCatID = [] { return QString::fromLatin1(kDemoRelease); };
  lServices.CurrentCatVersion = [] { return 1.0; };
  return lServices;
}

// Header data shared by the orders and the offer. Writers replace single fields afterwards, so
// this call has to come before their own changes.
void FillHeader(TSCHeaderWithAdresses& pHeader) {
  pHeader.CreatedBy.SetValue(QStringLiteral("demo"));
  pHeader.CreatedAt = TAtomarDateTime::Create(DateToDateTime(QDate(2025, 2, 3)));
  pHeader.CustomerNumber.SetValue(QStringLiteral("10001"));
  pHeader.CompanyAddress.Company1 = QStringLiteral("Muster Anlagenbau GmbH");
  pHeader.CompanyAddress.Street = QStringLiteral("Hauptstr. 1");
  pHeader.CompanyAddress.ZipCode = QStringLiteral("90402");
  pHeader.CompanyAddress.City = QStringLiteral("Nürnberg");
  pHeader.CompanyAddress.CountryCode = QStringLiteral("DE");
  // The copy takes over street, postcode, city and country, but also the address type of the
  // company, which is therefore set again below before the differing company lines.
  pHeader.DeliveryAddress = pHeader.CompanyAddress;
  pHeader.DeliveryAddress.AddressType = catDeliveryAddress;
  pHeader.DeliveryAddress.Company1 = QStringLiteral("Muster Anlagenbau, Lager Süd");
  pHeader.DeliveryAddress.Company3 = QStringLiteral("Frau Kurz");
  pHeader.CustomerContact.Firstname = QStringLiteral("Eva");
  pHeader.CustomerContact.Lastname = QStringLiteral("Kurz");
}

bool WriteOrder(TDemoContext& pCtx) {
  TShoppingCart lCart(Services());
  if (!lCart.CreateCart(kSCTypeOrder)) return pCtx.fail(QStringLiteral("demo order: no document"));
  // The cast relies on the cart having just been created with the order type.
  auto* lOrder = static_cast<TSCOrder*>(lCart.SCData());
  TSCOrderHeader* lHeader = lOrder->OrderHeader();
  FillHeader(*lHeader);
  lHeader->ProjectID.SetValue(QStringLiteral("Halle Süd"));
  lHeader->ProjectInfo.SetValue(QStringLiteral("Erweiterung der Halle\r\nzweiter Bauabschnitt"));
  lHeader->ProjectRebate = Amount("5");
  lHeader->OrderDate = TAtomarDateTime::Create(DateToDateTime(QDate(2025, 3, 10)));
  lHeader->ReqDeliveryDate = TAtomarDateTime::Create(DateToDateTime(QDate(2025, 4, 14)));
  lHeader->OrderInfo.SetValue(QStringLiteral("Lieferung an Tor 3"));
  // The customer's maker contact, whose fax number the order fax prints.
  lHeader->KorvaneContact = DemoContactPartner(QString::fromLatin1(kDemoCustomerContact));
  TSCPositionGroup* lRoot = lOrder->Positions();
  AddNumbered(*lRoot, Position("7QX2 214-1KG40-0XB0", "Schütz 3-polig", 4, "25.00", "21.50"));
  // Kept in a variable because the free text has to be set before the position is moved into the
  // cart.
  auto lNote = Position("7QX3 810-0AB00", "Hilfsschalter", 10, "4.20", "3.90");
  lNote->SetFreeText(TAtomarString::Create("Beschriftung:\r\nFeld 1 bis 4"));
  AddNumbered(*lRoot, std::move(lNote));
  // With R for both prices, this position enters the order with null amounts.
  AddNumbered(*lRoot, Position("7QX8 500-9ZZ00", "Sonderausführung", 1, "R", "R"));
  TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(QStringLiteral("Schaltschrank 1"));
  if (!lGroup) return pCtx.fail(QStringLiteral("demo order: no group"));
  // The group's own range has to be set before its first position is added, since AddNumbered
  // draws the number at that moment.
  lGroup->SetPosNumberingSettings(1000, 1999, 10, false);
  AddNumbered(*lGroup, Position("7QX4 120-3CA10", "Leistungsschalter 16 A", 6, "38.00", "33.00"));
  // Three prices meet in this position: list 42.00, customer 37.00 and a manual net price of
  // 35.00. The condition names the same part number and currency as the position.
  auto lManual = Position("7QX4 120-3CA20", "Leistungsschalter 25 A", 2, "42.00", "37.00");
  TLMRConditionData lCondition;
  lCondition.MANUAL = true;
  lCondition.PartNo = TAtomarString::Create("7QX4 120-3CA20");
  lCondition.NetPrice = Amount("35.00");
  lCondition.CurrencyISO = TAtomarString::Create("EUR");
  lManual->SetManualCondition(lCondition);
  AddNumbered(*lGroup, std::move(lManual));
  const QString lFile = DemoCartsFolder(pCtx, "Orders") + QStringLiteral("/Halle Süd.order");
  // Three saves: the first two end up in the archive of the file.
  // Saving keeps the change count; reset here so closing writes nothing more.
  if (!lCart.SaveCart(lFile)) return pCtx.fail(QStringLiteral("demo order not written"));
  lOrder->SetModified(false);
  // Each new state is set after the previous save, so the saves hold the order as created, then
  // complete, then approved. The later saves pass no name and go to the file given first.
  lHeader->State->SetValue(osComplete);
  if (!lCart.SaveCart()) return pCtx.fail(QStringLiteral("demo order not written"));
  lOrder->SetModified(false);
  lHeader->State->SetValue(osApproved);
  if (!lCart.SaveCart()) return pCtx.fail(QStringLiteral("demo order not written"));
  lOrder->SetModified(false);
  if (!lCart.CloseCart()) return pCtx.fail(QStringLiteral("demo order not written"));
  return true;
}

bool WriteOffer(TDemoContext& pCtx) {
  TShoppingCart lCart(Services());
  if (!lCart.CreateCart(kSCTypeOffer)) return pCtx.fail(QStringLiteral("demo offer: no document"));
  auto* lOffer = static_cast<TSCOffer*>(lCart.SCData());
  FillHeader(*lOffer->OfferHeader());
  lOffer->OfferHeader()->AdditionalCalculationFactor = TAtomarFloat::Create(10.0);
  lOffer->OfferHeader()->ProjectID.SetValue(QStringLiteral("Pumpwerk Nord"));
  AddNumbered(*lOffer->Positions(),
              Position("7QX6 200-1BB00", "Frequenzumrichter 4 kW", 2, "640.00", "560.00"));
  AddNumbered(*lOffer->Positions(), Position("7QX6 900-0AA00", "Bedienfeld", 2, "95.00", "88.00"));
  const QString lFile = DemoCartsFolder(pCtx, "Offers") + QStringLiteral("/Projekte/Angebot Pumpwerk.offer");
  // Closing is tried only after a successful save, and a failure of either gives the same message.
  if (!lCart.SaveCart(lFile) || !lCart.CloseCart())
    return pCtx.fail(QStringLiteral("demo offer not written"));
  return true;
}

// No header is filled here, so the positions are reached through SCData without a cast to a
// specific document type.
bool WriteTemplate(TDemoContext& pCtx) {
  TShoppingCart lCart(Services());
  if (!lCart.CreateCart(kSCTypeTemplate)) return pCtx.fail(QStringLiteral("demo template: no document"));
  AddNumbered(*lCart.SCData()->Positions(),
              Position("7QX2 214-1KG40-0XB0", "Schütz 3-polig", 1, "25.00", "21.50"));
  AddNumbered(*lCart.SCData()->Positions(), Position("7QX3 810-0AB00", "Hilfsschalter", 2, "4.20", "3.90"));
  const QString lFile = DemoCartsFolder(pCtx, "Templates") + QStringLiteral("/Motorabzweig.template");
  if (!lCart.SaveCart(lFile) || !lCart.CloseCart())
    return pCtx.fail(QStringLiteral("demo template not written"));
  return true;
}

// A sent order in a customer's sub-folder, and a new one beside it, so the
// selection dialog shows both states below the orders.
bool WriteCustomerFolderOrders(TDemoContext& pCtx) {
  const QString lFolder = DemoCartsFolder(pCtx, "Orders") + QStringLiteral("/Kunde Nord");
  // The first pass gives the sent order with 20 pieces, the second the new one with 5.
  for (const bool lSent : {true, false}) {
    // A cart of its own for each pass, so nothing of the sent order carries over into the new one.
    TShoppingCart lCart(Services());
    if (!lCart.CreateCart(kSCTypeOrder)) return pCtx.fail(QStringLiteral("demo order: no document"));
    auto* lOrder = static_cast<TSCOrder*>(lCart.SCData());
    FillHeader(*lOrder->OrderHeader());
    // Replaces the contact that FillHeader has just set, so it must stay after that call.
    lOrder->OrderHeader()->CustomerContact.Firstname = QStringLiteral("Jonas");
    lOrder->OrderHeader()->CustomerContact.Lastname = QStringLiteral("Brandt");
    AddNumbered(*lOrder->Positions(),
                Position("7QX3 810-0AB00", "Hilfsschalter", lSent ? 20 : 5, "4.20", "3.90"));
    // Set before saving so that the state reaches the file; the other order keeps the state it was
    // created with.
    if (lSent) lOrder->OrderHeader()->State->SetValue(osSent);
    const QString lFile =
        lFolder + (lSent ? QStringLiteral("/Werkstatt 2025.order") : QStringLiteral("/Werkstatt 2026.order"));
    if (!lCart.SaveCart(lFile)) return pCtx.fail(QStringLiteral("demo order not written"));
    lOrder->SetModified(false);
    if (!lCart.CloseCart()) return pCtx.fail(QStringLiteral("demo order not written"));
  }
  return true;
}

// An order the order check refuses until it is repaired: no delivery
// address and no org ID, 7 pieces with a minimum of 5, a requested date
// its delivery class cannot reach, a price of an older release, two equal
// positions with options and free text, and a pair that sums above the
// maximum order quantity.
bool WriteOrderWithProblems(TDemoContext& pCtx) {
  TShoppingCart lCart(Services());
  if (!lCart.CreateCart(kSCTypeOrder)) return pCtx.fail(QStringLiteral("demo order: no document"));
  auto* lOrder = static_cast<TSCOrder*>(lCart.SCData());
  TSCOrderHeader* lHeader = lOrder->OrderHeader();
  FillHeader(*lHeader);
  // Drops the address that FillHeader copied. The type is set again afterwards, so the empty
  // address is still marked as the delivery address.
  lHeader->DeliveryAddress.Clear();
  lHeader->DeliveryAddress.AddressType = catDeliveryAddress;
  // Unlike in WriteOrder, no maker contact is assigned, so the header gets none of the OrgID such
  // a contact brings.
  lHeader->ProjectID.SetValue(QStringLiteral("Prüfstand"));
  TSCPositionGroup* lRoot = lOrder->Positions();
  auto lMinimum = Position("7QX9 310-4DF00", "Klemmenblock 6-fach", 7, "3.10", "2.80");
  // The quantity of 7 lies above the minimum of 5 but is no multiple of it.
  lMinimum->SetMinOrderQty(TAtomarInteger::Create(5));
  AddNumbered(*lRoot, std::move(lMinimum));
  auto lEarly = Position("7QX9 420-1GH00", "Motorschutzrelais", 1, "56.00", "49.00");
  lEarly->SetDeliveryTime(TAtomarInteger::Create(10));
  // This date lies before the order's CreatedAt of 2025-02-03, so a delivery time of 10 cannot be
  // met.
  lEarly->SetReqDeliveryDate(TAtomarDateTime::Create(DateToDateTime(QDate(2025, 1, 2))));
  AddNumbered(*lRoot, std::move(lEarly));
  auto lOld = Position("7QX9 530-7KL00", "Sanftanlaufgerät", 1, "210.00", "188.00");
  // Version 0.5 stands against the 1.0 that Services reports as current; the release name stays
  // the same.
  lOld->SetCatalogRelease(QString::fromLatin1(kDemoRelease), 0.5);
  AddNumbered(*lRoot, std::move(lOld));
  for (const qint32 lQty : {2, 3}) {
    // Only the quantity differs between the two passes, 2 and then 3; part number, options, prices
    // and free text are equal.
    auto lSame = Position("7QX9 640-2MN00", "Signalsäule", lQty, "74.00", "66.00");
    // Replaces the plain number given by Position with one that ends in -Z and carries the options
    // B02+R11.
    lSame->SetPartNo(tPartNoRec::Create(QStringLiteral("7QX9 640-2MN00-Z"), QStringLiteral("B02+R11"),
                                        QStringLiteral("F2")));
    lSame->SetFreeText(TAtomarString::Create("Schrank 2"));
    AddNumbered(*lRoot, std::move(lSame));
  }
  for (int i = 0; i < 2; ++i) {
    // Each 6000 is 60 times the minimum of 100, so the single positions keep to the minimum; it is
    // their sum of 12000 that goes over the maximum.
    auto lMany = Position("7QX9 750-0PQ00", "Aderendhülse 1,5 mm²", 6000, "0.04", "0.03");
    lMany->SetMinOrderQty(TAtomarInteger::Create(100));
    AddNumbered(*lRoot, std::move(lMany));
  }
  const QString lFile = DemoCartsFolder(pCtx, "Orders") + QStringLiteral("/Prüfauftrag.order");
  if (!lCart.SaveCart(lFile)) return pCtx.fail(QStringLiteral("demo order not written"));
  lOrder->SetModified(false);
  if (!lCart.CloseCart()) return pCtx.fail(QStringLiteral("demo order not written"));
  return true;
}

}  // namespace

// Joins the all-users folder, the release, CARTS and the kind without a trailing slash, so callers
// begin the file name with one. It only builds the text and creates no folder.
QString DemoCartsFolder(const TDemoContext& pCtx, const char* pKind) {
  return pCtx.layout.allUsersDir + QLatin1Char('/') + QString::fromLatin1(kDemoRelease) +
         QStringLiteral("/CARTS/") + QString::fromLatin1(pKind);
}

// Runs the writers in turn and stops at the first failure; files saved by earlier writers remain.
// Each writer uses carts of its own, so none needs the result of another.
bool DemoWriteCarts(TDemoContext& pCtx) {
  return WriteOrder(pCtx) && WriteOffer(pCtx) && WriteTemplate(pCtx) && WriteCustomerFolderOrders(pCtx) &&
         WriteOrderWithProblems(pCtx);
}
