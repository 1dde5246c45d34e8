/*
 * Checks and reads a customer profile in XML with pugixml. CheckPersonalizationProfile tests size,
 * declaration, syntax and root element and trims the text in place, but keeps no data.
 * ReadPersonalizationProfile parses the text again and copies the attributes into the profile
 * structure, testing only syntax and root. Numbers go through ProfileDecimal and ProfileInteger,
 * which return no value, not 0, for text they cannot read.
 */
#include "customers/PersonalizationProfile.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace {

// sizeof counts the terminating zero, hence the minus one.
constexpr qsizetype kDeclarationLength = qsizetype(sizeof(kProfileDeclaration) - 1);

void TrimLineBreakPairs(QByteArray& pText) {
  // Only whole CR LF pairs go; a lone line feed or a blank stays. The size tests keep the two ends
  // from crossing, so a text of nothing but line breaks ends up empty.
  qsizetype lStart = 0;
  while (pText.size() - lStart >= 2 && pText[lStart] == '\r' && pText[lStart + 1] == '\n') lStart += 2;
  qsizetype lEnd = pText.size();
  while (lEnd - lStart >= 2 && pText[lEnd - 2] == '\r' && pText[lEnd - 1] == '\n') lEnd -= 2;
  if (lStart > 0 || lEnd < pText.size()) pText = pText.mid(lStart, lEnd - lStart);
}

bool ParseProfile(const QByteArray& pText, pugi::xml_document& pDocument, QString& pReason) {
  // load_buffer works on its own copy, so the document does not depend on pText afterwards. UTF-8
  // is forced because Attr decodes the values as UTF-8.
  const pugi::xml_parse_result lResult = pDocument.load_buffer(pText.constData(), size_t(pText.size()),
                                                               pugi::parse_default, pugi::encoding_utf8);
  if (!lResult) {
    pReason = QStringLiteral("no XML (%1 at byte %2)")
                  .arg(QString::fromLatin1(lResult.description()))
                  .arg(qint64(lResult.offset));
    return false;
  }
  if (std::strcmp(pDocument.document_element().name(), kProfileRoot) != 0) {
    pReason = QStringLiteral("the root element is not %1").arg(QLatin1String(kProfileRoot));
    return false;
  }
  return true;
}

QString Attr(pugi::xml_node pNode, const char* pName) {
  // pugixml returns an empty string for a missing attribute, so missing and empty look the same to
  // callers.
  return QString::fromUtf8(pNode.attribute(pName).value());
}

TProfileAddress ReadAddress(pugi::xml_node pNode) {
  return TProfileAddress{Attr(pNode, "COMPANY"),  Attr(pNode, "STREET"), Attr(pNode, "COMPANY2"),
                         Attr(pNode, "ZIP_CODE"), Attr(pNode, "CITY"),   Attr(pNode, "COUNTRY_CODE")};
}

TProfileConditionItem ReadConditionItem(pugi::xml_node pNode) {
  TProfileConditionItem lItem;
  lItem.ProjectID = Attr(pNode, "PROJECT_ID");
  lItem.CustGroup = Attr(pNode, "CUST_GRP");
  // The presence of the attribute decides, not its value: MLFB="" still makes a net price item,
  // which gets scales and no discounts.
  lItem.IsNetPrice = bool(pNode.attribute("MLFB"));
  if (lItem.IsNetPrice) {
    lItem.MLFB = Attr(pNode, "MLFB");
    lItem.Currency = Attr(pNode, "CURRENCY");
    for (pugi::xml_node lScale = pNode.first_child(); lScale; lScale = lScale.next_sibling()) {
      // Text between the elements is skipped; the elements' names do not matter.
      if (lScale.type() != pugi::node_element) continue;
      TProfileScale lData;
      lData.ID = ProfileInteger(Attr(lScale, "ID"));
      // The text is kept beside the number, so a price that cannot be read can still be told from
      // a missing one.
      lData.NetPriceText = Attr(lScale, "NETPRICE");
      lData.NetPrice = ProfileDecimal(lData.NetPriceText);
      lData.Quantity = ProfileInteger(Attr(lScale, "PRICE_QUANTITY_SCALE"));
      lItem.Scales.push_back(lData);
    }
    return lItem;
  }
  lItem.Rumpf = Attr(pNode, "RUMPF");
  lItem.PGroup = Attr(pNode, "PGROUP");
  lItem.LKZ = Attr(pNode, "LKZ_FDB");
  lItem.FAGR = Attr(pNode, "FAGR");
  // Attributes count from 1 and the arrays from 0: DISCOUNT1 goes to index 0, DISCOUNT6 to index
  // 5.
  for (int i = 0; i < 6; ++i) {
    const std::string lName = "DISCOUNT" + std::to_string(i + 1);
    lItem.DiscountText[size_t(i)] = Attr(pNode, lName.c_str());
    lItem.Discount[size_t(i)] = ProfileDecimal(lItem.DiscountText[size_t(i)]);
  }
  return lItem;
}

}  // namespace

bool TProfileConditionItem::DiscountsEmpty() const {
  // The texts are tested, not the numbers, so "0" or an unreadable discount counts as filled.
  for (const QString& lText : DiscountText)
    if (!lText.isEmpty()) return false;
  return true;
}

std::optional<double> ProfileDecimal(const QString& pText) {
  const QString lText = pText.trimmed();
  // The comma is the decimal sign and a point is refused: "12,5" gives 12.5, while "1.234,50"
  // gives no value instead of a wrong one.
  if (lText.isEmpty() || lText.contains(QLatin1Char('.'))) return std::nullopt;
  bool lOk = false;
  const double lValue =
      QLocale::c().toDouble(QString(lText).replace(QLatin1Char(','), QLatin1Char('.')), &lOk);
  // The conversion also accepts words such as "inf" and "nan", which are no usable prices or
  // discounts.
  if (!lOk || !std::isfinite(lValue)) return std::nullopt;
  return lValue;
}

std::optional<qint32> ProfileInteger(const QString& pText) {
  bool lOk = false;
  // Empty text, fractions such as "1,5" and numbers beyond 32 bits all fail the conversion.
  const qint32 lValue = pText.trimmed().toInt(&lOk);
  if (!lOk) return std::nullopt;
  return lValue;
}

bool CheckPersonalizationProfile(QByteArray& pText, QString& pReason, qint64 pMaxSize) {
  pReason.clear();
  // Measured before trimming, so surrounding line breaks count towards the limit.
  if (pText.size() > pMaxSize) {
    pReason = QStringLiteral("%1 bytes, more than the %2 a profile may have").arg(pText.size()).arg(pMaxSize);
    return false;
  }
  TrimLineBreakPairs(pText);
  // The length test comes first because memcmp would otherwise read past the end of a short text.
  // The match is byte for byte, so different quotes or spacing in the declaration fail.
  if (pText.size() < kDeclarationLength ||
      std::memcmp(pText.constData(), kProfileDeclaration, size_t(kDeclarationLength)) != 0) {
    pReason =
        QStringLiteral("it does not begin with the declaration %1").arg(QLatin1String(kProfileDeclaration));
    return false;
  }
  pugi::xml_document lDocument;
  return ParseProfile(pText, lDocument, pReason);
}

bool ReadPersonalizationProfile(const QByteArray& pText, TPersonalizationProfile& pProfile,
                                QString& pReason) {
  // Reset first, so that after a failure the caller holds an empty profile and no values of an
  // earlier one.
  pProfile = TPersonalizationProfile();
  pReason.clear();
  pugi::xml_document lDocument;
  if (!ParseProfile(pText, lDocument, pReason)) return false;
  const pugi::xml_node lRoot = lDocument.document_element();
  pProfile.CompanyID = Attr(lRoot, "COMPANYID");
  pProfile.KDPG = Attr(lRoot, "KDPG");
  pProfile.ConditionType = Attr(lRoot, "Condition_Type");
  pProfile.OrgID = Attr(lRoot, "ORGID");
  if (const pugi::xml_node lBusiness = lRoot.child("business")) pProfile.Business = ReadAddress(lBusiness);
  for (const pugi::xml_node lDelivery : lRoot.children("delivery"))
    pProfile.Deliveries.push_back(ReadAddress(lDelivery));
  if (const pugi::xml_node lContact = lRoot.child("contact"))
    pProfile.Contact = TProfileContact{Attr(lContact, "FIRSTNAME"), Attr(lContact, "SURNAME"),
                                       Attr(lContact, "PHONE"), Attr(lContact, "EMAIL")};
  if (const pugi::xml_node lConditions = lRoot.child("condition")) {
    // The flag tells an empty condition element from a missing one; the list is empty in both
    // cases. HasCan does the same below.
    pProfile.HasConditions = true;
    for (const pugi::xml_node lItem : lConditions.children("item"))
      pProfile.Conditions.push_back(ReadConditionItem(lItem));
  }
  if (const pugi::xml_node lCan = lRoot.child("can")) {
    pProfile.HasCan = true;
    for (const pugi::xml_node lItem : lCan.children("item"))
      pProfile.CanItems.push_back(
          TProfileCanItem{Attr(lItem, "CAN"), Attr(lItem, "MLFB"), Attr(lItem, "DESC")});
  }
  return true;
}
