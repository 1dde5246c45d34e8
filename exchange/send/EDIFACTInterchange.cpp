/*
 * Turns the plain order picture into one interchange text, segment by segment. CanSendEDIFACT has
 * to be asked first, since BuildInterchange repeats none of its checks and writes several values
 * unescaped. The build writes the envelope, the header segments, the contacts and address, then
 * the positions. The segments between the message's own header and trailer pass through
 * AddSegment, whose running count ends up in the trailer. The timestamp feeds the control
 * reference and the file name, so both must be given the same one.
 */
#include "exchange/send/EDIFACTInterchange.h"

#include "exchange/send/EDIFACTText.h"

namespace {

// An invalid date gives an empty text, so callers check validity where a date may be missing.
QString DateText(const QDate& pDate) { return pDate.toString(QStringLiteral("yyyyMMdd")); }

QString TwoDigits(int pValue) { return QStringLiteral("%1").arg(pValue, 2, 10, QLatin1Char('0')); }

QString HourMinute(const QDateTime& pTime) {
  return TwoDigits(pTime.time().hour()) + TwoDigits(pTime.time().minute());
}

QString PercentText(double pValue) { return EscapeEDIText(QString::number(pValue, 'f', 1), 4); }

// Plain ASCII on purpose: QChar's own letter test would also accept umlauts and other scripts.
bool IsAsciiAlnum(QChar pChar) {
  const char16_t lCode = pChar.unicode();
  return (lCode >= u'0' && lCode <= u'9') || (lCode >= u'a' && lCode <= u'z') ||
         (lCode >= u'A' && lCode <= u'Z');
}

// Always returns false, so a check can set its reason and leave in one statement; a null pReason
// is allowed.
bool Refuse(QString* pReason, const QString& pText) {
  if (pReason) *pReason = pText;
  return false;
}

}  // namespace

// Customer number "12345" at 09:05:07 gives "12345090507". With the eight characters
// CanSendEDIFACT allows, the reference has at most 14.
QString BuildControlReference(const TEDIOrder& pOrder, const QDateTime& pTimestamp) {
  const QTime lTime = pTimestamp.time();
  return pOrder.CustomerNumber + TwoDigits(lTime.hour()) + TwoDigits(lTime.minute()) +
         TwoDigits(lTime.second());
}

// Customer number "12345" on the 3rd at 09:05:07 gives "EDVI.00.1234503090507". Month and year are
// not part of the name.
QString EDIFACTFileName(const TEDIOrder& pOrder, const QDateTime& pTimestamp) {
  const QTime lTime = pTimestamp.time();
  return QStringLiteral("EDVI.00.") + pOrder.CustomerNumber + TwoDigits(pTimestamp.date().day()) +
         TwoDigits(lTime.hour()) + TwoDigits(lTime.minute()) + TwoDigits(lTime.second());
}

QDate EDIDeliveryDate(const TEDIPosition& pPosition, const TEDIOrder& pOrder, const QDateTime& pNow) {
  if (pPosition.ReqDeliveryDate.isValid()) return pPosition.ReqDeliveryDate;
  if (pOrder.ReqDeliveryDate.isValid()) return pOrder.ReqDeliveryDate;
  // The 48 hours count from the order's time of day, which is then dropped: an order of 30 April,
  // 15:00, is wanted on 2 May.
  if (pOrder.OrderDate && pOrder.OrderDate->isValid()) return pOrder.OrderDate->addSecs(48 * 3600).date();
  return pNow.date().addDays(2);
}

QStringList EDINameLines(const TEDIDeliveryAddress& pAddress) {
  QString l1 = EscapeEDIText(pAddress.Company1, 35);
  QString l2 = EscapeEDIText(pAddress.Company2, 35);
  QString l3 = EscapeEDIText(pAddress.Company3, 35);
  // The second line is closed up before the first, so a lone third line climbs all the way: ("",
  // "", "C") becomes ("C", "", ""), and ("A", "", "C") becomes ("A", "C", ""). Three entries are
  // returned even when empty, which keeps the number of separators in the address segment
  // constant.
  if (l2.isEmpty()) {
    l2 = l3;
    l3.clear();
  }
  if (l1.isEmpty()) {
    l1 = l2;
    l2 = l3;
    l3.clear();
  }
  return {l1, l2, l3};
}

bool CanSendEDIFACT(const TEDIOrder& pOrder, const TEDIBaseData& pBase, QString* pReason) {
  if (pOrder.OrgID.size() > 14) return Refuse(pReason, QStringLiteral("org ID longer than 14 characters"));
  if (pOrder.State != osApproved && pOrder.State != osShippingActive)
    return Refuse(pReason, QStringLiteral("cart state is neither approved nor shipping"));
  // A single incomplete position refuses the whole cart. An order without positions passes this
  // loop.
  for (const TEDIPosition& lPosition : pOrder.Positions) {
    if (lPosition.PosNumber <= 0 || lPosition.PosQty <= 0 || lPosition.QtyUnit.isEmpty() ||
        lPosition.PriceQtyOrder <= 0)
      return Refuse(pReason, QStringLiteral("position %1 incomplete").arg(lPosition.PosNumber));
  }
  // These go into the file and its name as they stand.
  if (pOrder.CustomerNumber.size() > 8)
    return Refuse(pReason, QStringLiteral("customer number longer than 8 characters"));
  // Stricter than the EDIFACT check below, because the number also becomes part of a file name,
  // where a slash or a dot would change its meaning.
  for (const QChar lChar : pOrder.CustomerNumber) {
    if (!IsAsciiAlnum(lChar) && lChar != QLatin1Char('-'))
      return Refuse(pReason, QStringLiteral("customer number holds other than letters, digits and \"-\""));
  }
  if (!IsPlainEDIValue(pOrder.OrgID)) return Refuse(pReason, QStringLiteral("org ID not usable in EDIFACT"));
  if (!IsPlainEDIValue(pBase.EDISender))
    return Refuse(pReason, QStringLiteral("EDI sender not usable in EDIFACT"));
  if (!IsPlainEDIValue(pBase.RecipientID))
    return Refuse(pReason, QStringLiteral("EDI recipient not usable in EDIFACT"));
  return true;
}

// Counts one per call, so pSegment must be exactly one segment including its closing apostrophe.
// Text appended to the result directly is not counted.
void TEDIInterchangeBuilder::AddSegment(QString& pText, const QString& pSegment) {
  pText += pSegment;
  ++vEDICountSEG;
}

void TEDIInterchangeBuilder::AddContact(QString& pText, const QString& pQualifier,
                                        const TEDIContact& pContact) {
  // The contact segment is left out when name and division are both empty, while the phone segment
  // below is written regardless.
  if (!pContact.Name.isEmpty() || !pContact.Division.isEmpty()) {
    AddSegment(pText, QStringLiteral("CTA+") + pQualifier + QLatin1Char('+') +
                          EscapeEDIText(pContact.Name, 17) + QLatin1Char(':') +
                          EscapeEDIText(pContact.Division, 17) + QLatin1Char('\''));
  }
  // Short numbers are filled with leading zeros to 12 characters: "1234567" becomes
  // "000001234567", and an empty phone becomes twelve zeros. Longer ones are not cut by the
  // padding.
  AddSegment(pText, QStringLiteral("COM+") +
                        EscapeEDIText(pContact.Phone, 25).rightJustified(12, QLatin1Char('0')) +
                        QStringLiteral(":TE'"));
  if (!pContact.eMail.isEmpty()) {
    // "@" is not among the characters EscapeEDIText keeps and would become a space, so it is
    // replaced before the escaping.
    QString lMail = pContact.eMail;
    lMail.replace(QLatin1Char('@'), QStringLiteral("(a)"));
    AddSegment(pText, QStringLiteral("COM+") + EscapeEDIText(lMail, 500) + QStringLiteral(":EM'"));
  }
}

void TEDIInterchangeBuilder::AddPosition(QString& pText, const TEDIPosition& pPosition,
                                         const TEDIOrder& pOrder, const QDateTime& pNow) {
  AddSegment(pText, QStringLiteral("LIN+%1++").arg(pPosition.PosNumber) +
                        EscapeEDIText(pPosition.PartNo, 25) + QStringLiteral(":VP'"));
  if (!pPosition.CustPartNo.isEmpty())
    AddSegment(pText,
               QStringLiteral("PIA+1+") + EscapeEDIText(pPosition.CustPartNo, 25) + QStringLiteral(":BP'"));
  if (!pPosition.Options.isEmpty()) {
    // Escaping comes before cutting, so that the piece length counts the release characters too.
    // Text beyond the limits is dropped.
    for (const QString& lPiece : CutEDIPieces(EscapeEDIText(pPosition.Options, 270), 35, 8))
      AddSegment(pText, QStringLiteral("PIA+1+") + lPiece + QStringLiteral(":AV::91'"));
  }
  if (!pPosition.FreeText.isEmpty()) {
    // The limit of eight pieces is shared by all lines of the text. A first line of 70 escaped
    // characters takes three pieces (31, 31 and 8) and leaves five for the rest; a blank line
    // yields no piece and uses none.
    int lWritten = 0;
    for (const QString& lLine : pPosition.FreeText.split(QStringLiteral("\r\n"))) {
      if (lWritten >= 8) break;
      for (const QString& lPiece : CutEDIPieces(EscapeEDIText(lLine, 248), 31, 8 - lWritten)) {
        AddSegment(pText, QStringLiteral("PIA+1+") + lPiece + QStringLiteral(":BM::91'"));
        ++lWritten;
      }
    }
  }
  // Quantity and price below share this one unit.
  const QString lUnit = EscapeEDIText(pPosition.QtyUnitEDI, 3);
  AddSegment(pText, QStringLiteral("QTY+21:%1:").arg(pPosition.PosQty) + lUnit + QLatin1Char('\''));
  const QDate lDelivery = EDIDeliveryDate(pPosition, pOrder, pNow);
  if (lDelivery.isValid())
    AddSegment(pText, QStringLiteral("DTM+2:") + DateText(lDelivery) + QStringLiteral(":102'"));
  if (!pPosition.CustomerText.isEmpty()) AddSegment(pText, EDIMultiPieceFreeText(pPosition.CustomerText));
  // An unset price and a price on request both leave the segment out, rather than sending a zero.
  // A price of 12.5 for a quantity of 1 in unit "PCE" gives "PRI+CAL:12.50:::1:PCE'".
  if (pPosition.Price && !pPosition.PriceOnRequest) {
    AddSegment(pText, QStringLiteral("PRI+CAL:") +
                          EscapeEDIText(QString::number(*pPosition.Price, 'f', 2), 15) +
                          QStringLiteral(":::") + EscapeEDIText(QString::number(pPosition.PriceQty), 9) +
                          QLatin1Char(':') + lUnit + QLatin1Char('\''));
  }
  // The percentage belongs to the ALC segment just before it, so the two must stay adjacent and in
  // this order. Unset, zero and negative conditions write neither.
  if (pPosition.Condition1 && *pPosition.Condition1 > 0) {
    AddSegment(pText, QStringLiteral("ALC+H++++RAA'"));
    AddSegment(pText, QStringLiteral("PCD+3:") + PercentText(*pPosition.Condition1) + QLatin1Char('\''));
  }
  if (pPosition.Condition2 && *pPosition.Condition2 > 0) {
    AddSegment(pText, QStringLiteral("ALC+H++++SF'"));
    AddSegment(pText, QStringLiteral("PCD+3:") + PercentText(*pPosition.Condition2) + QLatin1Char('\''));
  }
}

QString TEDIInterchangeBuilder::BuildInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase,
                                                 const TEDITimes& pTimes) {
  // Resetting the counters lets one builder object be used for several builds.
  vEDICountUNB = 0;
  vEDICountSEG = 0;
  vEDINREF = 0;
  const QDateTime& lStamp = pTimes.vTimestamp;
  // Declares the separators, the decimal point, the release character "?" and the segment end. The
  // set that EscapeEDIText releases has to match it.
  QString lText = QStringLiteral("UNA:+.?*'");

  lText += QStringLiteral("UNB+UNOC:4::2+") + pBase.EDISender + QLatin1Char('+') + pBase.RecipientID +
           QLatin1Char('+') + DateText(lStamp.date()) + QLatin1Char(':') + HourMinute(lStamp) +
           QLatin1Char('+') + BuildControlReference(pOrder, lStamp) + QLatin1Char('\'');
  ++vEDICountUNB;
  ++vEDINREF;

  // UNA and UNB lie outside the message and are not counted. UNH is its first segment, so the
  // count starts at 1 here.
  lText += QStringLiteral("UNH+%1+ORDERS:D:10A:UN'").arg(vEDINREF);
  vEDICountSEG = 1;
  AddSegment(lText, QStringLiteral("BGM+220+") + EscapeEDIText(pOrder.Name, 35) + QLatin1Char('\''));
  AddSegment(lText, QStringLiteral("DTM+137:") + DateText(pTimes.vNow.date()) + QStringLiteral(":102'"));
  AddSegment(lText, QStringLiteral("DTM+453:") + DateText(lStamp.date()) + HourMinute(lStamp) +
                        QStringLiteral(":203'"));
  // The "?" releases each asterisk, which would otherwise be read as the repetition separator
  // declared in UNA.
  AddSegment(lText, QStringLiteral("ALI+++?*X1+?*X2'"));
  if (!pOrder.ProjectInfo.isEmpty()) AddSegment(lText, EDIMultiPieceFreeText(pOrder.ProjectInfo));
  AddSegment(lText, QStringLiteral("RFF+AGK:TQ55:3'"));
  // The colon after "PLV" is released by the escaping below, and that extra character counts
  // towards the 35.
  const QString lVersion = pBase.EDIVerStr + QLatin1Char(' ') + pBase.ProgramVersion +
                           QStringLiteral(" (PLV: ") + QString::number(pBase.CatalogVersion, 'f', 2) +
                           QLatin1Char(')');
  AddSegment(lText, QStringLiteral("RFF+PL:") + EscapeEDIText(lVersion, 35) + QLatin1Char('\''));
  AddSegment(lText,
             QStringLiteral("NAD+BY+") + EscapeEDIText(pOrder.CustomerNumber, 8) + QStringLiteral("::91'"));
  const QString lProjectID = EscapeEDIText(pOrder.ProjectID, 10);
  if (!lProjectID.isEmpty()) AddSegment(lText, QStringLiteral("RFF+AEP:") + lProjectID + QLatin1Char('\''));
  // The same contact is written twice, under two qualifiers.
  AddContact(lText, QStringLiteral("PD"), pOrder.Contact);
  AddContact(lText, QStringLiteral("CR"), pOrder.Contact);
  AddSegment(lText, QStringLiteral("NAD+SU+") + pOrder.OrgID + QStringLiteral("::234'"));
  const TEDIDeliveryAddress& lAddress = pOrder.DeliveryAddress;
  // Empty address parts keep their separators, since the receiver tells the elements apart by
  // position alone.
  AddSegment(lText, QStringLiteral("NAD+UC+++") + EDINameLines(lAddress).join(QLatin1Char(':')) +
                        QLatin1Char('+') + EscapeEDIText(lAddress.Street, 35) + QLatin1Char('+') +
                        EscapeEDIText(lAddress.City, 35) + QStringLiteral("++") +
                        EscapeEDIText(lAddress.ZipCode, 9) + QLatin1Char('+') +
                        EscapeEDIText(lAddress.Country, 3) + QLatin1Char('\''));
  if (!lAddress.PointOfDelivery.isEmpty())
    AddSegment(lText,
               QStringLiteral("LOC+83+") + EscapeEDIText(lAddress.PointOfDelivery, 24) + QLatin1Char('\''));
  AddSegment(lText, QStringLiteral("CUX+2:") + pBase.CurrencyISO + QStringLiteral(":9'"));
  AddSegment(lText, QStringLiteral("SCC+1+BK'"));
  for (const TEDIPosition& lPosition : pOrder.Positions) AddPosition(lText, lPosition, pOrder, pTimes.vNow);
  AddSegment(lText, QStringLiteral("UNS+S'"));
  // An order without project data, contact name, division, mail, delivery point and positions has
  // 15 segments from UNH to UNS, so the trailer reads "UNT+16+1'".
  ++vEDICountSEG;  // UNT counts itself
  lText += QStringLiteral("UNT+%1+%2'").arg(vEDICountSEG).arg(vEDINREF);
  // The reference must equal the one in UNB; both are built from the same order and timestamp.
  lText +=
      QStringLiteral("UNZ+%1+").arg(vEDICountUNB) + BuildControlReference(pOrder, lStamp) + QLatin1Char('\'');
  return lText;
}

QString BuildInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase, const TEDITimes& pTimes) {
  TEDIInterchangeBuilder lBuilder;
  return lBuilder.BuildInterchange(pOrder, pBase, pTimes);
}
