#pragma once
// Countries, currencies and conversion. The catalogue stores its prices in
// one currency (the database currency); the user sees them in the shown
// currency, one of the allowed currencies. Currencies carry their rates
// against the euro, countries their country key (LKZ), currency, EDI sender
// data and names by language.
//
// Conversion goes through the euro: to a currency other than the euro the
// amount is multiplied by its FromEuro, from one it is divided by its
// ToEuro, each step taken to four decimals (halves to even). A currency
// without an entry, or whose rate is not a positive number, gives an amount
// on request, never 0 and never a division by zero.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "articles/CommonDataClasses.h"
#include "foundation/values/AtomarDataTypes.h"

class TLMRCurrencyEntry {
 public:
  TLMRCurrencyEntry(const QString& pCurrencyISO, qint32 pCurrencyISO_num, const QString& pCurrencyStr,
                    double pToEuro, double pFromEuro, const QString& pOutputFormat);

  const QString& CurrencyISO() const { return vCurrencyISO; }
  qint32 CurrencyISO_num() const { return vCurrencyISO_num; }
  const QString& CurrencyStr() const { return vCurrencyStr; }
  const QString& OutputFormat() const { return vOutputFormat; }
  // The user's override when it is not 0, else the table's rate.
  double ToEuro() const { return vToEuroUser != 0 ? vToEuroUser : vToEuro; }
  double FromEuro() const { return vFromEuroUser != 0 ? vFromEuroUser : vFromEuro; }
  void SetToEuro(double pValue) { vToEuroUser = pValue; }
  void SetFromEuro(double pValue) { vFromEuroUser = pValue; }

 private:
  QString vCurrencyISO;
  qint32 vCurrencyISO_num;
  QString vCurrencyStr;
  double vToEuro;
  double vFromEuro;
  double vToEuroUser = 0;
  double vFromEuroUser = 0;
  QString vOutputFormat;
};

class TLMREDIDataEntry {
 public:
  TLMREDIDataEntry(const QString& pCountryISO, const QString& pEDISender)
      : vCountryISO(pCountryISO), vEDISender(pEDISender) {}
  const QString& CountryISO() const { return vCountryISO; }
  const QString& EDISender() const { return vEDISender; }

 private:
  QString vCountryISO;
  QString vEDISender;
};

class TLMRCountryEntry {
 public:
  // The currency and the EDI data are not owned and may be absent.
  TLMRCountryEntry(const QString& pCountryISO, qint32 pCountryISO_num, const QString& pLKZ,
                   const TLMRCurrencyEntry* pCurrency, const TLMREDIDataEntry* pEDIData);

  // The name in pLangISO; else the "EN" name; else the "DE" name; else empty.
  QString GetName(const QString& pLangISO) const;
  void AddName(const QString& pLangISO, const QString& pName) { vName.SetLangText(pLangISO, pName); }

  const QString& CountryISO() const { return vCountryISO; }
  qint32 CountryISO_num() const { return vCountryISO_num; }
  const QString& LKZ() const { return vLKZ; }
  bool HasEuro() const { return vCurrency && vCurrency->CurrencyISO() == QLatin1String("EUR"); }
  const TLMRCurrencyEntry* Currency() const { return vCurrency; }
  const TLMREDIDataEntry* EDIData() const { return vEDIData; }
  const TMultiLangText& CountryNames() const { return vName; }

 private:
  QString vCountryISO;
  qint32 vCountryISO_num;
  QString vLKZ;
  const TLMRCurrencyEntry* vCurrency;
  const TLMREDIDataEntry* vEDIData;
  TMultiLangText vName;
};

class TLMRCountryCurrencyController {
 public:
  using TOnShownCurrencyChanged = std::function<void(const QString& pNewCurrency)>;

  TLMRCountryCurrencyController();
  ~TLMRCountryCurrencyController();
  TLMRCountryCurrencyController(const TLMRCountryCurrencyController&) = delete;
  TLMRCountryCurrencyController& operator=(const TLMRCountryCurrencyController&) = delete;

  // Each takes ownership and indexes the entry; a key already indexed keeps
  // its first entry. False on failure.
  bool AddCurrency(std::unique_ptr<TLMRCurrencyEntry> pData);
  bool AddCurrency(const QString& pCurrencyISO, qint32 pCurrencyISO_num, const QString& pCurrencyStr,
                   double pToEuro, double pFromEuro, const QString& pOutputFormat);
  bool AddEDIData(std::unique_ptr<TLMREDIDataEntry> pData);
  bool AddEDIData(const QString& pCountryISO, const QString& pEDISender);
  // The added entry, or none on failure.
  TLMRCountryEntry* AddCountryData(std::unique_ptr<TLMRCountryEntry> pData);
  // With the currency of pCurrencyISO and the EDI data of pCountryISO;
  // pHasEuro is not used, HasEuro follows from the currency.
  TLMRCountryEntry* AddCountryData(const QString& pCountryISO, qint32 pCountryISO_num, const QString& pLKZ,
                                   bool pHasEuro, const QString& pCurrencyISO);

  // Found without regard to case; none when absent.
  const TLMRCurrencyEntry* GetCurrencyData(const QString& pCurrencyISO) const;
  const TLMREDIDataEntry* GetEDIData(const QString& pCountryISO) const;
  TLMRCountryEntry* GetCountryData(const QString& pCountryISO) const;
  TLMRCountryEntry* GetCountryDataFromLKZ(const QString& pLKZ) const;
  QString GetCountryISOFromLKZ(const QString& pLKZ) const;
  QString GetLKZfromCountryISO(const QString& pCountryISO) const;

  void SetDatabaseCurrency(const QString& pDatabaseCurrency) { vDatabaseCurrency = pDatabaseCurrency; }
  // Only an allowed currency; no event. True when it was allowed.
  bool SetShownCurrency(const QString& pCurrencyISO);
  // The user picked pCurrencyISO in the currency menu: it becomes the shown
  // currency and OnShownCurrencyChanged is fired.
  void ShownCurrencyPicked(const QString& pCurrencyISO);
  // The cached source currency; true when it is known.
  bool SetSourceCurrency(const QString& pCurrencyISO);

  // A converted copy (see the header); unchanged when a code is empty, the
  // codes are equal as texts, or the amount is on request.
  TAtomarCurrency CurrencyConvert(const TAtomarCurrency& pData, const QString& pFromCurrencyISO,
                                  const QString& pToCurrencyISO);
  TAtomarCurrency CurrencyConvert(const TAtomarCurrency& pData, const QString& pToCurrencyISO) {
    return CurrencyConvert(pData, vDatabaseCurrency, pToCurrencyISO);
  }
  TAtomarCurrency CurrencyConvert(const TAtomarCurrency& pData) {
    return CurrencyConvert(pData, vDatabaseCurrency, vShownCurrency);
  }
  // The amount 1.0000 converted; 1 for equal or empty codes, 0 when a
  // currency is unknown or cannot convert.
  double CurrencyConvertFactor(const QString& pFromCurrencyISO, const QString& pToCurrencyISO);
  double CurrencyConvertFactor() { return CurrencyConvertFactor(vDatabaseCurrency, vShownCurrency); }

  // Empties the allowed list; AddAllowedCurrency keeps it sorted, without
  // regard to case, and without doubles.
  void ClearAllowedCurrencies() { vAllowedCurrencyList.clear(); }
  void AddAllowedCurrency(const QString& pCurrencyISO);
  const QStringList& AllowedCurrencyList() const { return vAllowedCurrencyList; }
  const QString& ShownCurrency() const { return vShownCurrency; }
  const QString& DatabaseCurrency() const { return vDatabaseCurrency; }
  void SetOnShownCurrencyChanged(TOnShownCurrencyChanged pEvent) {
    FOnShownCurrencyChanged = std::move(pEvent);
  }
  int CountryCount() const { return int(vCountryList.size()); }
  // In load order; none outside.
  TLMRCountryEntry* CountryList(int pIndex) const;
  int CurrencyCount() const { return int(vCurrencyList.size()); }

 private:
  static QString IndexKey(const QString& pKey) { return pKey.toCaseFolded(); }
  // The entry of pISO, looked up only when the cached one has another code.
  const TLMRCurrencyEntry* Cached(const TLMRCurrencyEntry*& pCache, const QString& pISO) const;

  std::vector<std::unique_ptr<TLMRCurrencyEntry>> vCurrencyList;
  QHash<QString, TLMRCurrencyEntry*> vCurrencyIndex;
  std::vector<std::unique_ptr<TLMREDIDataEntry>> vEDIDataList;
  QHash<QString, TLMREDIDataEntry*> vEDIDataIndex;
  std::vector<std::unique_ptr<TLMRCountryEntry>> vCountryList;
  QHash<QString, TLMRCountryEntry*> vCountryIndexISO;
  QHash<QString, TLMRCountryEntry*> vCountryIndexLKZ;
  const TLMRCurrencyEntry* vLastCurrencyFrom = nullptr;
  const TLMRCurrencyEntry* vLastCurrencyTo = nullptr;
  QString vShownCurrency;
  QString vDatabaseCurrency;
  QStringList vAllowedCurrencyList;
  TOnShownCurrencyChanged FOnShownCurrencyChanged;
};
