/*
 * Reads a condition file with named columns and hands each usable row on as a group rebate or as
 * the net price scales of one article. Import first checks the header with IsIntFile; only then
 * does it look up the column positions, clear the old conditions and walk the rows. FindColumns
 * has to run before ImportRow, which reads by the stored positions. Whether a part number can be
 * found decides which of the two kinds a row becomes.
 */
#include "customers/LMRConditionsImportINT.h"

#include <QFileInfo>

namespace {

// In the order of the columns' enumeration.
constexpr const char* kColumnNames[] = {"MLFB",    "EAN",  "KEZ",     "KDNR",    "KDPG",    "RUMPF",
                                        "LKZ_FDB", "FAGR", "PGRUPPE", "RABATT1", "RABATT2", "CURRENCY"};

}  // namespace

QString TLMRConditionImportINT::Column(const QString& pName) const {
  return LString(QStringLiteral("CondImpField_") + pName, pName);
}

TCommonImportField TLMRConditionImportINT::Field(TColumn pColumn) const {
  return vDataHandle->ValueByIndex(vColumns[pColumn]);
}

// IsIntFile demands just some of the columns, so positions are also asked for columns the file may
// lack, and the row code reads with whatever GetFieldIndex answered.
void TLMRConditionImportINT::FindColumns() {
  // The enumeration value is the index into the names. The assertion catches a differing count but
  // not a swapped order, so both lists must be changed together.
  static_assert(std::size(kColumnNames) == icCount);
  for (int c = 0; c < icCount; ++c)
    vColumns[c] = vDataHandle->GetFieldIndex(Column(QLatin1String(kColumnNames[c])));
  // Only the stem is translated; the scale number is appended afterwards, giving STAFFEL1 to
  // STAFFEL10 in slots 0 to 9 when no translation is set.
  const QString lQty = Column(QStringLiteral("STAFFEL"));
  const QString lPrice = Column(QStringLiteral("LPREIS"));
  for (int n = 1; n <= kScales; ++n) {
    vQtyColumns[n - 1] = vDataHandle->GetFieldIndex(lQty + QString::number(n));
    vPriceColumns[n - 1] = vDataHandle->GetFieldIndex(lPrice + QString::number(n));
  }
}

bool TLMRConditionImportINT::InitDataHandle(const QString& pFName, const QString&, const QString&, bool) {
  // For a workbook the tab chosen here has no effect, because the base passes on just the header
  // flag in that case.
  const bool lCSV = QFileInfo(pFName).suffix().toUpper() == QLatin1String("CSV");
  return TLMRConditionImport::InitDataHandle(pFName, QString(),
                                             lCSV ? QStringLiteral(";") : QStringLiteral("\t"), true);
}

bool TLMRConditionImportINT::IsIntFile() const {
  const auto lHas = [this](const QString& pName) { return vDataHandle->FieldNameExists(Column(pName)); };
  const QString lFirstPrice = Column(QStringLiteral("LPREIS")) + QLatin1Char('1');
  const bool lNetPrices =
      (lHas(QStringLiteral("MLFB")) || lHas(QStringLiteral("EAN")) || lHas(QStringLiteral("KEZ"))) &&
      vDataHandle->FieldNameExists(lFirstPrice);
  const bool lRebates =
      (lHas(QStringLiteral("RUMPF")) || lHas(QStringLiteral("LKZ_FDB")) || lHas(QStringLiteral("PGRUPPE"))) &&
      lHas(QStringLiteral("RABATT1")) && lHas(QStringLiteral("RABATT2"));
  return lNetPrices || lRebates;
}

bool TLMRConditionImportINT::Import() {
  if (!vDataHandle) return false;
  vReadFailed = false;
  vDataHandle->SetIgnoreHeaderLine(false);
  vDataHandle->SetWithHeader(true);
  // A file of another kind is turned away before anything is cleared, so the stored conditions
  // survive the attempt.
  if (!vDataHandle->Open() || !IsIntFile()) {
    vDataHandle->Close();
    return false;
  }
  FindColumns();
  // Net prices and rebates are both cleared, as one file can carry either; cisClearConditions is
  // not consulted.
  DoClearConditions(true, true);
  BeginNormalizer();
  ProgressStart();
  while (!vDataHandle->Eof()) {
    // Empty lines count neither as lines nor as errors, but they still move the progress.
    if (!vDataHandle->IsEmptyLine() && !ImportRow()) ++vLinesError;
    ProgressStep();
    vDataHandle->MoveNext();
  }
  CheckReadFailed();
  ProgressStop();
  EndNormalizer();
  vDataHandle->Close();
  return true;
}

bool TLMRConditionImportINT::ImportRow() {
  ++vLines;
  const auto lText = [this](TColumn pColumn) { return Field(pColumn).AsString(); };
  TLMRConditionData lData;
  const QString lEAN = lText(icEAN);
  const QString lKEZ = lText(icKEZ);
  lData.CustomerNumber = TAtomarString::Create(lText(icKDNR));
  lData.CustomerPriceGroup = TAtomarString::Create(lText(icKDPG));
  lData.PartNoBasePart = TAtomarString::Create(lText(icRUMPF));
  lData.ListCode = TAtomarString::Create(lText(icLKZ_FDB));
  lData.ProductGroup = TAtomarString::Create(lText(icFAGR));
  lData.PriceGroup = TAtomarString::Create(lText(icPGRUPPE));
  lData.Condition1 = TAtomarFloat::Create(Field(icRABATT1).AsFloat());
  lData.Condition2 = TAtomarFloat::Create(Field(icRABATT2).AsFloat());
  QString lPartNo = lText(icMLFB);
  // MLFB wins over EAN, and EAN over KEZ. KEZ is looked up only when the EAN is empty, not when
  // the search for the EAN finds nothing.
  if (lPartNo.isEmpty()) {
    if (!lEAN.isEmpty())
      lPartNo = DoFindPartNo(lEAN, true, false);
    else if (!lKEZ.isEmpty())
      lPartNo = DoFindPartNo(lKEZ, false, true);
  }
  // A number the normaliser cannot read is kept as it stands in the file, whereas the VSR
  // importers refuse such a row.
  if (!lPartNo.isEmpty()) {
    const QString lReadable = ReadablePartNo(lPartNo, QString());
    if (!lReadable.isEmpty()) lPartNo = lReadable;
  }
  lData.PartNo = TAtomarString::Create(lPartNo);
  // The sign is turned before negatives are cut to 0. With cisRebatesAreNegativeNumbers a file
  // value of -12.5 becomes 12.5 and is kept; in the reverse order it would end as 0.
  ApplyRebateSign(lData);
  if (!vSettings.testFlag(cisAllowNegativeConditions)) {
    if (lData.Condition1.vValue < 0) lData.Condition1 = TAtomarFloat::Create(0.0);
    if (lData.Condition2.vValue < 0) lData.Condition2 = TAtomarFloat::Create(0.0);
  }
  // The customer number and customer price group do not count as a group key, so a row with
  // nothing else is refused below.
  const bool lGroupKey = !lData.PartNoBasePart.vValue.isEmpty() || !lData.PriceGroup.vValue.isEmpty() ||
                         !lData.ListCode.vValue.isEmpty() || !lData.ProductGroup.vValue.isEmpty();
  if (lPartNo.isEmpty() && lGroupKey) {
    const bool lOk = DoAddCondition(lData);
    if (lOk) ++vLinesAdded;
    return lOk;
  }
  if (lPartNo.isEmpty()) {
    // Net prices without an article key would bind every article of the customer.
    DoAddLogString(QStringLiteral("No article for EAN \"%1\" / customer number \"%2\".").arg(lEAN, lKEZ));
    return false;
  }
  HandleMissingPartNo(lPartNo);
  // A failure to add the customer's number is ignored; the net prices are still handed on.
  if (vSettings.testFlag(cisAddCustPartNo) && !lKEZ.isEmpty()) DoAddCustPartNo(lPartNo, lKEZ);
  lData.CurrencyISO = TAtomarString::Create(lText(icCURRENCY));
  bool lOk = false;
  // Scales are read until the first one without quantity or price. Quantities 0 and 10 with prices
  // 10.00 and 9.00, then an empty third scale, give two conditions: from 1 at 10.00 and from 10 at
  // 9.00. One line can therefore raise vLinesAdded several times, and a row without a usable first
  // scale returns false.
  for (int n = 1; n <= kScales; ++n) {
    qint32 lQty = vDataHandle->ValueByIndex(vQtyColumns[n - 1]).AsInteger();
    if (n == 1 && lQty == 0) lQty = 1;
    const Currency lPrice = vDataHandle->ValueByIndex(vPriceColumns[n - 1]).AsCurrency();
    if (lQty < 1 || lPrice == Currency()) break;
    lData.ScaleNo = TAtomarInteger::Create(qint32(n));
    lData.ScaleQty = TAtomarInteger::Create(lQty);
    lData.NetPrice = TAtomarCurrency::Create(lPrice);
    lOk = DoAddCondition(lData);
    if (lOk) ++vLinesAdded;
  }
  return lOk;
}
