/*
 * Turns a cart into the texts of a printed order or offer: captions, rows, totals, notes and
 * addresses, all as finished strings. FillBill and FillOffer each reset the content, let FillRows
 * build the rows and the total, then set their own titles and pass that total to FillFooter.
 * FillRows has to succeed first, because it rejects a missing cart and the later steps use the
 * cart unchecked. Amounts pass through Shown for conversion and Amount for formatting. The page
 * footer keeps its placeholders until PageText fills them for each page.
 */
#include "exchange/print/SCPrintContent.h"

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "carts/SCTemplate.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/values/ValueConversion.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Targets of the position's description.
constexpr int kDescriptionOrder = 1;
constexpr int kDescriptionOffer = 2;
// Price kinds and quantity kinds of the positions.
constexpr int kListPrice = 2;
constexpr int kCustomerPriceWithMetal = 11;
constexpr int kPerPiece = 0;
constexpr int kPositionTotal = 2;

// The cast is unchecked, so the PosType test is what makes it valid; null or another position type
// gives null, which FillRows treats as a failure.
TSCPositionArticle* AsArticle(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeArticle
             ? static_cast<TSCPositionArticle*>(pPosition)
             : nullptr;
}

// Set and not blank: an empty project or date is no line.
bool IsSet(const TAtomarString& pValue) { return pValue.vAssigned && !pValue.vValue.trimmed().isEmpty(); }

}  // namespace

QString TSCPrintContent::PageText(int pPage, int pPageCount) const {
  // "[%s]" is the place of a page function in the text; a bare "%s" too.
  QString lText = PageFooterRight;
  // Both notations are reduced to "%s" first, otherwise the brackets would stay in the print:
  // "Seite [%s] von [%s]" with page 2 of 5 becomes "Seite 2 von 5". The page comes first, so a
  // translated text must keep that order.
  lText.replace(QStringLiteral("[%s]"), QStringLiteral("%s"));
  return FillPlaceholders(lText, {QString::number(pPage), QString::number(pPageCount)});
}

// Without a controller Convert stays unbound, and Shown then passes amounts on unconverted.
TSCPrintCurrency PrintCurrencyOf(TLMRCountryCurrencyController* pController) {
  TSCPrintCurrency lResult;
  if (!pController) return lResult;
  lResult.ShownISO = pController->ShownCurrency();
  // The controller is captured as a bare pointer and must outlive the result. ShownISO is fixed
  // here, while the target currency is read at each call, so the result has to be made anew after
  // the shown currency changes; otherwise captions and amounts disagree.
  lResult.Convert = [pController](const TAtomarCurrency& pAmount, const QString& pFromISO) {
    // An amount that names no currency counts as being in the database currency.
    const QString lFrom = pFromISO.isEmpty() ? pController->DatabaseCurrency() : pFromISO;
    return pController->CurrencyConvert(pAmount, lFrom, pController->ShownCurrency());
  };
  return lResult;
}

// The formatter's hook copies FOnGetLString, not the moved-from parameter. Members initialise in
// the order of their declaration, so FOnGetLString must stay declared before vFormatter.
TSCPrintContentBuilder::TSCPrintContentBuilder(TLangStringHookFunc pOnGetLString, TSCPrintCurrency pCurrency,
                                               const QString& pProgramPath)
    : FOnGetLString(std::move(pOnGetLString)),
      vCurrency(std::move(pCurrency)),
      vProgramPath(pProgramPath),
      vFormatter(std::make_unique<TDataViewFormatter>(
          // Unbound, the formatter would show keys; the prints show the German texts.
          [lHook = FOnGetLString](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
            return HookText(lHook, pKey, pDefault, pLangISO);
          })) {}

QString TSCPrintContentBuilder::Text(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

QString TSCPrintContentBuilder::Amount(const TAtomarCurrency& pAmount) const {
  return vFormatter->Format(pAmount.ValueAsStrF(QString(), 2), QStringLiteral("PRICE"));
}

// pResult is written in either case; the return value tells whether it may be printed. An
// unassigned or on-request amount returns true, as there is no price to lose. An assigned price of
// 10.00 whose conversion comes back unassigned or on request returns false.
bool TSCPrintContentBuilder::Shown(const TAtomarCurrency& pAmount, const QString& pFromISO,
                                   TAtomarCurrency& pResult) const {
  pResult = vCurrency.Convert ? vCurrency.Convert(pAmount, pFromISO) : pAmount;
  // A price that exists but does not convert would print as on request,
  // which misstates the order.
  const bool lPriced = pAmount.vAssigned && !pAmount.vOnRequest;
  return !lPriced || (pResult.vAssigned && !pResult.vOnRequest);
}

// OnGetToday, when bound, replaces the system clock, which gives prints a fixed date.
QString TSCPrintContentBuilder::TodayText() const {
  return DateToStr(DateToDateTime(OnGetToday ? OnGetToday() : QDate::currentDate()));
}

QString TSCPrintContentBuilder::PageFooterText() const {
  return Text("IDORDERPRINT_PrintFooterPage1ofN", "Seite [%s] von [%s]");
}

// Returns false at the first position that cannot be printed, leaving captions and earlier rows in
// pContent and a partial sum in pTotal. Callers must discard both then.
bool TSCPrintContentBuilder::FillRows(TSCTemplate* pData, int pTarget, TSCPrintContent& pContent,
                                      TAtomarCurrency& pTotal) {
  const QStringList lCurrency = {vCurrency.ShownISO};
  pContent.Captions[pcPosNo] = Text("IDORDERPRINT_POSNO_TITLE", "Pos.-Nr.");
  pContent.Captions[pcArticle] = Text("IDORDERPRINT_PARTNO_TITLE", "Artikel");
  pContent.Captions[pcListprice] =
      FillPlaceholders(Text("IDORDERPRINT_LISTPRICE_TITLE", "Einzelpreis (%s)"), lCurrency) + kCRLF;
  pContent.Captions[pcDiscount] = Text("IDORDERPRINT_DISCOUNT_TITLE", "Rabatt");
  pContent.Captions[pcQty] = Text("IDORDERPRINT_QTY_TITLE", "Menge");
  pContent.Captions[pcPosPrice] =
      FillPlaceholders(Text("IDORDERPRINT_POSPRICE_TITLE", "Pos.-Preis (%s)"), lCurrency);

  pContent.Rows.clear();
  pTotal = TAtomarCurrency::Create(Currency());
  // FillBill, FillOffer and FillFooter rely on this check when they use pData and its positions
  // without testing them again.
  if (!pData || !pData->Positions()) return false;
  for (TSCPosition* lPosition : pData->Positions()->FlatList().AsVector()) {
    TSCPositionArticle* lArticle = AsArticle(lPosition);
    // Skipping the position would print a list and a total that lack it, so the whole print fails
    // instead.
    if (!lArticle) {
      TLogInfo::AddLog(QStringLiteral("Cart print: a position that is no article cannot be printed"));
      return false;
    }
    const QString lISO = lArticle->GetPriceCurrencyISO();
    TAtomarCurrency lListPrice;
    TAtomarCurrency lPosPrice;
    // The list price is taken per piece, the customer price with metal for the whole position.
    // Both must convert before the row is built.
    if (!Shown(lArticle->GetPrice(kListPrice, kPerPiece), lISO, lListPrice) ||
        !Shown(lArticle->GetPrice(kCustomerPriceWithMetal, kPositionTotal), lISO, lPosPrice)) {
      TLogInfo::AddLog(QStringLiteral("Cart print: the prices of position %1 do not convert from %2 into %3")
                           .arg(lArticle->PosNumber())
                           .arg(lISO, vCurrency.ShownISO));
      return false;
    }
    TSCPrintCells lRow;
    lRow[pcPosNo] = QString::number(lArticle->PosNumber());
    // The empty line between name and description comes from the doubled line break; pTarget
    // selects the order or the offer wording.
    lRow[pcArticle] =
        lArticle->GetPosContentName() + kCRLF + kCRLF + lArticle->GetPosContentDescription(pTarget);
    // The cell has two lines, the price above and its price quantity with the unit below, for
    // example "100 m".
    lRow[pcListprice] = Amount(lListPrice) + kCRLF + QString::number(lArticle->GetPriceQty(kListPrice)) +
                        QLatin1Char(' ') +
                        vFormatter->Format(lArticle->GetPosQtyUnit(), QStringLiteral("QTYUNIT"));
    lRow[pcDiscount] = vFormatter->Format(FormatFloatNumber(lArticle->CurrentCondition().GetTotalRebate(), 3),
                                          QStringLiteral("REBATE"));
    lRow[pcQty] = QString::number(lArticle->PosQty());
    lRow[pcPosPrice] = Amount(lPosPrice);
    pContent.Rows.push_back(lRow);
    // Adds the converted amount, not the article's own, so positions in different currencies sum
    // up in the shown one.
    pTotal.ADD(lPosPrice);
  }
  return true;
}

void TSCPrintContentBuilder::FillFooter(TSCTemplate* pData, const TAtomarCurrency& pTotal,
                                        TSCPrintContent& pContent) const {
  pContent.PriceNote =
      Text("IDORDERPRINT_POSADDITIONALCOST_TITLE",
           "*: zzgl. gesetzlicher USt., Fracht, Verpackungskosten und Positionen mit Preis auf "
           "Anfrage.");
  pContent.FooterTotal =
      FillPlaceholders(Text("IDORDERPRINT_CompleteOrderValueFooter", "Gesamtpreis [%s]: %s (*)"),
                       {vCurrency.ShownISO, Amount(pTotal)});
  // The "**" note explains the weight line, so the two go together.
  const TWeight& lWeight = pData->Positions()->GetWeight();
  // The flag must be both assigned and true; an unassigned flag counts as not on request.
  const bool lOnRequest = lWeight.OnRequest().vAssigned && lWeight.OnRequest().vValue;
  const bool lWeightSet = lWeight.Assigned() && !lOnRequest && lWeight.WUnit().HasValue();
  if (lWeightSet) {
    pContent.WeightLine =
        FillPlaceholders(Text("IDORDERPRINT_CompleteWeightFooter", "Gesamtgewicht (%s): %s (**)"),
                         {lWeight.WUnit().vValue, lWeight.GetAsText(false)});
    pContent.WeightNote =
        Text("IDORDERPRINT_POSWOWEIGHTINFO_TITLE", "**: außer Positionen  ohne Gewichtsangabe");
  } else {
    // Clearing both keeps the pair together even if pContent held texts before.
    pContent.WeightLine.clear();
    pContent.WeightNote.clear();
  }
}

bool TSCPrintContentBuilder::FillBill(TSCPrintKind pKind, TSCOrder* pData, TSCPrintContent& pContent) {
  pContent = TSCPrintContent();
  pContent.IsBill = true;
  TAtomarCurrency lTotal;
  if (!FillRows(pData, kDescriptionOrder, pContent, lTotal)) return false;
  // Read only after FillRows succeeded, since pData may be null before that. The order must have a
  // header.
  TSCOrderHeader* lHeader = pData->OrderHeader();

  // The kind decides only the title and the fax line; everything after the switch is the same for
  // each kind.
  switch (pKind) {
    case spkOrderFax:
      pContent.Title = Text("IDORDERPRINT_TITLE_ORDER", "Bestellung");
      pContent.FaxLine =
          FillPlaceholders(Text("IDORDERPRINT_FAXINFO", "Fax an %s"), {lHeader->KorvaneContact.Fax});
      break;
    case spkConfirmation:
      pContent.Title = Text("IDORDERPRINT_TITLE_ORDERCONFIRMATION", "Bestellbestätigung");
      break;
    case spkOrder:
      pContent.Title = Text("IDORDERPRINT_TITLE_ORDER", "Bestellung");
      break;
    case spkTest:
      pContent.Title = Text("IDORDERPRINT_TITLE_ORDERTEST", "Testdruck");
      break;
  }

  // An order without a date prints today's date here; the signature date below is today's in
  // either case.
  const QString lOrderDate =
      lHeader->OrderDate.HasDate() ? lHeader->OrderDate.ValueAsStrF(false) : TodayText();
  pContent.HeadLines.push_back(
      {Text("IDORDERPRINT_CUSTNUMBER_TITLE", "Kundennummer:"), lHeader->CustomerNumber.vValue});
  pContent.HeadLines.push_back(
      {Text("IDORDERPRINT_ORDERNAME_TITLE", "Auftragsbezeichnung:"), pData->Name.vValue});
  pContent.HeadLines.push_back({Text("IDORDERPRINT_ORDERDATE_TITLE", "Auftragsdatum:"), lOrderDate});
  // The lines print in the order they are added. Delivery date and project are left out when
  // empty, while the lines above appear even without a value.
  if (lHeader->ReqDeliveryDate.HasDate())
    pContent.HeadLines.push_back({Text("IDORDERPRINT_REQDELIVERYDATE_TITLE", "Wunschliefertermin:"),
                                  lHeader->ReqDeliveryDate.ValueAsStrF(false)});
  if (IsSet(lHeader->ProjectID))
    pContent.HeadLines.push_back(
        {Text("IDORDERPRINT_ProjectName", "Projektkennzeichen"), lHeader->ProjectID.vValue});

  // Uses the same sum as the footer, so both totals agree. The currency fills the first
  // placeholder and the amount the second, as in "[EUR] 250,00".
  pContent.HeadTotal =
      FillPlaceholders(Text("IDORDERPRINT_CompleteOrderValueHeader", "Gesamtauftragswert: [%s] %s"),
                       {vCurrency.ShownISO, Amount(lTotal)});
  pContent.Recipient = lHeader->KorvaneContact.CompleteText(false);
  pContent.BuyerAddressTitle = Text("IDORDERPRINT_BUYERADDRESS_TITLE", "Bestelleradresse");
  pContent.BuyerAddress = lHeader->CompanyAddress.CompleteText();
  pContent.DeliveryAddressTitle = Text("IDORDERPRINT_DELIVERYADDRESS_TITLE", "Lieferadresse");
  pContent.DeliveryAddress = lHeader->DeliveryAddress.CompleteText();
  pContent.PosListTitle = Text("IDORDERPRINT_POSLIST_TITLE", "Bestellpositionen");

  FillFooter(pData, lTotal, pContent);
  pContent.DateAndSignTitle =
      Text("IDORDERPRINT_DATEANDSIGN_TITLE", "  Datum                     Unterschrift");
  pContent.SignDate = TodayText();
  pContent.PageFooterLeft = pData->Name.vValue;
  pContent.PageFooterRight = PageFooterText();
  if (!vProgramPath.isEmpty()) {
    // The lookup ignores case in the path. An empty result or one ending in "/" names no file, and
    // LogoFile then stays unset.
    const QString lLogo = ResolveFileNoCase(vProgramPath, QStringLiteral("Common/PrinterLogo/Logo.PNG"));
    if (!lLogo.isEmpty() && !lLogo.endsWith(QLatin1Char('/'))) pContent.LogoFile = lLogo;
  }
  return true;
}

bool TSCPrintContentBuilder::FillOffer(TSCTemplate* pData, TSCPrintContent& pContent) {
  pContent = TSCPrintContent();
  TAtomarCurrency lTotal;
  if (!FillRows(pData, kDescriptionOffer, pContent, lTotal)) return false;
  pContent.Title =
      FillPlaceholders(Text("IDOFFERPRINT_Title", "Anlage zum Angebot: %s"), {pData->Name.vValue});
  // An offer below osComplete is marked as a test print and keeps the list price and discount
  // columns. From osComplete on they are hidden by the flag alone; their cells in Rows stay
  // filled.
  if (pData->Header()->State->Value() < osComplete)
    pContent.Title += QStringLiteral(" - ") + Text("IDORDERPRINT_TITLE_ORDERTEST", "Testdruck");
  else
    pContent.ShowListpriceAndDiscount = false;
  FillFooter(pData, lTotal, pContent);
  pContent.PageFooterRight = PageFooterText();
  return true;
}
