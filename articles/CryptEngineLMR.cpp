/*
 * Turns prices and rebates into 8 enciphered bytes and back, each under a vector derived from the
 * text that identifies it. LoadSettings puts key and default vector into one process-wide record
 * guarded by gMutex; the constructor copies them, so engines made before a load keep what they
 * had. The public calls hand a vector text to EncryptValue or DecryptValue, which check Ready,
 * encipher the text with ValueVector and take the initialisation vector from the digest of the
 * result. Failures come back as false or as on request, and the shared record limits the log lines
 * about them.
 */
#include "articles/CryptEngineLMR.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <cmath>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/text/Codepage.h"

namespace {

const QString kSection = QStringLiteral("PriceCipher");
// Distinct hidden values logged as on request; beyond that one line says
// that further ones are not logged, so a wrong key cannot flood the log.
constexpr qsizetype kMaxLoggedValues = 1000;

// What the installation gave, shared by every engine of the process.
struct TCipherSettings {
  QByteArray vKey;
  QByteArray vDefaultVector;
  // Stands until the first LoadSettings, so that an engine made too early can still log a reason.
  QString vKeyProblem = QStringLiteral("no deployment settings were read");
  // Initialised from the member above, so the two must stay in this order.
  QString vVectorProblem = vKeyProblem;
  bool vProblemLogged = false;
  QSet<QString> vLoggedValues;
};

// Held around each use of the settings record. It is not recursive, so code that holds it must not
// call logValueOnRequest or Ready.
QMutex gMutex;
TCipherSettings& cipherSettings() {
  static TCipherSettings sSettings;
  return sSettings;
}

// Needed before QByteArray::fromHex, which skips characters that are no hexadecimal digits and
// would turn a typing error into other bytes. "0A1F" passes and gives two bytes; "0A1" fails for
// its odd length.
bool isHexText(const QString& pText) {
  if (pText.isEmpty() || pText.size() % 2 != 0) return false;
  // isxdigit is defined only for unsigned char values and EOF, so characters from 128 up are
  // passed as 0, which is no digit.
  for (const QChar c : pText)
    if (!isxdigit(c.unicode() < 128 ? c.unicode() : 0)) return false;
  return true;
}

// The bytes of one hexadecimal value; empty with the reason otherwise.
QByteArray readHexValue(const TDeploymentSettings& pSettings, const QString& pKey, const QString& pWhat,
                        QString& pProblem) {
  if (!pSettings.Exists()) {
    pProblem = QStringLiteral("no deployment settings");
    return {};
  }
  const QString lText = pSettings.GetValue(kSection, pKey);
  if (lText.isEmpty()) {
    pProblem = QStringLiteral("no %1 in the deployment settings").arg(pWhat);
    return {};
  }
  if (!isHexText(lText)) {
    pProblem = QStringLiteral("the %1 in the deployment settings is not hexadecimal").arg(pWhat);
    return {};
  }
  pProblem.clear();
  return QByteArray::fromHex(lText.toLatin1());
}

// The whole line is the key of the set, so one value with two different reasons is logged twice.
// The 1,000th distinct line is still logged; the 1,001st is stored too, but the closing notice is
// written in its place, and from then on the size alone ends every call.
void logValueOnRequest(const QString& pWhat, const QString& pWhy) {
  const QString lLine = QStringLiteral("Price cipher: %1 on request (%2)").arg(pWhat, pWhy);
  QMutexLocker lLock(&gMutex);
  TCipherSettings& lSettings = cipherSettings();
  if (lSettings.vLoggedValues.contains(lLine) || lSettings.vLoggedValues.size() > kMaxLoggedValues) return;
  lSettings.vLoggedValues.insert(lLine);
  if (lSettings.vLoggedValues.size() > kMaxLoggedValues) {
    TLogInfo::AddLog(QStringLiteral("Price cipher: further hidden values on request are not logged"));
    return;
  }
  TLogInfo::AddLog(lLine);
}

// Compares scaled integers, so no rounding blurs the limits; zero and the maximum itself are
// accepted. Random bytes, as a wrong key gives them, rarely fall into this small part of the
// 64-bit range.
bool plausiblePrice(Currency pPrice) {
  return pPrice.Scaled() >= 0 && pPrice.Scaled() <= TCryptEngineLMR::kMaxHiddenPrice * Currency::kScale;
}
bool plausibleRebate(double pRebate) {
  return std::isfinite(pRebate) && std::fabs(pRebate) <= TCryptEngineLMR::kMaxRebate;
}
bool plausibleRebate(Currency pRebate) { return plausibleRebate(pRebate.ToDouble()); }

QString rebateVectorText(const QString& pCustNo, const QString& pPriceGroup, const QString& pListCode,
                         const QString& pFAGR) {
  // Order and joining are part of the stored format: after a change here, rebates enciphered
  // earlier could no longer be deciphered.
  return pCustNo + pPriceGroup + pListCode + pFAGR;
}

QString rebateName(const QString& pCustNo, const QString& pPriceGroup, const QString& pListCode,
                   const QString& pFAGR) {
  return QStringLiteral("hidden rebate of customer \"%1\", price group \"%2\", list code \"%3\", FAGR \"%4\"")
      .arg(pCustNo, pPriceGroup, pListCode, pFAGR);
}

}  // namespace

void TCryptEngineLMR::LoadSettings(const TDeploymentSettings& pSettings) {
  QString lKeyProblem;
  QString lVectorProblem;
  QByteArray lKey = readHexValue(pSettings, QStringLiteral("Key"), QStringLiteral("key"), lKeyProblem);
  // An unusable key is dropped here, so that engines report it through Ready instead of failing at
  // each value.
  if (!lKey.isEmpty() && !KeyUsable(lKey)) {
    lKey.clear();
    lKeyProblem = QStringLiteral("the key in the deployment settings has a length the cipher cannot take");
  }
  const QByteArray lVector = readHexValue(pSettings, QStringLiteral("DefaultVector"),
                                          QStringLiteral("default vector"), lVectorProblem);

  QMutexLocker lLock(&gMutex);
  TCipherSettings& lSettings = cipherSettings();
  // Starting from a fresh record also clears the logged flag and the set of logged lines, so
  // problems with the new settings are logged again.
  lSettings = TCipherSettings();
  lSettings.vKey = lKey;
  lSettings.vDefaultVector = lVector;
  lSettings.vKeyProblem = lKeyProblem;
  lSettings.vVectorProblem = lVectorProblem;
}

TCryptEngineLMR::TCryptEngineLMR() {
  {
    // The lock covers only the copying; the digest and the costly key schedule below work on the
    // engine's own members.
    QMutexLocker lLock(&gMutex);
    vKey = cipherSettings().vKey;
    vDefaultVector = cipherSettings().vDefaultVector;
  }
  vDefaultIV = InitVector(vDefaultVector);
  vCipher = std::make_unique<TCipherContext>(vKey);
}

TCryptEngineLMR::~TCryptEngineLMR() = default;

// Affects this engine alone, not the shared settings. True does not mean that the cipher takes the
// key: one of 20 bytes replaces the old key as well, and enciphering then fails.
bool TCryptEngineLMR::Init(const QByteArray& pKey) {
  if (pKey.isEmpty()) return false;
  vKey = pKey;
  vCipher = std::make_unique<TCipherContext>(vKey);
  return true;
}

bool TCryptEngineLMR::Ready() const {
  if (!vKey.isEmpty() && !vDefaultVector.isEmpty()) return true;
  QMutexLocker lLock(&gMutex);
  TCipherSettings& lSettings = cipherSettings();
  if (!lSettings.vProblemLogged) {
    lSettings.vProblemLogged = true;
    QString lProblem = vKey.isEmpty() ? lSettings.vKeyProblem : lSettings.vVectorProblem;
    // Both reasons can be empty although this engine lacks a value, when the settings were loaded
    // after it was made.
    if (lProblem.isEmpty())
      lProblem = vKey.isEmpty() ? QStringLiteral("no key") : QStringLiteral("no default vector");
    TLogInfo::AddLog(
        QStringLiteral("Price cipher: %1; hidden prices and rebates are on request").arg(lProblem));
  }
  return false;
}

// The result is as long as the encoded text, so ten ASCII characters give ten bytes; InitVector
// later brings any length to 16. pVector is set only on success.
bool TCryptEngineLMR::ValueVector(const QString& pText, QByteArray& pVector) const {
  QByteArray lVector = Codepage::EncodeWindows1252(pText);
  if (!vCipher->Encipher(vDefaultIV, lVector.size(), lVector.data())) return false;
  pVector = lVector;
  return true;
}

template <typename T>
bool TCryptEngineLMR::EncryptValue(const QString& pVectorText, T pValue, bool (*pPlausible)(T),
                                   QByteArray& pData) const {
  QByteArray lVector;
  // The amount is tested first, so an impossible one is refused without causing Ready's log line.
  if (!pPlausible(pValue) || !Ready() || !ValueVector(pVectorText, lVector)) return false;
  QByteArray lBytes = PlainBytes(pValue);
  if (!vCipher->Encipher(InitVector(lVector), lBytes.size(), lBytes.data())) return false;
  pData = lBytes;
  return true;
}

template <typename T>
TDeciphered<T> TCryptEngineLMR::DecryptValue(const QString& pVectorText, const QByteArray& pData,
                                             bool (*pPlausible)(T), QString& pWhyNot) const {
  TDeciphered<T> lResult;
  // Leaves pWhyNot empty, which keeps the callers from logging every single value when the key or
  // default vector is missing.
  if (!Ready()) return lResult;
  QByteArray lVector;
  // Decipher works in place, so it gets a copy and the caller's bytes stay as they are.
  QByteArray lBytes(pData.constData(), pData.size());
  T lValue{};
  // The length is tested before anything is deciphered, and lValue is used only when all four
  // steps succeed.
  if (lBytes.size() != 8 || !ValueVector(pVectorText, lVector) ||
      !vCipher->Decipher(InitVector(lVector), lBytes.size(), lBytes.data()) ||
      !FromPlainBytes(lBytes, lValue)) {
    pWhyNot = QStringLiteral("not deciphered");
  } else if (!pPlausible(lValue)) {
    pWhyNot = QStringLiteral("impossible amount");
  } else {
    lResult.vValue = lValue;
    lResult.vOnRequest = false;
  }
  return lResult;
}

bool TCryptEngineLMR::EncryptPartNoPrice(const QString& pPartNo, Currency pPrice, QByteArray& pData) const {
  return EncryptValue(pPartNo, pPrice, &plausiblePrice, pData);
}

TDeciphered<Currency> TCryptEngineLMR::DecryptPartNoPrice(const QString& pPartNo,
                                                          const QByteArray& pData) const {
  QString lWhyNot;
  const TDeciphered<Currency> lPrice = DecryptValue(pPartNo, pData, &plausiblePrice, lWhyNot);
  if (!lWhyNot.isEmpty()) logValueOnRequest(QStringLiteral("hidden price of \"%1\"").arg(pPartNo), lWhyNot);
  return lPrice;
}

bool TCryptEngineLMR::EncryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup,
                                            const QString& pListCode, const QString& pFAGR, double pRebate,
                                            QByteArray& pData) const {
  // The type decides the stored bytes: 12.5 is 0x4029000000000000 as a double but 125000 as a
  // currency amount. A rebate must be deciphered as the type it was enciphered as.
  return EncryptValue<double>(rebateVectorText(pCustNo, pPriceGroup, pListCode, pFAGR), pRebate,
                              &plausibleRebate, pData);
}

bool TCryptEngineLMR::EncryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup,
                                            const QString& pListCode, const QString& pFAGR, Currency pRebate,
                                            QByteArray& pData) const {
  return EncryptValue<Currency>(rebateVectorText(pCustNo, pPriceGroup, pListCode, pFAGR), pRebate,
                                &plausibleRebate, pData);
}

template <typename T>
TDeciphered<T> TCryptEngineLMR::DecryptCustomerRebate(const QString& pCustNo, const QString& pPriceGroup,
                                                      const QString& pListCode, const QString& pFAGR,
                                                      const QByteArray& pData) const {
  QString lWhyNot;
  // T is named because the overloaded plausibleRebate cannot determine it; T in turn selects the
  // overload.
  const TDeciphered<T> lRebate = DecryptValue<T>(rebateVectorText(pCustNo, pPriceGroup, pListCode, pFAGR),
                                                 pData, &plausibleRebate, lWhyNot);
  if (!lWhyNot.isEmpty()) logValueOnRequest(rebateName(pCustNo, pPriceGroup, pListCode, pFAGR), lWhyNot);
  return lRebate;
}

// The template's body is in this source file, so other units can link only to the instantiations
// listed here; a further type needs its own line.
template TDeciphered<double> TCryptEngineLMR::DecryptCustomerRebate<double>(const QString&, const QString&,
                                                                            const QString&, const QString&,
                                                                            const QByteArray&) const;
template TDeciphered<Currency> TCryptEngineLMR::DecryptCustomerRebate<Currency>(
    const QString&, const QString&, const QString&, const QString&, const QByteArray&) const;
