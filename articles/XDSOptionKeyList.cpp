/*
 * Holds the options of one base number: the list keeps one sub-list per position, and each
 * sub-list owns its elements. Two sorted indexes of plain pointers lie over those elements, the
 * complete one by element key and the masked one by value key. Elements are added first; SetMask
 * then picks, for a given number, one matching element per value key, and the lookups by value
 * read that masked result. Adding an element or clearing the list drops the mask, so SetMask has
 * to run again before the next lookup.
 */
#include "articles/XDSOptionKeyList.h"

#include <QDateTime>
#include <algorithm>

#include "articles/PartNoPMDData.h"
#include "articles/PartNoPMDDataLMR.h"
#include "foundation/values/ValueConversion.h"

namespace {

const QString kSalesTextFreetext = QStringLiteral("FTXT");
const QString kSalesTextDescription = QStringLiteral("ZD01");

// "." stands for "_" on both sides of a pattern comparison.
QChar Unified(QChar c) { return c == QLatin1Char('.') ? QLatin1Char('_') : c; }

// The characters of pText from the 1-based pPosition on, as far as pWidth
// reaches inside the text, become "_".
void BlankOut(QString& pText, int pPosition, int pWidth) {
  // Position 9 with width 2 blanks indexes 8 and 9. Indexes outside the text are skipped, so a
  // position beyond its end changes nothing.
  for (int i = 0; i < pWidth; ++i) {
    const qsizetype lIndex = qsizetype(pPosition) - 1 + i;
    if (lIndex >= 0 && lIndex < pText.size()) pText[lIndex] = QLatin1Char('_');
  }
}

// Serves as sort order and as equality: two keys of which neither is less count as the same key,
// so "a01" and "A01" are duplicates.
bool KeyLess(const QString& pA, const QString& pB) { return QString::compare(pA, pB, Qt::CaseInsensitive) < 0; }

}  // namespace

// ---- element -------------------------------------------------------------------------

tOptionKeyBaseDataElement::tOptionKeyBaseDataElement(const QString& pZUKEY, int pPosition, const QString& pValue,
                                                     const QString& pOptionName, const QString& pXDSAttrib)
    : vZUKEY(pZUKEY), vPosition(pPosition), vValue(pValue), vOptionName(pOptionName), vXDSAttrib(pXDSAttrib) {}

tOptionKeyBaseDataElement::~tOptionKeyBaseDataElement() = default;

// With pOption given, its five fields replace the ones passed here, and its record is copied too.
void tOptionKeyBaseDataElement::LoadData(const QString& pZUKEY, int pPosition, const QString& pValue,
                                         const QString& pOptionName, const QString& pXDSAttrib,
                                         const tOptionKeyBaseDataElement* pOption) {
  vZUKEY = pZUKEY;
  vPosition = pPosition;
  vValue = pValue;
  vOptionName = pOptionName;
  vXDSAttrib = pXDSAttrib;
  if (pOption) CopyFrom(*pOption);
}

// The record is copied into one this element owns, so later changes to either do not reach the
// other. When the source has no record, a record already held here stays as it is.
void tOptionKeyBaseDataElement::CopyFrom(const tOptionKeyBaseDataElement& pSource) {
  if (&pSource == this) return;
  vZUKEY = pSource.vZUKEY;
  vPosition = pSource.vPosition;
  vValue = pSource.vValue;
  vOptionName = pSource.vOptionName;
  vXDSAttrib = pSource.vXDSAttrib;
  if (pSource.vRawData) RawData()->LoadFromSource(*pSource.vRawData);
}

// The name decides first: with a value beside it the element is ATGA, without one a Z option. Only
// nameless elements are told apart by position.
tOptionKeyType tOptionKeyBaseDataElement::OptionType() const {
  if (!vOptionName.isEmpty()) return vValue.isEmpty() ? oktZOption : oktATGA;
  return vPosition != kShortDataPosition ? oktCompletion : oktShortData;
}

// Position 7 gives "07" and the name is ignored; the Z option position appends it, as in "99 A01".
// The padding to two digits makes text order follow numeric order.
QString tOptionKeyBaseDataElement::GetPositionKeyFromPosition(int pPosition, const QString& pOptionName) {
  QString lKey = QStringLiteral("%1").arg(pPosition, 2, 10, QLatin1Char('0'));
  if (pPosition == kZOptionPosition) lKey += QLatin1Char(' ') + pOptionName;
  return lKey;
}

// Value "0A" with name "A01" gives "0A A01". Trimming drops the separator when either part is
// empty, so a plain completion has just "0A" as its key.
QString tOptionKeyBaseDataElement::GetValueKeyFromValue(const QString& pValue, const QString& pOptionName) {
  return (pValue + QLatin1Char(' ') + pOptionName).trimmed();
}

QString tOptionKeyBaseDataElement::ReadableOptionValue() const {
  switch (OptionType()) {
    case oktATGA:
      return vValue + QLatin1Char(':') + vOptionName;
    case oktZOption:
      return vOptionName;
    default:
      return vValue;
  }
}

// Gives what the key demands of the rest of the number. A completion's own value is blanked:
// position 3 with width 2 turns "ABCDE__" into "AB__E__", and chopping the tail leaves "AB__E".
// Trailing "_" demand nothing, and they would distort the length comparison in SetMask.
QString tOptionKeyBaseDataElement::Pattern() const {
  QString lPattern;
  switch (OptionType()) {
    case oktCompletion:
      lPattern = vZUKEY.mid(3);
      BlankOut(lPattern, vPosition, ValueWidth());
      break;
    case oktATGA:
    case oktZOption:
      lPattern = vZUKEY.mid(7);
      break;
    case oktShortData:
      return QString();
  }
  while (lPattern.endsWith(QLatin1Char('_'))) lPattern.chop(1);
  return lPattern;
}

// The result is 1-based: "AB_D" gives 3. A pattern without wildcard gives kNoWildcard, which
// SetMask ranks as a late wildcard.
int tOptionKeyBaseDataElement::PatternFirstWildcardPos() const {
  const QString lPattern = Pattern();
  const qsizetype lUnderscore = lPattern.indexOf(QLatin1Char('_'));
  qsizetype lDot = lPattern.indexOf(QLatin1Char('.'));
  // A dot whose 1-based position is kNoWildcard or more counts as absent.
  if (lDot >= kNoWildcard - 1) lDot = -1;
  if (lUnderscore < 0 && lDot < 0) return kNoWildcard;
  if (lUnderscore < 0) return int(lDot) + 1;
  if (lDot < 0) return int(lUnderscore) + 1;
  return int(std::min(lUnderscore, lDot)) + 1;
}

// The comparison is one-sided: "_" in the pattern accepts any character, while "_" in the number
// passes only without pHardCheck. So "AB_D" fits "ABCD" either way, but "ABCD" fits "AB_D" only in
// the soft check. Characters beyond the shorter text are not compared, and an empty pattern fits
// every number.
bool tOptionKeyBaseDataElement::MatchesPattern(const QString& pComparePattern, bool pHardCheck) const {
  // 1. An ATGA key may repeat its own value at its position.
  QString lPattern = Pattern();
  // The number is blanked at this position below. A value left standing in the pattern would then
  // meet "_" and fail the hard check.
  if (!vOptionName.isEmpty() && vPosition < kZOptionPosition && vPosition > 0 && !vValue.isEmpty() &&
      lPattern.mid(vPosition - 1, vValue.size()) == vValue)
    BlankOut(lPattern, vPosition, ValueWidth());
  // 2.
  QString lCompare = pComparePattern;
  // Dashes go first because positions count without them; otherwise the wrong characters would be
  // blanked and compared.
  lCompare.remove(QLatin1Char('-'));
  BlankOut(lCompare, vPosition, ValueWidth());
  // 3.-4.
  const qsizetype lLength = std::min(lPattern.size(), lCompare.size());
  for (qsizetype i = 0; i < lLength; ++i) {
    const QChar p = Unified(lPattern[i]);
    const QChar c = Unified(lCompare[i]);
    if (p == c || p == QLatin1Char('_')) continue;
    if (!pHardCheck && c == QLatin1Char('_')) continue;
    return false;
  }
  return true;
}

// Gives the 1-based place of the name, 0 when it is not found. In "A01B02" the name "B02" starts
// at index 3, in "A01+B02" at index 4; an index such as 1 lies across two codes and is refused.
int tOptionKeyBaseDataElement::FindOptionNameInOptionList(QString& pOptionList, bool pRemoveNameFromList) const {
  if (OptionType() == oktCompletion || vOptionName.isEmpty()) return 0;
  const qsizetype lIndex = pOptionList.indexOf(vOptionName);
  // Codes run together start at multiples of 3, codes joined by "+" at multiples of 4.
  if (lIndex < 0 || (lIndex % 3 != 0 && lIndex % 4 != 0)) return 0;
  if (pRemoveNameFromList) {
    // Taking "B02" out of "A01+B02+C03" leaves "A01++C03", which becomes "A01+C03". A code removed
    // at either end leaves a single "+" there, which is cut as well.
    pOptionList.remove(lIndex, 3);
    pOptionList.replace(QStringLiteral("++"), QStringLiteral("+"));
    if (pOptionList.startsWith(QLatin1Char('+'))) pOptionList.remove(0, 1);
    if (pOptionList.endsWith(QLatin1Char('+'))) pOptionList.chop(1);
  }
  return int(lIndex) + 1;
}

// The record is created on first use. The text getters below test vRawData directly instead, so
// reading a text never creates a record.
tPartNoPMDRawData* tOptionKeyBaseDataElement::RawData() {
  if (!vRawData) vRawData = CreateRawData();
  return vRawData.get();
}

std::unique_ptr<tPartNoPMDRawData> tOptionKeyBaseDataElement::CreateRawData() const {
  return std::make_unique<tPartNoPMDRawData>(pmdtOption);
}

// Empty when the record, the text or its language entry is missing.
QString tOptionKeyBaseDataElement::GetDescription(const QString& pLangISO) const {
  if (!vRawData) return QString();
  const tPartNoSalesText* lText = vRawData->Sales().Texts().GetPartNoSalesText(kSalesTextDescription);
  const TLangText* lEntry = lText ? lText->Text().GetAsLangText(pLangISO) : nullptr;
  return lEntry ? lEntry->Text().vValue : QString();
}

// Reads the entry of the empty language code, the one SetFreetext writes. The result still carries
// the leading "name=".
QString tOptionKeyBaseDataElement::Freetext() const {
  if (!vRawData) return QString();
  const tPartNoSalesText* lText = vRawData->Sales().Texts().GetPartNoSalesText(kSalesTextFreetext);
  const TLangText* lEntry = lText ? lText->Text().GetAsLangText(QString()) : nullptr;
  return lEntry ? lEntry->Text().vValue : QString();
}

void tOptionKeyBaseDataElement::SetFreetext(const QString& pValue) {
  // Without a record the text is dropped, so RawData() must have been called or a record copied in
  // before.
  if (!vRawData) return;
  QString lValue = pValue.trimmed();
  // The name may lead the text, "name=text" or "name: text", more than once.
  while (!vOptionName.isEmpty() && lValue.startsWith(vOptionName)) {
    // For the name "Y01", "Y01=Y01: 5 m" shrinks to "Y01: 5 m", then to "5 m", and is stored as
    // "Y01=5 m". The loop excludes an empty name because every text starts with it and the loop
    // would not end.
    lValue = lValue.mid(vOptionName.size()).trimmed();
    if (lValue.startsWith(QLatin1Char('=')) || lValue.startsWith(QLatin1Char(':')))
      lValue = lValue.mid(1).trimmed();
  }
  vRawData->Sales().Texts().CreateText(kSalesTextFreetext, QString(), vOptionName + QLatin1Char('=') + lValue,
                                       QDateTimeToDateTime(QDateTime::currentDateTime()));
}

std::unique_ptr<tPartNoPMDRawData> tOptionKeyBaseDataElementLMR::CreateRawData() const {
  return std::make_unique<tPartNoPMDRawDataLMR>(pmdtOption);
}

// ---- index ---------------------------------------------------------------------------

std::vector<std::pair<QString, tOptionKeyBaseDataElement*>>::const_iterator tOptionKeyIndex::LowerBound(
    const QString& pKey) const {
  // The binary search needs vItems sorted by KeyLess, which Insert maintains.
  return std::lower_bound(vItems.begin(), vItems.end(), pKey,
                          [](const auto& pItem, const QString& pValue) { return KeyLess(pItem.first, pValue); });
}

tOptionKeyBaseDataElement* tOptionKeyIndex::At(int pIndex) const {
  return pIndex >= 0 && pIndex < Count() ? vItems[size_t(pIndex)].second : nullptr;
}

tOptionKeyBaseDataElement* tOptionKeyIndex::Find(const QString& pKey) const {
  const auto lIt = LowerBound(pKey);
  // LowerBound gives the first key not less than pKey; it is a hit only if pKey is not less than
  // that key either.
  return lIt != vItems.end() && !KeyLess(pKey, lIt->first) ? lIt->second : nullptr;
}

// False on a duplicate key, with the earlier entry kept. The index stores the bare pointer and
// does not own the element.
bool tOptionKeyIndex::Insert(const QString& pKey, tOptionKeyBaseDataElement* pEntry) {
  // Keys mostly come in order: appending is the common case.
  if (vItems.empty() || KeyLess(vItems.back().first, pKey)) {
    vItems.emplace_back(pKey, pEntry);
    return true;
  }
  const auto lIt = LowerBound(pKey);
  if (lIt != vItems.end() && !KeyLess(pKey, lIt->first)) return false;
  vItems.emplace(lIt, pKey, pEntry);
  return true;
}

void tOptionKeyIndex::Replace(const QString& pKey, tOptionKeyBaseDataElement* pEntry) {
  const auto lIt = LowerBound(pKey);
  // Only the pointer changes, so the sort order holds; an unknown key is ignored. LowerBound gives
  // a const iterator, hence the way through the index.
  if (lIt != vItems.end() && !KeyLess(pKey, lIt->first)) vItems[size_t(lIt - vItems.begin())].second = pEntry;
}

// ---- position list -------------------------------------------------------------------

tOptionKeyPositionList::tOptionKeyPositionList(int pPosition) : vPosition(pPosition) {}

tOptionKeyPositionList::~tOptionKeyPositionList() = default;

// Ownership passes only on success; a duplicate key leaves pKeyEntry with the caller. The pointer
// indexed before the move stays valid, since moving the unique_ptr does not move the element.
bool tOptionKeyPositionList::AddEntry(std::unique_ptr<tOptionKeyBaseDataElement>& pKeyEntry) {
  if (!pKeyEntry || !vCompleteIndexList.Insert(pKeyEntry->Key(), pKeyEntry.get())) return false;
  vCompleteList.push_back(std::move(pKeyEntry));
  ClearMask();
  return true;
}

void tOptionKeyPositionList::ClearList() {
  ClearMask();
  // The indexes are emptied before the elements are freed, so they hold no dangling pointers.
  vCompleteIndexList.Clear();
  vCompleteList.clear();
  vValueWidth = -1;
}

void tOptionKeyPositionList::ClearMask() {
  vMaskedIndexList.Clear();
  // Forgetting the mask keeps SetMask from taking its shortcut for the same number over an emptied
  // list.
  vUsedMask = tPartNoRec();
}

bool tOptionKeyPositionList::SetMask(const tPartNoRec& pMask) {
  // 1.
  if (pMask.GetCompleteNumber() == vUsedMask.GetCompleteNumber() && vFilterList.isEmpty()) return true;
  // 2.
  ClearMask();
  const QString lNumber = pMask.NumberWithoutZOptionTag();
  for (int i = 0; i < vCompleteIndexList.Count(); ++i) {
    tOptionKeyBaseDataElement* lNew = vCompleteIndexList.At(i);
    // Outside the Z option position only values of the list's own width take part.
    if (lNew->ValueWidth() != vValueWidth && !IsZOptionPosition()) continue;
    const QString lValueKey = lNew->ValueKey();
    // The hard check keeps out an element whose pattern wants a fixed character where the number
    // still has "_".
    if (!MatchesSpecialFilters(lValueKey) || !lNew->MatchesPattern(lNumber, true)) continue;
    const tOptionKeyBaseDataElement* lHeld = vMaskedIndexList.Find(lValueKey);
    if (!lHeld) {
      vMaskedIndexList.Insert(lValueKey, lNew);
      continue;
    }
    // The more specific key stays: a later first wildcard, then a longer
    // pattern, then the smaller pattern.
    const int lNewPos = lNew->PatternFirstWildcardPos();
    const int lHeldPos = lHeld->PatternFirstWildcardPos();
    const QString lNewPattern = lNew->Pattern();
    const QString lHeldPattern = lHeld->Pattern();
    // A first wildcard at 4 ("ABC_E") beats one at 3 ("AB_DE"). The last case covers a held
    // pattern without wildcard that ends before the new one's first wildcard: held "AB" gives way
    // to "ABC_E", as its size 2 is below 4.
    const bool lReplace =
        lNewPos > lHeldPos || (lNewPos == lHeldPos && lNewPattern.size() > lHeldPattern.size()) ||
        (lNewPos == lHeldPos && lNewPattern.size() == lHeldPattern.size() &&
         QString::compare(lNewPattern, lHeldPattern, Qt::CaseSensitive) < 0) ||
        (lHeldPos > lNewPos && lNewPattern.size() > lHeldPattern.size() && lHeldPattern.size() < lNewPos);
    if (lReplace) vMaskedIndexList.Replace(lValueKey, lNew);
  }
  // 3.
  vUsedMask = pMask;
  return true;
}

tOptionKeyBaseDataElement* tOptionKeyPositionList::GetOptionForValue(const QString& pValue,
                                                                     const QString& pOptionName) const {
  return GetOptionForValue(tOptionKeyBaseDataElement::GetValueKeyFromValue(pValue, pOptionName));
}

tOptionKeyBaseDataElement* tOptionKeyPositionList::GetOptionForValue(const QString& pValueKey) const {
  // Without a mask nothing is found, even when the complete list has the value; SetMask comes
  // first.
  if (vUsedMask.GetCompleteNumber().isEmpty()) return nullptr;
  return vMaskedIndexList.Find(pValueKey.trimmed());
}

tOptionKeyBaseDataElement* tOptionKeyPositionList::SearchOptionForValueAndOptionList(
    const QString& pValue, QString& pOptionList, bool pRemoveNameFromList) const {
  // Runs in value key order, so a plain "0A" is met before "0A A01". A completion needs only the
  // value; other elements also need their name in pOptionList. With removal on, value "0A" and
  // list "A01+B02" give the element "0A A01" and leave "B02".
  for (int i = 0; i < vMaskedIndexList.Count(); ++i) {
    tOptionKeyBaseDataElement* lEntry = vMaskedIndexList.At(i);
    if (lEntry->Value() != pValue) continue;
    if (lEntry->OptionType() == oktCompletion ||
        lEntry->FindOptionNameInOptionList(pOptionList, pRemoveNameFromList) > 0)
      return lEntry;
  }
  return nullptr;
}

bool tOptionKeyPositionList::MatchesSpecialFilters(const QString& pValueKey) const {
  // An empty filter list lets every value key pass.
  return vFilterList.isEmpty() || vFilterList.contains(pValueKey);
}

// ---- list of a base number -----------------------------------------------------------

tOptionKeyList::tOptionKeyList() = default;

tOptionKeyList::~tOptionKeyList() = default;

tOptionKeyPositionList* tOptionKeyList::AddEntry(int pPosition) {
  // An existing list is handed back, so a position occurs once. The lists are held by pointer, and
  // the result stays valid while vList grows.
  if (tOptionKeyPositionList* lList = GetPositionList(pPosition)) return lList;
  vList.push_back(std::make_unique<tOptionKeyPositionList>(pPosition));
  return vList.back().get();
}

tOptionKeyPositionList* tOptionKeyList::GetPositionList(int pPosition) const {
  for (const auto& lList : vList)
    if (lList->Position() == pPosition) return lList.get();
  return nullptr;
}

tOptionKeyPositionList* tOptionKeyList::GetList(int pIndex) const {
  return pIndex >= 0 && pIndex < ListCount() ? vList[size_t(pIndex)].get() : nullptr;
}

// Gives the first larger position in the order of adding, which is the next one only if positions
// were added in ascending order. With 9, 11 and 13, a start of 9 gives 11 and a start of 13 gives
// -1.
int tOptionKeyList::GetNextPosition(int pStartAfter) const {
  for (const auto& lList : vList)
    if (lList->Position() > pStartAfter) return lList->Position();
  return -1;
}

void tOptionKeyList::ClearList() {
  // Frees the position lists with their elements; pointers obtained from them earlier must not be
  // used afterwards.
  vList.clear();
  vBasePartNo = tPartNoRec();
}
