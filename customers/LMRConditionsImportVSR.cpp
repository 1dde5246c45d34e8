/*
 * Reads the three VSR sheets by fixed column lists and turns their rows into customer part
 * numbers, net prices or rebates. Each Import gives its list to OpenSource, whose column count
 * check tells the sheets apart, and then lets ReadRows call a row function until the end of the
 * source. The row functions fetch values by the listed names, so a list must keep the column order
 * of the file. What they return decides whether ReadRows counts the row as an error.
 */
#include "customers/LMRConditionsImportVSR.h"

namespace {

const QString kVSR = QStringLiteral("VSR");
const QString kAny = QStringLiteral("%");

// Puts the columns of one scale side by side before the next scale begins: ME1, Rab1_1, Rab1_2,
// then ME2 and so on. The patterns need "%1" as the place of the scale number.
QStringList ScaleColumns(const QStringList& pHead, const QStringList& pScale, int pScales,
                         const QStringList& pTail) {
  QStringList lColumns = pHead;
  for (int n = 1; n <= pScales; ++n)
    for (const QString& lColumn : pScale) lColumns.append(lColumn.arg(n));
  return lColumns + pTail;
}

// "%" stands for any value and is stored empty.
TAtomarString GroupValue(const QString& pValue) {
  return TAtomarString::Create(pValue == kAny ? QString() : pValue);
}

}  // namespace

bool TLMRConditionImportVSR::OpenSource(const QStringList& pColumns) {
  if (!vDataHandle) return false;
  // The names are assigned by position before the source is opened, so the header texts of the
  // file play no part.
  vDataHandle->SetFieldCount(int(pColumns.size()));
  for (int i = 0; i < pColumns.size(); ++i) vDataHandle->AddFieldname(i, pColumns[i]);
  vDataHandle->SetIgnoreHeaderLine(true);
  // The count must match exactly. The lists have 7, 45 and 34 columns, which is what keeps one
  // sheet from being read as another.
  if (vDataHandle->Open() && vDataHandle->SourceColCount() == pColumns.size()) return true;
  vDataHandle->Close();
  return false;
}

QString TLMRConditionImportVSR::Text(const QString& pColumn) const {
  return vDataHandle->ValueByName(pColumn).AsString();
}

bool TLMRConditionImportVSR::IsVSRRow(const QStringList& pKinds) const {
  // Both comparisons are exact, including upper and lower case.
  return Text(QStringLiteral("SystemID")) == kVSR && pKinds.contains(Text(QStringLiteral("Kennung")));
}

QString TLMRConditionImportVSR::CustomerNumber() const {
  // Zeros are removed from the left until seven characters remain or another digit leads:
  // "0001234567" becomes "1234567", "0012345678" becomes "12345678", and "0000001234" keeps three
  // zeros as "0001234".
  QString lNumber = Text(QStringLiteral("GPartNr"));
  while (lNumber.size() > 7 && lNumber.startsWith(QLatin1Char('0'))) lNumber.remove(0, 1);
  return lNumber;
}

void TLMRConditionImportVSR::SetCustomerKey(TLMRConditionData& pData) const {
  // The other branch can take any kind but KDNR as a price group, because the callers have already
  // let only KDNR and KDPG rows through IsVSRRow.
  if (Text(QStringLiteral("Kennung")) == QLatin1String("KDNR"))
    pData.CustomerNumber = TAtomarString::Create(CustomerNumber());
  else
    pData.CustomerPriceGroup = TAtomarString::Create(Text(QStringLiteral("GPartNr")));
}

// The row function takes no arguments and reads the current row through the data handle. It must
// not move the handle, as the loop does that. Counting vLines is left to it, because the sheets
// differ in which rows they count.
template <typename TRow>
void TLMRConditionImportVSR::ReadRows(TRow pRow) {
  vReadFailed = false;
  BeginNormalizer();
  ProgressStart();
  while (!vDataHandle->Eof()) {
    if (!pRow()) ++vLinesError;
    ProgressStep();
    vDataHandle->MoveNext();
  }
  // The read error is fetched while the source is still open; closing comes last.
  CheckReadFailed();
  ProgressStop();
  EndNormalizer();
  vDataHandle->Close();
}

const QStringList& TLMRConditionImportVSRKDMAT::Columns() {
  static const QStringList kColumns = {QStringLiteral("SystemID"),   QStringLiteral("Kennung"),
                                       QStringLiteral("GPartNr"),    QStringLiteral("ErzNr"),
                                       QStringLiteral("Kurzangabe"), QStringLiteral("KMatBez"),
                                       QStringLiteral("LVerm")};
  return kColumns;
}

bool TLMRConditionImportVSRKDMAT::Import() {
  if (!OpenSource(Columns())) return false;
  ReadRows([this] {
    // Counted before the filter, so on this sheet a refused row appears both in vLines and in
    // vLinesError.
    ++vLines;
    // Rows marked deleted ("J") remove nothing: the customer may still use the number.
    if (!IsVSRRow({QStringLiteral("KDMA")}) || Text(QStringLiteral("LVerm")) != QLatin1String("N"))
      return false;
    const QString lPartNo = ReadablePartNo(Text(QStringLiteral("ErzNr")), Text(QStringLiteral("Kurzangabe")));
    if (lPartNo.isEmpty()) return false;
    bool lOk = DoPartNoExist(lPartNo);
    // For an unknown part number the setting decides: with cisAddMissingPartNo it has to be
    // created successfully, without it the customer's number is handed on all the same.
    if (!lOk) lOk = vSettings.testFlag(cisAddMissingPartNo) ? DoAddPartNo(lPartNo) : true;
    // Customer numbers are the whole content of this sheet, so cisAddCustPartNo is not asked here,
    // unlike on the net price sheet.
    if (lOk) lOk = DoAddCustPartNo(lPartNo, Text(QStringLiteral("KMatBez")));
    if (lOk) ++vLinesAdded;
    return lOk;
  });
  return true;
}

const QStringList& TLMRConditionImportVSRKDNET::Columns() {
  // Ten leading columns, five for each of six scales and five trailing ones make 45. The unread
  // pairs run from V1, V2 in scale 1 to V11, V12 in scale 6.
  static const QStringList kColumns = [] {
    QStringList lColumns = {QStringLiteral("SystemID"),   QStringLiteral("Kennung"),
                            QStringLiteral("GPartNr"),    QStringLiteral("ProjektNum"),
                            QStringLiteral("Region"),     QStringLiteral("ErzNr"),
                            QStringLiteral("Kurzangabe"), QStringLiteral("Currency"),
                            QStringLiteral("Variant"),    QStringLiteral("GeschF")};
    // Scale n: net price, quantity, price unit and two unread columns V(2n-1), V(2n).
    for (int n = 1; n <= kScales; ++n)
      lColumns << QStringLiteral("NP%1").arg(n) << QStringLiteral("ME%1").arg(n)
               << QStringLiteral("PE%1").arg(n) << QStringLiteral("V%1").arg(2 * n - 1)
               << QStringLiteral("V%1").arg(2 * n);
    return lColumns + QStringList{QStringLiteral("ValidFrom"), QStringLiteral("ValidTo"),
                                  QStringLiteral("KMatBez"), QStringLiteral("GAB"), QStringLiteral("LVerm")};
  }();
  return kColumns;
}

bool TLMRConditionImportVSRKDNET::Import() {
  if (!OpenSource(Columns())) return false;
  // Comes after OpenSource, so a file of another kind clears nothing, and leaves the rebates alone
  // because they have their own sheet.
  if (vSettings.testFlag(cisClearConditions)) DoClearConditions(true, false);
  ReadRows([this] { return ImportRow(); });
  return true;
}

bool TLMRConditionImportVSRKDNET::ImportRow() {
  const QString lDeletion = Text(QStringLiteral("LVerm"));
  // Deleted rows are skipped without counting as errors.
  bool lOk = lDeletion == QLatin1String("J");
  // The answer prepared above is returned for any row filtered out here: true for "J", whatever
  // its region or kind, and false otherwise. Such rows are not in vLines, so vLinesError can be
  // larger than vLines.
  if (!IsVSRRow({QStringLiteral("KDNR"), QStringLiteral("KDPG")}) ||
      Text(QStringLiteral("Region")) != vCountryISO || lDeletion != QLatin1String("N"))
    return lOk;
  ++vLines;
  TLMRConditionData lData;
  lData.CurrencyISO = TAtomarString::Create(Text(QStringLiteral("Currency")));
  // The factor stays 1 when no target currency is set or the row already has it. A factor of 0,
  // also the answer of an unbound hook, refuses the row, since no price could be worked out.
  double lFactor = 1;
  if (!vTargetCurrencyISO.isEmpty() && vTargetCurrencyISO != lData.CurrencyISO.vValue)
    lFactor = OnGetCurrencyFactor ? OnGetCurrencyFactor(lData.CurrencyISO.vValue, vTargetCurrencyISO) : 0;
  if (lFactor == 0) return false;
  const QString lPartNo = ReadablePartNo(Text(QStringLiteral("ErzNr")), Text(QStringLiteral("Kurzangabe")));
  // Without an article a net price would bind every article of the customer.
  if (lPartNo.isEmpty()) return false;
  lData.PartNo = TAtomarString::Create(lPartNo);
  SetCustomerKey(lData);
  // If the part number cannot be created this is just logged, and the prices are still handed on.
  HandleMissingPartNo(lPartNo);
  for (int n = 1; n <= kScales; ++n) {
    const qint32 lQty = vDataHandle->ValueByName(QStringLiteral("ME%1").arg(n)).AsInteger();
    const Currency lPrice = vDataHandle->ValueByName(QStringLiteral("NP%1").arg(n)).AsCurrency();
    // The first scale without quantity or price ends the row, and later scales are not looked at.
    // A quantity of 0 in scale 1 is not read as 1 here, unlike in the INT file.
    if (lQty < 1 || lPrice == Currency()) break;
    // A price unit of 0 or none would divide by zero: below 1 counts as 1.
    const qint32 lUnit = std::max(vDataHandle->ValueByName(QStringLiteral("PE%1").arg(n)).AsInteger(), 1);
    lData.ScaleNo = TAtomarInteger::Create(qint32(n));
    lData.ScaleQty = TAtomarInteger::Create(lQty);
    // The price is brought to one piece: 250.00 per 100 gives 2.50. Without a currency change the
    // value does not pass through a double; with a factor of 1.1 it does and gives 2.75.
    lData.NetPrice =
        TAtomarCurrency::Create(lFactor == 1 ? CurrMulDiv(lPrice, 1, lUnit)
                                             : Currency::FromDouble(lPrice.ToDouble() * lFactor / lUnit));
    // The customer's number is offered again after each accepted scale, and its result does not
    // affect the row.
    lOk = DoAddCondition(lData);
    if (lOk && vSettings.testFlag(cisAddCustPartNo))
      DoAddCustPartNo(lPartNo, Text(QStringLiteral("KMatBez")));
    if (lOk) ++vLinesAdded;
  }
  return lOk;
}

const QStringList& TLMRConditionImportVSRKDRAB::Columns() {
  // Thirteen leading columns, three for each of six scales and three trailing ones make 34.
  static const QStringList kColumns = ScaleColumns(
      {QStringLiteral("SystemID"), QStringLiteral("Kennung"), QStringLiteral("GPartNr"),
       QStringLiteral("Region"), QStringLiteral("GBK"), QStringLiteral("LKZ"), QStringLiteral("FAGR"),
       QStringLiteral("PGruppe"), QStringLiteral("ErzNr"), QStringLiteral("OKlass1"),
       QStringLiteral("OKlass2"), QStringLiteral("LVerm"), QStringLiteral("RabAusw")},
      {QStringLiteral("ME%1"), QStringLiteral("Rab%1_1"), QStringLiteral("Rab%1_2")}, kScales,
      {QStringLiteral("ValidFrom"), QStringLiteral("ValidTo"), QStringLiteral("V3")});
  return kColumns;
}

bool TLMRConditionImportVSRKDRAB::Import() {
  if (!OpenSource(Columns())) return false;
  if (vSettings.testFlag(cisClearConditions)) DoClearConditions(false, true);
  ReadRows([this] { return ImportRow(); });
  return true;
}

bool TLMRConditionImportVSRKDRAB::ImportRow() {
  // Rows of another kind or region count as errors but not as lines.
  if (!IsVSRRow({QStringLiteral("KDNR"), QStringLiteral("KDPG")}) ||
      Text(QStringLiteral("Region")) != vCountryISO)
    return false;
  ++vLines;
  TLMRConditionData lData;
  SetCustomerKey(lData);
  // The base part is taken as written, without the normaliser, since it names a group of articles
  // and not a complete part number.
  lData.PartNoBasePart = GroupValue(Text(QStringLiteral("ErzNr")));
  lData.PriceGroup = GroupValue(Text(QStringLiteral("PGruppe")));
  lData.ListCode = GroupValue(Text(QStringLiteral("LKZ")));
  lData.ProductGroup = GroupValue(Text(QStringLiteral("FAGR")));
  bool lOk = false;
  // The customer and group keys set above stay the same for all scales; the loop overwrites just
  // the scale number, quantity and the two rebates.
  for (int n = 1; n <= kScales; ++n) {
    lData.ScaleNo = TAtomarInteger::Create(qint32(n));
    lData.ScaleQty =
        TAtomarInteger::Create(vDataHandle->ValueByName(QStringLiteral("ME%1").arg(n)).AsInteger());
    lData.Condition1 =
        TAtomarFloat::Create(vDataHandle->ValueByName(QStringLiteral("Rab%1_1").arg(n)).AsFloat());
    lData.Condition2 =
        TAtomarFloat::Create(vDataHandle->ValueByName(QStringLiteral("Rab%1_2").arg(n)).AsFloat());
    // Has to come before the sign check: with cisRebatesAreNegativeNumbers a file value of -30
    // becomes 30 and passes, while 30 becomes -30 and needs cisAllowNegativeConditions.
    ApplyRebateSign(lData);
    const bool lAcceptable = vSettings.testFlag(cisAllowNegativeConditions) ||
                             (lData.Condition1.vValue >= 0 && lData.Condition2.vValue >= 0);
    // A refused negative rebate ends the row instead of being set to 0 as in the INT file. Scales
    // already handed on remain, and if scale 1 is refused the row returns false and counts as an
    // error.
    if (!lAcceptable || lData.ScaleQty.vValue < 1) break;
    lOk = DoAddCondition(lData);
    if (lOk) ++vLinesAdded;
  }
  return lOk;
}
