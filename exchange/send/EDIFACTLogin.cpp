/*
 * Derives the login code from a keyed hash and compares an entered code with it; without a key the
 * code is empty, and an empty expected code never matches.
 */
#include "exchange/send/EDIFACTLogin.h"

#include <QMessageAuthenticationCode>

QString EDIFACTLoginCode(const QByteArray& pKey, const QString& pRegion, const QString& pCustomerNumber,
                         const QString& pOrgIDfPWD) {
  if (pKey.isEmpty()) return QString();
  // The line feeds keep fields apart: "1" and "23" must not hash like "12" and "3".
  const QByteArray lMessage = pRegion.toUtf8() + '\n' + pCustomerNumber.toUtf8() + '\n' + pOrgIDfPWD.toUtf8();
  const QByteArray lMac = QMessageAuthenticationCode::hash(lMessage, pKey, QCryptographicHash::Sha256);
  return QString::fromLatin1(lMac.toHex().toUpper().left(6));
}

bool SameSecret(const QString& pEntered, const QString& pExpected) {
  const QByteArray lA = pEntered.toUtf8();
  const QByteArray lB = pExpected.toUtf8();
  unsigned lDiff = unsigned(lA.size() ^ lB.size());
  // Runs over the whole entered text without an early exit; a length difference is already in
  // lDiff.
  for (qsizetype i = 0; i < lA.size(); ++i)
    lDiff |= unsigned(quint8(lA[i]) ^ quint8(lB.isEmpty() ? 0 : lB[i % lB.size()]));
  return lDiff == 0 && !lB.isEmpty();
}

bool EDIFACTLoginNeeded(const QString& pRegion, const QString& pOrgID) {
  return pRegion != QLatin1String("CH") && pOrgID != QLatin1String("AV00000000");
}
