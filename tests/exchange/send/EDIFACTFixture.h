/*
 * Builds the fixed order, base data and times from which the interchange tests start. The values
 * are chosen so that each rule has something to act on: characters to release, umlauts to
 * transliterate, texts too long for one element, and prices that are present, missing or on
 * request. The golden file holds the output for exactly these values, so a change here changes
 * that file too.
 */
#pragma once
// An order with every kind of text the interchange must carry: service
// characters, umlauts, line breaks, long project info and options.
#include "exchange/send/EDIFACTInterchange.h"

// The first time has single digits throughout, which shows the zero padding: 5 March 09:07:04
// appears as 05090704 in the file name.
inline TEDITimes FixtureTimes() {
  return {QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4)), QDateTime(QDate(2026, 3, 6), QTime(14, 30, 0))};
}

inline TEDIBaseData FixtureBase() {
  TEDIBaseData lBase;
  lBase.EDISender = QStringLiteral("4000001000005");
  lBase.RecipientID = QStringLiteral("LUMORAEDI01");
  lBase.EDIVerStr = QStringLiteral("TQ55 Lumora");
  lBase.ProgramVersion = QStringLiteral("9.2.0.117");
  lBase.CatalogVersion = 26.1;
  lBase.CurrencyISO = QStringLiteral("EUR");
  return lBase;
}

// A complete position that can be sent as it is. Callers change single fields to get their case.
inline TEDIPosition FixturePosition(qint32 pNumber, const QString& pPartNo) {
  TEDIPosition lPos;
  lPos.PosNumber = pNumber;
  lPos.PosQty = 3;
  lPos.PartNo = pPartNo;
  lPos.QtyUnit = QStringLiteral("ST");
  lPos.QtyUnitEDI = QStringLiteral("PCE");
  lPos.Price = 1234.5;
  lPos.PriceQty = 1;
  lPos.PriceQtyOrder = 1;
  return lPos;
}

inline TEDIOrder FixtureOrder() {
  TEDIOrder lOrder;
  lOrder.Name = QStringLiteral("Bestellung Müller 1+2");
  lOrder.State = osApproved;
  // Seven characters, within the limit of eight that CanSendEDIFACT accepts.
  lOrder.CustomerNumber = QStringLiteral("K-40711");
  lOrder.ProjectID = QStringLiteral("P:77'a");
  lOrder.ProjectInfo = QStringLiteral(
      "Halle 3, Süd?Nord: Förderband*2 'alt' + neu; Anlieferung nur werktags zwischen 7 und 15 Uhr, "
      "Ansprechpartner vor Ort ist der Schichtleiter. Großteile bitte auf Paletten, Kleinteile im Karton.");
  lOrder.OrderDate = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));
  lOrder.Contact = {QStringLiteral("Jörg Weiß"), QStringLiteral("Einkauf+Technik"),
                    QStringLiteral("+49 911 555-0"), QStringLiteral("j.weiss@beispiel-werk.invalid")};
  // The second name line is empty, so the third has to move up in the address.
  lOrder.DeliveryAddress = {QStringLiteral("Beispielwerk GmbH & Co. KG"),
                            QString(),
                            QStringLiteral("Tor 4: Wareneingang"),
                            QStringLiteral("Straße des Äußeren 12"),
                            QStringLiteral("Nürnberg"),
                            QStringLiteral("90402"),
                            QStringLiteral("DE"),
                            QStringLiteral("Rampe 7?")};
  lOrder.OrgID = QStringLiteral("AV12345678");

  TEDIPosition lFirst = FixturePosition(10, QStringLiteral("7QX2 214-1KG40-0XB0"));
  // From A12 on each separator is a service character, so releases fall all along the text when it
  // is cut into pieces.
  lFirst.Options = QStringLiteral(
      "Z=A12+B34+C56:D78'E90*F11?G22+H33+J44+K55+L66+M77+N88+P99+Q10+R20+S30+T40+U50+V60+W70+X80+Y90");
  lFirst.CustPartNo = QStringLiteral("KD-Nr: 4711'a");
  lFirst.FreeText = QStringLiteral("Erste Zeile mit Ölwanne\r\nZweite Zeile: 50% schneller + leiser");
  lFirst.CustomerText = QStringLiteral("Bitte mit Prüfzeugnis*");
  lFirst.Condition1 = 12.5;
  // A condition of 0 counts as none and must produce no segment.
  lFirst.Condition2 = 0;
  lOrder.Positions << lFirst;

  TEDIPosition lSecond = FixturePosition(20, QStringLiteral("3VR9 001-0AA00"));
  lSecond.PosQty = 12;
  lSecond.ReqDeliveryDate = QDate(2026, 4, 1);
  // No price at all, unlike the third position, which keeps its price but is marked as on request.
  lSecond.Price.reset();
  lSecond.Condition2 = 5;
  lOrder.Positions << lSecond;

  TEDIPosition lThird = FixturePosition(30, QStringLiteral("9ZT1 777-2BB11-1XY0"));
  lThird.PriceOnRequest = true;
  lOrder.Positions << lThird;
  return lOrder;
}
