#pragma once
// The system's use of the cipher: hidden list prices of the catalogue and
// hidden customer rebates. The vector of a price is the article's number
// enciphered with the default vector; that of a rebate is customer number,
// price group, list code and product group (FAGR) joined without separators
// and enciphered alike. Texts are taken as their Windows-1252 bytes.
//
// Key and default vector belong to the installation ([PriceCipher] Key and
// DefaultVector of its deployment settings, hexadecimal bytes), are read
// once at start-up and are never written to the log or shown. Without them
// every hidden value is on request and one log line says why.
//
// A hidden value that cannot be deciphered, or deciphers to no possible
// amount, is on request too: its bytes never stand in for a price or a
// rebate, and it is logged once, without the value.
#include <QByteArray>
#include <QString>
#include <memory>

#include "articles/CryptEngine.h"

class TDeploymentSettings;

// A deciphered hidden value, or on request when none could be used.
template <typename T>
struct TDeciphered {
  T vValue{};
  bool vOnRequest = true;
};

class TCryptEngineLMR : public TCryptEngine {
 public:
  // Highest hidden price taken as real; a rebate lies within -100 to 100 %.
  static constexpr qint64 kMaxHiddenPrice = 1000000000;
  static constexpr double kMaxRebate = 100.0;

  // Takes key and default vector of the installation for every engine made
  // afterwards. Missing or malformed values leave none.
  static void LoadSettings(const TDeploymentSettings& pSettings);

  // Key and default vector as configured. An engine keeps its key set up
  // for all its values; it serves one thread at a time.
  TCryptEngineLMR();
  ~TCryptEngineLMR();

  // Replaces the key when pKey is not empty; true when it was replaced.
  bool Init(const QByteArray& pKey);
  const QByteArray& Key() const { return vKey; }
  const QByteArray& DefaultVector() const { return vDefaultVector; }

  // The enciphered 8 bytes of a price of the article pPartNo; false (and
  // pData unchanged) without key, on a cipher error or for a negative or
  // absurd price.
  bool EncryptPartNoPrice(const QString& pPartNo, Currency pPrice, QByteArray& pData) const;
  TDeciphered<Currency> DecryptPartNoPrice(const QString& pPartNo, const QByteArray& pData) const;

  // The same for a rebate in percent, as a double or as a currency amount.
  bool EncryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup, const QString& pListCode,
                             const QString& pFAGR, double pRebate, QByteArray& pData) const;
  bool EncryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup, const QString& pListCode,
                             const QString& pFAGR, Currency pRebate, QByteArray& pData) const;
  // T is double or Currency.
  template <typename T>
  TDeciphered<T> DecryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup,
                                       const QString& pListCode, const QString& pFAGR,
                                       const QByteArray& pData) const;

 private:
  // Whether key and default vector are there; logs why not, once.
  bool Ready() const;
  // The vector of a value: pText enciphered with the default vector.
  bool ValueVector(const QString& pText, QByteArray& pVector) const;
  template <typename T>
  bool EncryptValue(const QString& pVectorText, T pValue, bool (*pPlausible)(T), QByteArray& pData) const;
  // On request with the reason in pWhyNot, which the caller logs.
  template <typename T>
  TDeciphered<T> DecryptValue(const QString& pVectorText, const QByteArray& pData, bool (*pPlausible)(T),
                              QString& pWhyNot) const;

  QByteArray vKey;
  QByteArray vDefaultVector;
  QByteArray vDefaultIV;
  std::unique_ptr<TCipherContext> vCipher;
};
