/*
 * Holds currencies, EDI senders and countries in owning lists, finds them through hash indexes on
 * case-folded codes, and converts amounts with the stored rates. Entries are not removed while the
 * controller lives, so the plain pointers in the indexes, in the countries and in the two cached
 * currencies stay valid. Currencies and EDI data have to be added before a country that names them
 * by code. A conversion gets both entries through Cached and sends the scaled integer amount
 * through Rate at most twice. It also rewrites the two cached pointers, so two threads must not
 * convert on one controller at the same time.
 */
#include "articles/LMRCountryCurrencyController.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

bool IsEuro(const TLMRCurrencyEntry& pEntry) {
  return pEntry.CurrencyISO().compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0;
}

// The result of a conversion that cannot be done. It counts as assigned, so it differs from an
// amount that was never set.
TAtomarCurrency OnRequest() {
  TAtomarCurrency lAmount;
  lAmount.vAssigned = true;
  lAmount.vOnRequest = true;
  return lAmount;
}

// pScaled (units of 1/10000) times or divided by pRate, to whole units,
// halves to even; false when the rate is no positive number or the result
// does not fit.
bool Rate(qint64& pScaled, double pRate, bool pDivide) {
  // Tested before the division below; the negated isfinite also catches NaN, which the comparison
  // with 0 would let through. On false pScaled keeps its old value.
  if (!std::isfinite(pRate) || pRate <= 0) return false;
  const long double lValue =
      pDivide ? static_cast<long double>(pScaled) / pRate : static_cast<long double>(pScaled) * pRate;
  // The bound lies just under the largest qint64 (about 9.223e18), so the rounding below cannot
  // overflow.
  if (!std::isfinite(lValue) || std::fabs(lValue) >= 9.2e18L) return false;
  // llrint follows the current rounding mode, by default halves to even: 2.5 units become 2 and
  // 3.5 become 4.
  pScaled = std::llrint(lValue);
  return true;
}

// The list owns the entry and the index only points to it. The entry is a heap object of its own,
// so its address stays the same when the vector grows.
template <class T>
bool AddIndexed(std::vector<std::unique_ptr<T>>& pList, QHash<QString, T*>& pIndex, std::unique_ptr<T> pData,
                const QString& pKey) {
  if (!pData) return false;
  try {
    T* lEntry = pData.get();
    pList.push_back(std::move(pData));
    // An entry with a key already present still goes into the list and is counted there, but
    // lookups keep finding the first one.
    if (!pIndex.contains(pKey)) pIndex.insert(pKey, lEntry);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// ---- entries ------------------------------------------------------------------------------

TLMRCurrencyEntry::TLMRCurrencyEntry(const QString& pCurrencyISO, qint32 pCurrencyISO_num,
                                     const QString& pCurrencyStr, double pToEuro, double pFromEuro,
                                     const QString& pOutputFormat)
    : vCurrencyISO(pCurrencyISO),
      vCurrencyISO_num(pCurrencyISO_num),
      vCurrencyStr(pCurrencyStr),
      vToEuro(pToEuro),
      vFromEuro(pFromEuro),
      vOutputFormat(pOutputFormat) {}

TLMRCountryEntry::TLMRCountryEntry(const QString& pCountryISO, qint32 pCountryISO_num, const QString& pLKZ,
                                   const TLMRCurrencyEntry* pCurrency, const TLMREDIDataEntry* pEDIData)
    : vCountryISO(pCountryISO),
      vCountryISO_num(pCountryISO_num),
      vLKZ(pLKZ),
      vCurrency(pCurrency),
      vEDIData(pEDIData) {}

QString TLMRCountryEntry::GetName(const QString& pLangISO) const {
  // An empty text is passed over like a missing one, so a blank name in the wanted language still
  // leads to the fallbacks.
  for (const QString& lLang : {pLangISO, QStringLiteral("EN"), QStringLiteral("DE")}) {
    const TLangText* lText = vName.GetAsLangText(lLang);
    if (lText && !lText->Text().vValue.isEmpty()) return lText->Text().vValue;
  }
  return QString();
}

// ---- controller ---------------------------------------------------------------------------

TLMRCountryCurrencyController::TLMRCountryCurrencyController() = default;
TLMRCountryCurrencyController::~TLMRCountryCurrencyController() = default;

bool TLMRCountryCurrencyController::AddCurrency(std::unique_ptr<TLMRCurrencyEntry> pData) {
  // The key is taken before the move empties pData. A null pointer gets an empty key here and is
  // then refused by AddIndexed.
  const QString lKey = pData ? IndexKey(pData->CurrencyISO()) : QString();
  return AddIndexed(vCurrencyList, vCurrencyIndex, std::move(pData), lKey);
}

bool TLMRCountryCurrencyController::AddCurrency(const QString& pCurrencyISO, qint32 pCurrencyISO_num,
                                                const QString& pCurrencyStr, double pToEuro, double pFromEuro,
                                                const QString& pOutputFormat) {
  return AddCurrency(std::make_unique<TLMRCurrencyEntry>(pCurrencyISO, pCurrencyISO_num, pCurrencyStr,
                                                         pToEuro, pFromEuro, pOutputFormat));
}

bool TLMRCountryCurrencyController::AddEDIData(std::unique_ptr<TLMREDIDataEntry> pData) {
  const QString lKey = pData ? IndexKey(pData->CountryISO()) : QString();
  return AddIndexed(vEDIDataList, vEDIDataIndex, std::move(pData), lKey);
}

bool TLMRCountryCurrencyController::AddEDIData(const QString& pCountryISO, const QString& pEDISender) {
  return AddEDIData(std::make_unique<TLMREDIDataEntry>(pCountryISO, pEDISender));
}

TLMRCountryEntry* TLMRCountryCurrencyController::AddCountryData(std::unique_ptr<TLMRCountryEntry> pData) {
  if (!pData) return nullptr;
  TLMRCountryEntry* lEntry = pData.get();
  const QString lLKZ = IndexKey(pData->LKZ());
  // The key is read through lEntry because the order in which arguments are evaluated is not
  // fixed, and pData may already have been moved from.
  if (!AddIndexed(vCountryList, vCountryIndexISO, std::move(pData), IndexKey(lEntry->CountryISO())))
    return nullptr;
  // Done only once the list owns the entry. Where several countries share one LKZ, the first one
  // added is the one found by it.
  if (!vCountryIndexLKZ.contains(lLKZ)) vCountryIndexLKZ.insert(lLKZ, lEntry);
  return lEntry;
}

TLMRCountryEntry* TLMRCountryCurrencyController::AddCountryData(const QString& pCountryISO,
                                                                qint32 pCountryISO_num, const QString& pLKZ,
                                                                bool, const QString& pCurrencyISO) {
  // Both pointers are looked up now and the entry has no setter for them: a currency or EDI record
  // added later leaves this country without it.
  return AddCountryData(std::make_unique<TLMRCountryEntry>(
      pCountryISO, pCountryISO_num, pLKZ, GetCurrencyData(pCurrencyISO), GetEDIData(pCountryISO)));
}

const TLMRCurrencyEntry* TLMRCountryCurrencyController::GetCurrencyData(const QString& pCurrencyISO) const {
  return vCurrencyIndex.value(IndexKey(pCurrencyISO), nullptr);
}

const TLMREDIDataEntry* TLMRCountryCurrencyController::GetEDIData(const QString& pCountryISO) const {
  return vEDIDataIndex.value(IndexKey(pCountryISO), nullptr);
}

TLMRCountryEntry* TLMRCountryCurrencyController::GetCountryData(const QString& pCountryISO) const {
  return vCountryIndexISO.value(IndexKey(pCountryISO), nullptr);
}

TLMRCountryEntry* TLMRCountryCurrencyController::GetCountryDataFromLKZ(const QString& pLKZ) const {
  return vCountryIndexLKZ.value(IndexKey(pLKZ), nullptr);
}

QString TLMRCountryCurrencyController::GetCountryISOFromLKZ(const QString& pLKZ) const {
  const TLMRCountryEntry* lEntry = GetCountryDataFromLKZ(pLKZ);
  return lEntry ? lEntry->CountryISO() : QString();
}

QString TLMRCountryCurrencyController::GetLKZfromCountryISO(const QString& pCountryISO) const {
  const TLMRCountryEntry* lEntry = GetCountryData(pCountryISO);
  return lEntry ? lEntry->LKZ() : QString();
}

TLMRCountryEntry* TLMRCountryCurrencyController::CountryList(int pIndex) const {
  return pIndex >= 0 && pIndex < CountryCount() ? vCountryList[size_t(pIndex)].get() : nullptr;
}

void TLMRCountryCurrencyController::AddAllowedCurrency(const QString& pCurrencyISO) {
  const auto lLess = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
  // The search needs the same case-blind order that earlier insertions kept. With CHF, EUR, USD
  // held, "gbp" goes in before USD, while "eur" meets EUR and is dropped, so the first spelling
  // stays.
  const auto lPos =
      std::lower_bound(vAllowedCurrencyList.begin(), vAllowedCurrencyList.end(), pCurrencyISO, lLess);
  if (lPos != vAllowedCurrencyList.end() && lPos->compare(pCurrencyISO, Qt::CaseInsensitive) == 0) return;
  vAllowedCurrencyList.insert(lPos, pCurrencyISO);
}

bool TLMRCountryCurrencyController::SetShownCurrency(const QString& pCurrencyISO) {
  if (!vAllowedCurrencyList.contains(pCurrencyISO, Qt::CaseInsensitive)) return false;
  // The caller's spelling is stored, not the one in the allowed list.
  vShownCurrency = pCurrencyISO;
  return true;
}

void TLMRCountryCurrencyController::ShownCurrencyPicked(const QString& pCurrencyISO) {
  // Stored before the event is fired, so a handler that converts or reads the shown currency
  // already works with the new one.
  vShownCurrency = pCurrencyISO;
  if (FOnShownCurrencyChanged) FOnShownCurrencyChanged(pCurrencyISO);
}

bool TLMRCountryCurrencyController::SetSourceCurrency(const QString& pCurrencyISO) {
  // Fills the cache that CurrencyConvert uses for its source; a later conversion from another
  // currency replaces it, and an unknown code leaves it null.
  return Cached(vLastCurrencyFrom, pCurrencyISO) != nullptr;
}

const TLMRCurrencyEntry* TLMRCountryCurrencyController::Cached(const TLMRCurrencyEntry*& pCache,
                                                               const QString& pISO) const {
  // The comparison is exact while the lookup ignores case, so a code in another case gives the
  // right entry but is looked up on each call. An unknown code is not remembered either.
  if (!pCache || pCache->CurrencyISO() != pISO) pCache = GetCurrencyData(pISO);
  return pCache;
}

TAtomarCurrency TLMRCountryCurrencyController::CurrencyConvert(const TAtomarCurrency& pData,
                                                               const QString& pFromCurrencyISO,
                                                               const QString& pToCurrencyISO) {
  // An unassigned amount also comes back as it is, before any currency is looked up, so it does
  // not turn into one on request.
  if (pFromCurrencyISO.isEmpty() || pToCurrencyISO.isEmpty() || pFromCurrencyISO == pToCurrencyISO ||
      pData.vOnRequest || !pData.vAssigned)
    return pData;
  const TLMRCurrencyEntry* lFrom = Cached(vLastCurrencyFrom, pFromCurrencyISO);
  const TLMRCurrencyEntry* lTo = Cached(vLastCurrencyTo, pToCurrencyISO);
  if (!lFrom || !lTo) return OnRequest();
  qint64 lScaled = pData.vValue.Scaled();
  // The multiplication comes first and each step rounds, so swapping the two could change the last
  // decimal. For 10.0000 with a target FromEuro of 1.1 and a source ToEuro of 0.95, 100000 units
  // become 110000 and then 115789, which is 11.5789. A euro on either side skips its step.
  if (!IsEuro(*lTo) && !Rate(lScaled, lTo->FromEuro(), false)) return OnRequest();
  if (!IsEuro(*lFrom) && !Rate(lScaled, lFrom->ToEuro(), true)) return OnRequest();
  // Starting from a copy keeps whatever else the amount carries; only the value is replaced.
  TAtomarCurrency lResult = pData;
  lResult.vValue = Currency::FromScaled(lScaled);
  return lResult;
}

double TLMRCountryCurrencyController::CurrencyConvertFactor(const QString& pFromCurrencyISO,
                                                            const QString& pToCurrencyISO) {
  // The factor is itself rounded to four decimals, so multiplying by it is coarser than converting
  // the amount. With rates of 1.1 and 0.95 it is 1.1579, which makes 11.5790 out of 10, where
  // CurrencyConvert gives 11.5789.
  const TAtomarCurrency lOne = CurrencyConvert(
      TAtomarCurrency::Create(Currency::FromScaled(Currency::kScale)), pFromCurrencyISO, pToCurrencyISO);
  return lOne.vOnRequest ? 0.0 : lOne.vValue.ToDouble();
}
