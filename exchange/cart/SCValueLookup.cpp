/*
 * Looks up cart values by name for the exports. Both lookups first put the data language into the
 * name, then ask one source after another until a text is not empty.
 */
#include "exchange/cart/SCValueLookup.h"

#include "carts/SCPositionArticle.h"
#include "carts/SCTemplate.h"

QString ExpandDataLanguage(const QString& pName, const QString& pLanguageISO) {
  QString lName = pName;
  lName.replace(QStringLiteral("[*DATALANG*]"), pLanguageISO, Qt::CaseInsensitive);
  return lName;
}

QString TSCValueLookup::HeaderValue(const QString& pName) const {
  if (!vDocument) return {};
  const QString lName = ExpandDataLanguage(pName, vLanguageISO);
  QString lText = vDocument->GetValueFromName(lName);
  // An empty value counts as missing, so a field the document knows but holds empty also falls
  // back to the header.
  if (lText.isEmpty() && vDocument->Header()) lText = vDocument->Header()->GetValueFromName(lName);
  return lText;
}

QString TSCValueLookup::PositionValue(TSCPositionArticle& pPosition, const QString& pName,
                                      bool pDocumentFirst) const {
  const QString lName = ExpandDataLanguage(pName, vLanguageISO);
  QString lText;
  if (pDocumentFirst && vDocument) lText = vDocument->GetValueFromName(lName);
  if (lText.isEmpty()) lText = pPosition.GetValueFromName(lName);
  return lText;
}
