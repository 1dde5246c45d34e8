/*
 * Turns typed or pasted numbers into quick-order rows by running each text through an ordered
 * series of lookups, where the first hit decides the kind, the proposed action and the starting
 * quantity. TQuickorder passes input to TQuickorderLines, whose Check asks
 * IdentifyQuickorderNumber, which in turn queries an IQuickorderLookup; TQuickorderLookupLMR
 * answers those queries from a part-number controller. Adding numbers works on the last row and
 * leaves a fresh empty one behind it, so references into the row list must not be kept across an
 * add. Changes made through TQuickorder end with a call to OnChanged.
 */
#include "carts/Quickorder.h"

#include <QRegularExpression>

#include "articles/PartNoControllerLMR.h"
#include "articles/XDSAnalyzer.h"
#include "foundation/log/LogInfo.h"

QString QuickorderKindText(int pKind, const TLangStringHookFunc& pOnGetLString) {
  switch (pKind) {
    case qkUnknown:
      return LookupText(pOnGetLString, "IDQUO_TypeUnknown", "Unbekannt");
    case qkKorvaneArticle:
      return LookupText(pOnGetLString, "IDQUO_TypeKorvaneArticle", "Korvane-Artikelnummer");
    case qkCustPartNo:
      return LookupText(pOnGetLString, "IDQUO_TypeCustPartNo", "Kundenerzeugnisnummer");
    case qkCustArticle:
      return LookupText(pOnGetLString, "IDQUO_TypeCustArticle", "Kundenartikel");
    case qkMFN:
      return LookupText(pOnGetLString, "IDQUO_TypeMFN", "MFN");
    case qkEAN:
      return LookupText(pOnGetLString, "IDQUO_TypeEAN", "EAN");
    case qkUPC:
      return LookupText(pOnGetLString, "IDQUO_TypeUPC", "UPC");
    case qkIncomplete:
      return LookupText(pOnGetLString, "IDQUO_TypeIncomplete", "unvollständige Nummer");
    case qkOldData:
      return LookupText(pOnGetLString, "IDQUO_TypeOldData", "nicht mehr bestellbar");
    default:
      return QString();
  }
}

namespace {

// The first of pCandidates (skipping empty ones) for which pFound holds.
template <class TFound>
bool FirstFound(std::initializer_list<QString> pCandidates, TFound pFound, QString& pResult) {
  // The order of the candidates is their priority. pResult stays as it was when none matches.
  for (const QString& lCandidate : pCandidates)
    if (!lCandidate.isEmpty() && pFound(lCandidate)) {
      pResult = lCandidate;
      return true;
    }
  return false;
}

// The order of the steps settles ambiguous texts: one that is both an EAN and a customer part
// number is reported as an EAN. The result is false only for qkUnknown.
bool Identify(IQuickorderLookup& pLookup, const QString& pText, const QString& pFreetext,
              TQuickorderIdentity& pIdentity) {
  QString lComplete;
  QString lWithOptions;
  pLookup.Convert(pText, lComplete, lWithOptions);
  auto lInArticles = [&](const QString& p) { return pLookup.InArticleData(p); };
  // When the text does not normalise, both converted forms are empty and are skipped, so the raw
  // text is still looked up.
  if (FirstFound({lComplete, lWithOptions, pText}, lInArticles, pIdentity.Resolved)) {
    pIdentity.Kind = qkKorvaneArticle;
    return true;
  }
  // EAN comes before MFN and MFN before UPC. These lookups get the text as entered, not the
  // converted number.
  const std::pair<int, QString (IQuickorderLookup::*)(const QString&)> lNumbers[] = {
      {qkEAN, &IQuickorderLookup::FromEAN},
      {qkMFN, &IQuickorderLookup::FromMFN},
      {qkUPC, &IQuickorderLookup::FromUPC}};
  for (const auto& [lKind, lLookup] : lNumbers) {
    const QString lFound = (pLookup.*lLookup)(pText);
    if (!lFound.isEmpty()) {
      pIdentity = {lKind, lFound};
      return true;
    }
  }
  // Configurable may write to Resolved even when it fails; that does no harm, because each later
  // exit sets Resolved again.
  if (!lComplete.isEmpty() && pLookup.Configurable(lComplete, pFreetext, pIdentity.Resolved)) {
    pIdentity.Kind = qkKorvaneArticle;
    return true;
  }
  const QString lCustomer = pLookup.FromCustPartNo(pText);
  if (!lCustomer.isEmpty()) {
    pIdentity = {qkCustPartNo, lCustomer};
    return true;
  }
  auto lInCustomer = [&](const QString& p) { return pLookup.InCustomerArticles(p); };
  if (FirstFound({lComplete, pText}, lInCustomer, pIdentity.Resolved)) {
    pIdentity.Kind = qkCustArticle;
    return true;
  }
  auto lInOld = [&](const QString& p) { return pLookup.InOldData(p); };
  QString lOld;
  // The base number is worked out only after both direct lookups have missed. lOld just receives
  // the hit: the identity keeps the entered text, not the old number that matched.
  if (FirstFound({lComplete, pText}, lInOld, lOld) ||
      (!lComplete.isEmpty() && FirstFound({pLookup.BaseNumber(lComplete)}, lInOld, lOld))) {
    pIdentity = {qkOldData, pText};
    return true;
  }
  pIdentity = {qkUnknown, pText};
  return false;
}

}  // namespace

bool IdentifyQuickorderNumber(IQuickorderLookup& pLookup, const QString& pText, const QString& pFreetext,
                              TQuickorderIdentity& pIdentity) {
  // Clears what an earlier call left in the caller's object.
  pIdentity = TQuickorderIdentity();
  try {
    // A dot in the resolved number overrides whatever kind was found, even qkOldData. An unknown
    // text with a dot stays qkUnknown, because Identify returns false for it.
    if (Identify(pLookup, pText, pFreetext, pIdentity) && pIdentity.Resolved.contains(QLatin1Char('.')))
      pIdentity.Kind = qkIncomplete;
    return true;
  } catch (const std::exception& e) {
    // pIdentity may be half filled at this point, so callers must not use it after a false result.
    TLogInfo::AddLog(
        QStringLiteral("Quick order: %1 not identified: %2").arg(pText, QString::fromUtf8(e.what())));
    return false;
  }
}

QList<TQuickorderPasteLine> ReadQuickorderText(const QString& pText) {
  // The line end is chosen once for the whole text. In "A\t2\tx\ny\r\nB" the lone LF belongs to
  // the free text of A, so two lines result, and the text is stored as "x\r\ny".
  const QString lLineEnd =
      pText.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
  static const QRegularExpression kBlanks(QStringLiteral("\\s"));
  static const QRegularExpression kLoneLF(QStringLiteral("(?<!\r)\n"));
  QList<TQuickorderPasteLine> lLines;
  for (const QString& lText : pText.split(lLineEnd, Qt::SkipEmptyParts)) {
    const QStringList lColumns = lText.split(QLatin1Char('\t'));
    TQuickorderPasteLine lLine;
    // value() gives an empty string for a column that is not there, so short lines need no length
    // check.
    lLine.Number = lColumns.value(0);
    lLine.Number.remove(kBlanks);
    if (lLine.Number.isEmpty()) continue;
    bool lWhole = false;
    const int lQty = lColumns.value(1).trimmed().toInt(&lWhole);
    // "A\t3\tx\tG" gives quantity 3, text x and group G. In "A\tx\tG" the second column is no
    // number, so the quantity stays 1 and the text is read from column 1. A negative number such
    // as -2 is also taken as text.
    const int lTextColumn = lWhole && lQty >= 0 ? 2 : 1;
    if (lTextColumn == 2) lLine.Qty = lQty;
    lLine.Freetext = lColumns.value(lTextColumn);
    lLine.Freetext.replace(kLoneLF, QStringLiteral("\r\n"));
    lLine.Groupname = lColumns.value(lTextColumn + 1);
    lLines << lLine;
  }
  return lLines;
}

// ---- TQuickorderLines -----------------------------------------------------------

void TQuickorderLines::Reset() {
  vRows.clear();
  AppendEmpty();
}

// An index out of range is ignored. Removing the last row can leave the list without an empty row
// at its end; AddNumber then appends one.
void TQuickorderLines::RemoveRow(int pIndex) {
  if (pIndex >= 0 && pIndex < Count()) vRows.erase(vRows.begin() + pIndex);
}

// The index is not checked here; callers must have done so. The row falls back to qkNone, quantity
// 0 and qaNone.
void TQuickorderLines::ClearRow(int pIndex) { vRows[size_t(pIndex)] = TQuickorderRow(); }

bool TQuickorderLines::Check(int pIndex) {
  TQuickorderRow& lRow = vRows[size_t(pIndex)];
  TQuickorderIdentity lIdentity;
  // On failure the row is left untouched, and the caller decides what becomes of it.
  if (!vLookup || !IdentifyQuickorderNumber(*vLookup, lRow.PartNo, lRow.Freetext, lIdentity)) return false;
  lRow.Kind = lIdentity.Kind;
  if (lIdentity.Kind == qkUnknown || lIdentity.Kind == qkIncomplete || lIdentity.Kind == qkOldData) {
    lRow.Qty = 0;
    lRow.Action = qaIgnore;
    // Rows without a usable article carry the entered text on, so Line() still has a number to
    // return for them.
    lRow.KorvanePartNo = lRow.PartNo;
  } else {
    // Any earlier quantity is overwritten, which is why AddNumber sets its own quantity only after
    // Check.
    lRow.Qty = 1;
    lRow.Action = qaIntoCart;
    lRow.KorvanePartNo = lIdentity.Resolved;
  }
  return true;
}

void TQuickorderLines::SetNumber(int pIndex, const QString& pText) {
  if (pIndex < 0 || pIndex >= Count()) return;
  if (pText.isEmpty()) {
    // The row is emptied but not removed; LeaveRow deletes it later.
    ClearRow(pIndex);
    return;
  }
  vRows[size_t(pIndex)].PartNo = pText;
  Check(pIndex);
  if (IsLast(pIndex)) AppendEmpty();
}

void TQuickorderLines::SetQty(int pIndex, int pQty) {
  // The range is 0 to 9999: 12000 becomes 9999 and -1 becomes 0.
  if (pIndex >= 0 && pIndex < Count()) vRows[size_t(pIndex)].Qty = qBound(0, pQty, 9999);
}

void TQuickorderLines::SetAction(int pIndex, int pAction) {
  if (pIndex < 0 || pIndex >= Count() || !ActionEditable(vRows[size_t(pIndex)])) return;
  // qaNone cannot be set from outside; it marks rows that have not been identified.
  if (pAction == qaIgnore || pAction == qaIntoCart) vRows[size_t(pIndex)].Action = pAction;
}

// The last row is kept even when empty, as the place for the next number. After true, the rows
// behind pIndex have moved up by one.
bool TQuickorderLines::LeaveRow(int pIndex) {
  if (pIndex < 0 || pIndex >= Count() || IsLast(pIndex) || !vRows[size_t(pIndex)].PartNo.isEmpty())
    return false;
  RemoveRow(pIndex);
  return true;
}

// Unknown numbers stay editable, so a user can still mark one for the cart although Check proposes
// to ignore it.
bool TQuickorderLines::ActionEditable(const TQuickorderRow& pRow) {
  return pRow.Kind != qkIncomplete && pRow.Kind != qkOldData;
}

bool TQuickorderLines::AddNumber(const QString& pNumber, const QString& pFreetext, const QString& pGroupname,
                                 int pQty) {
  if (vRows.empty() || !vRows.back().PartNo.isEmpty()) AppendEmpty();
  const int lIndex = Count() - 1;
  // A row without a number may still hold a quantity from SetQty, which must not pass to the new
  // number.
  ClearRow(lIndex);
  vRows[size_t(lIndex)].PartNo = pNumber;
  vRows[size_t(lIndex)].Freetext = pFreetext;
  if (!Check(lIndex)) {
    // The emptied row stays at the end and takes the next number.
    ClearRow(lIndex);
    return false;
  }
  TQuickorderRow& lRow = vRows[size_t(lIndex)];
  // An ignored number keeps quantity 0: nothing of it goes into a cart.
  if (lRow.Action == qaIntoCart) lRow.Qty = qBound(0, pQty, 9999);
  lRow.Groupname = pGroupname;
  // Incomplete and no longer orderable numbers count as identified here.
  const bool lIdentified = lRow.Kind != qkUnknown;
  AppendEmpty();  // lRow is gone from here on
  return lIdentified;
}

int TQuickorderLines::AddText(const QString& pText) {
  const QList<TQuickorderPasteLine> lLines = ReadQuickorderText(pText);
  for (const TQuickorderPasteLine& lLine : lLines)
    AddNumber(lLine.Number, lLine.Freetext, lLine.Groupname, lLine.Qty);
  // Counts the lines read, including those whose number was not identified.
  return int(lLines.size());
}

// ---- TQuickorder ----------------------------------------------------------------

TQuickorder::TQuickorder(IQuickorderLookup* pLookup) : vLines(pLookup) { vLines.Reset(); }

bool TQuickorder::IntoCart() {
  // The hook reads the lines through pSender, so they are cleared only after it has succeeded.
  // Without a hook, or when it returns false, they stay.
  if (!OnIntoCart || !OnIntoCart(this)) return false;
  vLines.Reset();
  Changed();
  return true;
}

TLMRQuickorderLine TQuickorder::Line(int pIndex) const {
  if (pIndex < 0 || pIndex >= vLines.Count()) return {};
  const TQuickorderRow& lRow = vLines.Row(pIndex);
  TLMRQuickorderLine lLine;
  lLine.Quantity = lRow.Qty;
  // The trailing empty row has qaNone and so reports 0, like an ignored one. It is included in
  // LineCount().
  lLine.State = lRow.Action == qaIntoCart ? 1 : 0;
  lLine.PartNo = lRow.KorvanePartNo;
  lLine.Text = lRow.Freetext;
  lLine.Group = lRow.Groupname;
  return lLine;
}

void TQuickorder::RemoveLine(int pIndex) {
  vLines.RemoveRow(pIndex);
  Changed();
}

void TQuickorder::Clear() {
  // Unlike Reset, this leaves no row at all; Show() puts the empty one back.
  vLines.RemoveAll();
  Changed();
}

bool TQuickorder::Show() {
  if (vLines.Count() == 0) vLines.Reset();
  Changed();
  return OnShow && OnShow();
}

void TQuickorder::AddPartNo(const QString& pPartNo) {
  vLines.AddNumber(pPartNo, QString(), QString(), 1);
  Changed();
}

bool TQuickorder::PasteText(const QString& pText) {
  const int lAdded = vLines.AddText(pText);
  Changed();
  // True means that at least one line had a number, not that it was identified.
  return lAdded > 0;
}

// ---- TQuickorderLookupLMR -------------------------------------------------------

void TQuickorderLookupLMR::Convert(const QString& pText, QString& pComplete, QString& pWithOptions) {
  const tPartNoRec lReadable = vPNC ? vPNC->PartNoConvert(pText) : tPartNoRec();
  pComplete = lReadable.GetCompleteNumber();
  pWithOptions = lReadable.GetValueWithOptions();
}

bool TQuickorderLookupLMR::InArticleData(const QString& pNumber) {
  // Without a controller or data loader the lookups answer "not found", so identification moves on
  // to its next step instead of failing.
  return vPNC && vPNC->DataLoader() && vPNC->DataLoader()->PartNoExistsIn(pNumber, locPartNoData);
}

QString TQuickorderLookupLMR::FromEAN(const QString& pText) {
  return vPNC && vPNC->DataLoader() ? vPNC->DataLoader()->GetPartNoFromEAN(pText) : QString();
}

QString TQuickorderLookupLMR::FromMFN(const QString& pText) {
  // The region is asked for at each call, so a change of region takes effect at once.
  return vPNC && vPNC->DataLoader()
             ? vPNC->DataLoader()->GetPartNoFromMFN(pText, vCurrentRegion ? vCurrentRegion() : QString())
             : QString();
}

QString TQuickorderLookupLMR::FromUPC(const QString& pText) {
  return vPNC && vPNC->DataLoader() ? vPNC->DataLoader()->GetPartNoFromUPC(pText) : QString();
}

bool TQuickorderLookupLMR::Configurable(const QString& pText, const QString& pFreetext, QString& pComplete) {
  if (!vPNC || !vPNC->XDSAllowed() || !vPNC->XDSController()) return false;
  const tPartNoRec lNumber = vPNC->PartNoConvert(pText);
  // SetPartNo only decides whether the number is accepted; the result is the complete number of
  // the converted text.
  if (!vPNC->XDSController()->SetPartNo(lNumber, pFreetext)) return false;
  pComplete = lNumber.GetCompleteNumber();
  return !pComplete.isEmpty();
}

QString TQuickorderLookupLMR::FromCustPartNo(const QString& pText) {
  return vPNC && vPNC->DataLoader() ? vPNC->DataLoader()->GetPartNoFromCustPartNo(pText) : QString();
}

bool TQuickorderLookupLMR::InCustomerArticles(const QString& pNumber) {
  return vPNC && vPNC->DataLoader() && vPNC->DataLoader()->PartNoExistsIn(pNumber, locCustomerPartNoData);
}

bool TQuickorderLookupLMR::InOldData(const QString& pNumber) {
  return vPNC && vPNC->DataLoader() && vPNC->DataLoader()->PartNoExistsIn(pNumber, locOldData);
}

QString TQuickorderLookupLMR::BaseNumber(const QString& pComplete) {
  if (!vPNC || !vPNC->XDSController() || !vPNC->XDSController()->Analyzer()) return QString();
  // The analyser is given the number in sort form, and the base it finds is converted back to the
  // readable form that the old data is searched with. An empty value at either step means there is
  // no base number.
  const tPartNoRec lNormalized = vPNC->PartNoToSortNumber(tPartNoController::SplitCompleteNumber(pComplete));
  if (lNormalized.Value().isEmpty()) return QString();
  const tPartNoRec lBase = vPNC->XDSController()->Analyzer()->FindBasePartNo(lNormalized);
  if (lBase.Value().isEmpty()) return QString();
  return vPNC->PartNoConvert(lBase).GetCompleteNumber();
}
