/*
 * Checks the EDIFACT interchange from its small parts up to the whole text: escaping and cutting,
 * then contacts, names, positions and dates, and at last the complete fixture order against a
 * golden file. Tables of named cases start from a fresh order each time and change only what the
 * case is about. SegmentsStarting takes the built text apart again, so a test can look at one kind
 * of segment, while CheckInterchange reads the whole text and must report nothing. A separate
 * table covers CanSendEDIFACT, which decides whether an order may be sent.
 */
#include "exchange/send/EDIFACTInterchange.h"

#include <gtest/gtest.h>

#include "EDIFACTFixture.h"
#include "EDIReader.h"
#include "TestSupport.h"
#include "exchange/send/EDIFACTText.h"
#include "foundation/text/Codepage.h"

namespace {

struct TEscapeCase {
  const char* vName;
  QString vText;
  // Counts characters after transliteration but before release characters are added, so the result
  // can be longer than this.
  int vMax;
  QString vExpected;
};

TEST(EscapeEDIText, ReleasesTransliteratesAndStopsAtTheMaximum) {
  // The plus sign is the 35th character. It still counts as one, so the result is 34 letters and
  // "?+", 36 characters in all, and only the "bbb" is cut off.
  const QString l35 = QString(34, QLatin1Char('a')) + QLatin1Char('+') + QStringLiteral("bbb");
  const TEscapeCase lCases[] = {
      {"service characters", QStringLiteral("a?b+c:d'e*f"), 100, QStringLiteral("a??b?+c?:d?'e?*f")},
      {"cart name", QStringLiteral("Bestellung Müller 1+2"), 35, QStringLiteral("Bestellung Mueller 1?+2")},
      {"umlauts and sharp s", QStringLiteral("ÄÖÜäöüß"), 100, QStringLiteral("AeOeUeaeoeuess")},
      {"safe punctuation", QStringLiteral(".,-()/="), 100, QStringLiteral(".,-()/=")},
      {"others become a blank", QStringLiteral("a&b\r\nc€é_"), 100, QStringLiteral("a b  c   ")},
      {"cut to 35", QString(40, QLatin1Char('x')), 35, QString(35, QLatin1Char('x'))},
      {"35th character released", l35, 35, QString(34, QLatin1Char('a')) + QStringLiteral("?+")},
      {"transliteration past the maximum stops", QStringLiteral("abcß"), 4, QStringLiteral("abc")},
      {"transliteration up to the maximum", QStringLiteral("abß"), 4, QStringLiteral("abss")},
      {"empty", QString(), 10, QString()},
      {"maximum 0", QStringLiteral("abc"), 0, QString()},
  };
  // A replacement is never split: with a maximum of 4, "abcß" stops at "abc" because "ss" would
  // make five, while "abß" fits as "abss".
  for (const TEscapeCase& lCase : lCases)
    EXPECT_EQ(EscapeEDIText(lCase.vText, lCase.vMax), lCase.vExpected) << lCase.vName;
  // With the third argument set, characters such as & and é stay as they are. Service characters
  // are released all the same.
  EXPECT_EQ(EscapeEDIText(QStringLiteral("a&é+"), 10, true), QStringLiteral("a&é?+"));
}

struct TCutCase {
  const char* vName;
  QString vText;
  int vMax;
  QString vPiece;
  QString vRest;
};

TEST(CutEDIPiece, NeverEndsOnAReleaseCharacter) {
  const TCutCase lCases[] = {
      {"shorter than the maximum", QStringLiteral("  abc  "), 10, QStringLiteral("abc"), QString()},
      {"cut at the maximum", QStringLiteral("abcdef"), 4, QStringLiteral("abcd"), QStringLiteral("ef")},
      {"rest trimmed", QStringLiteral("abc def"), 3, QStringLiteral("abc"), QStringLiteral("def")},
      {"moves back over a release", QStringLiteral("abc?+d"), 4, QStringLiteral("abc"),
       QStringLiteral("?+d")},
      {"pair kept whole", QStringLiteral("abc?+d"), 5, QStringLiteral("abc?+"), QStringLiteral("d")},
      {"moves back over several", QStringLiteral("a????b"), 4, QStringLiteral("a"), QStringLiteral("????b")},
      {"only releases", QStringLiteral("????"), 3, QString(), QString()},
      {"blank only", QStringLiteral("   "), 5, QString(), QString()},
  };
  for (const TCutCase& lCase : lCases) {
    QString lText = lCase.vText;
    EXPECT_EQ(CutEDIPiece(lText, lCase.vMax), lCase.vPiece) << lCase.vName;
    EXPECT_EQ(lText, lCase.vRest) << lCase.vName;
  }
}

TEST(EDIMultiPieceFreeText, FivePiecesAtMost) {
  // Blanks alone still give one segment with an empty text; leaving the segment out is up to the
  // caller.
  EXPECT_EQ(EDIMultiPieceFreeText(QStringLiteral("    ")), QStringLiteral("FTX+CUR+1++'"));
  EXPECT_EQ(EDIMultiPieceFreeText(QStringLiteral("Halle 3: Tor+2")),
            QStringLiteral("FTX+CUR+1++Halle 3?: Tor?+2'"));
  // The first piece takes 71 characters and the second the other 29. The colon between them is a
  // separator and is therefore not released.
  const QString l100 = QString(71, QLatin1Char('a')) + QString(29, QLatin1Char('b'));
  EXPECT_EQ(EDIMultiPieceFreeText(l100), QStringLiteral("FTX+CUR+1++") + QString(71, QLatin1Char('a')) + ":" +
                                             QString(29, QLatin1Char('b')) + "'");
  // 400 characters: escaped to 350, five pieces of 70 and 71 with the rest dropped.
  const QString lLong = EDIMultiPieceFreeText(QString(400, QLatin1Char('z')));
  // Four separators mean five pieces. The text itself holds no colon, so the count is exact.
  EXPECT_EQ(lLong.count(QLatin1Char(':')), 4);
  EXPECT_EQ(lLong.count(QLatin1Char('z')), 350);
}

// A text segment of the built interchange by its start.
QStringList SegmentsStarting(const QString& pText, const QString& pStart) {
  // Split at unreleased terminators, keeping the raw segment text.
  QStringList lResult;
  QString lSeg;
  // Starts behind the nine characters of the UNA service string. It contains the release character
  // and the terminator themselves and would upset the splitting.
  for (qsizetype i = 9; i < pText.size(); ++i) {
    lSeg += pText.at(i);
    if (pText.at(i) == QLatin1Char('?') && i + 1 < pText.size()) {
      lSeg += pText.at(++i);
    } else if (pText.at(i) == QLatin1Char('\'')) {
      // The segment is kept with its terminator, so expected values end in an apostrophe as well.
      // Text after the last terminator is dropped.
      if (lSeg.startsWith(pStart)) lResult << lSeg;
      lSeg.clear();
    }
  }
  return lResult;
}

// Takes the project texts, the delivery point and the positions out of the fixture order, so that
// what a test counts comes from what it puts in itself.
TEDIOrder PlainOrder() {
  TEDIOrder lOrder = FixtureOrder();
  lOrder.ProjectInfo.clear();
  lOrder.ProjectID.clear();
  lOrder.DeliveryAddress.PointOfDelivery.clear();
  lOrder.Positions.clear();
  return lOrder;
}

// The same contact is written twice, as PD and as CR. Phone numbers are filled with zeros on the
// left to 12 characters, so "12345" becomes "000000012345" and an empty one twelve zeros. Without
// name and division the CTA segment is left out but the phone stays; without a mail address its
// COM is left out.
TEST(BuildInterchange, ContactSegments) {
  struct TCase {
    const char* vName;
    TEDIContact vContact;
    QStringList vExpected;
  } lCases[] = {
      {"short phone padded",
       {QStringLiteral("A"), QString(), QStringLiteral("12345"), QString()},
       {"CTA+PD+A:'", "COM+000000012345:TE'", "CTA+CR+A:'", "COM+000000012345:TE'"}},
      {"empty phone",
       {QString(), QString(), QString(), QString()},
       {"COM+000000000000:TE'", "COM+000000000000:TE'"}},
      {"every at sign",
       {QString(), QStringLiteral("Vertrieb"), QStringLiteral("0911 1"), QStringLiteral("a@b@c.de")},
       {"CTA+PD+:Vertrieb'", "COM+0000000911 1:TE'", "COM+a(a)b(a)c.de:EM'", "CTA+CR+:Vertrieb'",
        "COM+0000000911 1:TE'", "COM+a(a)b(a)c.de:EM'"}},
      {"name and division cut to 17",
       {QString(20, QLatin1Char('n')), QStringLiteral("Ab:teilung"), QString(), QString()},
       {"CTA+PD+" + QString(17, QLatin1Char('n')) + ":Ab?:teilung'", "COM+000000000000:TE'",
        "CTA+CR+" + QString(17, QLatin1Char('n')) + ":Ab?:teilung'", "COM+000000000000:TE'"}},
  };
  for (const TCase& lCase : lCases) {
    TEDIOrder lOrder = PlainOrder();
    lOrder.Contact = lCase.vContact;
    const QString lText = BuildInterchange(lOrder, FixtureBase(), FixtureTimes());
    QStringList lGot =
        SegmentsStarting(lText, QStringLiteral("CTA+")) + SegmentsStarting(lText, QStringLiteral("COM+"));
    QStringList lWant = lCase.vExpected;
    // The segments were collected by kind, CTA before COM, while the expected ones are listed in
    // file order. Sorting both compares content and number, but not the order in the file.
    lGot.sort();
    lWant.sort();
    EXPECT_EQ(lGot, lWant) << lCase.vName;
  }
}

// There are three lines in each result: filled ones move to the top in their order and empty ones
// go to the end. The lines come back already transliterated and released.
TEST(BuildInterchange, NameLinesMoveUp) {
  struct TCase {
    QString v1, v2, v3;
    QStringList vExpected;
  } lCases[] = {
      {"A", "B", "C", {"A", "B", "C"}}, {"", "", "C", {"C", "", ""}},
      {"A", "", "C", {"A", "C", ""}},   {"", "B", "C", {"B", "C", ""}},
      {"", "B", "", {"B", "", ""}},     {"Müller+Söhne", "", "", {"Mueller?+Soehne", "", ""}},
  };
  for (const TCase& lCase : lCases) {
    TEDIDeliveryAddress lAddress;
    lAddress.Company1 = lCase.v1;
    lAddress.Company2 = lCase.v2;
    lAddress.Company3 = lCase.v3;
    EXPECT_EQ(EDINameLines(lAddress), lCase.vExpected)
        << lCase.v1.toStdString() << "/" << lCase.v2.toStdString();
  }
}

TEST(BuildInterchange, PositionSegments) {
  struct TCase {
    const char* vName;
    std::function<void(TEDIPosition&)> vChange;
    QString vPrefix;
    // Number of segments with the prefix. Options of 100 characters need three PIA segments, and
    // 400 characters stop at eight; free text is limited to eight in the same way. Where the
    // prefix is a whole segment, the count of 1 also proves its content, such as 1999.999 rounded
    // to 2000.00.
    int vCount;
  } lCases[] = {
      {"no customer part number", [](TEDIPosition&) {}, "PIA+1+", 0},
      {"customer part number", [](TEDIPosition& p) { p.CustPartNo = "KD 1"; }, "PIA+1+KD 1:BP'", 1},
      {"options of 100", [](TEDIPosition& p) { p.Options = QString(100, 'o'); }, "PIA+1+", 3},
      {"options of 400", [](TEDIPosition& p) { p.Options = QString(400, 'o'); }, "PIA+1+", 8},
      {"free text of two lines", [](TEDIPosition& p) { p.FreeText = "eins\r\nzwei"; }, "PIA+1+", 2},
      {"long free text lines",
       [](TEDIPosition& p) { p.FreeText = QString(100, 'f') + "\r\n" + QString(300, 'g'); }, "PIA+1+", 8},
      {"price", [](TEDIPosition& p) { p.Price = 1999.999; }, "PRI+CAL:2000.00:::1:PCE'", 1},
      {"price on request", [](TEDIPosition& p) { p.PriceOnRequest = true; }, "PRI+", 0},
      {"no price", [](TEDIPosition& p) { p.Price.reset(); }, "PRI+", 0},
      {"rebate only", [](TEDIPosition& p) { p.Condition1 = 7.25; }, "ALC+H++++RAA'", 1},
      {"surcharge only",
       [](TEDIPosition& p) {
         // A set condition of 0 is not the same as an unset one, so this case makes sure that 5 is
         // still written, as "5.0", beside a zero.
         p.Condition1 = 0;
         p.Condition2 = 5;
       },
       "PCD+3:5.0'", 1},
      {"condition 0 left out",
       [](TEDIPosition& p) {
         // The same position as in the case above, now looking for the segment that must be
         // missing: a rebate of 0 gets no ALC+H.
         p.Condition1 = 0;
         p.Condition2 = 5;
       },
       "ALC+H++++RAA'", 0},
      {"customer text", [](TEDIPosition& p) { p.CustomerText = "ab+c"; }, "FTX+CUR+1++ab?+c'", 1},
      {"quantity", [](TEDIPosition& p) { p.PosQty = 7; }, "QTY+21:7:PCE'", 1},
      {"part number escaped", [](TEDIPosition& p) { p.PartNo = "7QX2+1"; }, "LIN+10++7QX2?+1:VP'", 1},
  };
  for (const TCase& lCase : lCases) {
    TEDIOrder lOrder = PlainOrder();
    TEDIPosition lPos = FixturePosition(10, QStringLiteral("7QX2 214-1KG40-0XB0"));
    lCase.vChange(lPos);
    lOrder.Positions << lPos;
    const QString lText = BuildInterchange(lOrder, FixtureBase(), FixtureTimes());
    EXPECT_EQ(SegmentsStarting(lText, lCase.vPrefix).size(), lCase.vCount) << lCase.vName;
    // An empty list means the reader found nothing wrong, so each change must also leave the
    // interchange as a whole valid.
    EXPECT_EQ(CheckInterchange(lText), QStringList()) << lCase.vName;
  }
}

TEST(BuildInterchange, DeliveryDateFallsBack) {
  // Two days after 30 December fall into the next year, which checks the last fallback across the
  // turn of the year.
  const QDateTime lNow(QDate(2026, 12, 30), QTime(23, 0));
  struct TCase {
    const char* vName;
    QDate vPosition;
    QDate vHeader;
    std::optional<QDateTime> vOrderDate;
    QDate vExpected;
  } lCases[] = {
      {"position's own", QDate(2026, 5, 1), QDate(2026, 6, 1), QDateTime(QDate(2026, 1, 1), QTime(8, 0)),
       QDate(2026, 5, 1)},
      {"header's", QDate(), QDate(2026, 6, 1), QDateTime(QDate(2026, 1, 1), QTime(8, 0)), QDate(2026, 6, 1)},
      {"order date plus 48 hours", QDate(), QDate(), QDateTime(QDate(2026, 2, 27), QTime(23, 30)),
       QDate(2026, 3, 1)},
      {"two days after now", QDate(), QDate(), std::nullopt, QDate(2027, 1, 1)},
  };
  // The dates are tried in this order: position, header, order date plus 48 hours, now plus two
  // days. From 27 February 2026 at 23:30 the 48 hours lead to 1 March, as that February has 28
  // days.
  for (const TCase& lCase : lCases) {
    // An empty order and not the fixture, whose order date would hide the fallback to now.
    TEDIOrder lOrder;
    lOrder.ReqDeliveryDate = lCase.vHeader;
    lOrder.OrderDate = lCase.vOrderDate;
    TEDIPosition lPos;
    lPos.ReqDeliveryDate = lCase.vPosition;
    EXPECT_EQ(EDIDeliveryDate(lPos, lOrder, lNow), lCase.vExpected) << lCase.vName;
  }
}

TEST(BuildInterchange, SegmentCountOfATwoPositionCart) {
  TEDIOrder lOrder = PlainOrder();
  // Name, phone and mail address are all set so that both contacts write their full CTA, COM, COM.
  // Leaving one out would change the count below.
  lOrder.Contact = {QStringLiteral("Name"), QString(), QStringLiteral("1"), QStringLiteral("a@b.de")};
  lOrder.Positions << FixturePosition(10, QStringLiteral("1AB2 000-0AA00"))
                   << FixturePosition(20, "1AB2 000-0AA01");
  // The 18 segments before the positions, 4 for each of the two positions, and UNS and UNT make
  // 28. UNH and UNT are part of the count.
  const QString lText = BuildInterchange(lOrder, FixtureBase(), FixtureTimes());
  // UNH BGM DTM DTM ALI RFF RFF NAD CTA COM COM CTA COM COM NAD NAD CUX SCC,
  // per position LIN QTY DTM PRI, UNS UNT.
  EXPECT_TRUE(lText.contains(QStringLiteral("UNT+28+1'"))) << qPrintable(lText);
  EXPECT_EQ(CheckInterchange(lText), QStringList());
}

struct TCanSendCase {
  const char* vName;
  std::function<void(TEDIOrder&, TEDIBaseData&)> vChange;
  bool vExpected;
};

// The pairs of cases mark the limits: 14 characters for the org ID and 8 for the customer number
// pass, one more is refused. An order without positions and an empty sender are accepted. The
// customer number becomes part of the file name, so a slash in it has to be refused.
TEST(CanSendEDIFACT, RefusesWhatWouldBreakTheFile) {
  const TCanSendCase lCases[] = {
      {"fixture", [](TEDIOrder&, TEDIBaseData&) {}, true},
      {"shipping active", [](TEDIOrder& o, TEDIBaseData&) { o.State = osShippingActive; }, true},
      {"new", [](TEDIOrder& o, TEDIBaseData&) { o.State = osNew; }, false},
      {"sent", [](TEDIOrder& o, TEDIBaseData&) { o.State = osSent; }, false},
      {"empty flat list", [](TEDIOrder& o, TEDIBaseData&) { o.Positions.clear(); }, true},
      {"org ID of 14", [](TEDIOrder& o, TEDIBaseData&) { o.OrgID = QString(14, 'A'); }, true},
      {"org ID of 15", [](TEDIOrder& o, TEDIBaseData&) { o.OrgID = QString(15, 'A'); }, false},
      {"org ID with apostrophe", [](TEDIOrder& o, TEDIBaseData&) { o.OrgID = "AV1'2"; }, false},
      {"position number 0", [](TEDIOrder& o, TEDIBaseData&) { o.Positions[1].PosNumber = 0; }, false},
      {"quantity 0", [](TEDIOrder& o, TEDIBaseData&) { o.Positions[0].PosQty = 0; }, false},
      {"no unit", [](TEDIOrder& o, TEDIBaseData&) { o.Positions[2].QtyUnit.clear(); }, false},
      {"order price quantity 0", [](TEDIOrder& o, TEDIBaseData&) { o.Positions[0].PriceQtyOrder = 0; },
       false},
      {"customer number of 8", [](TEDIOrder& o, TEDIBaseData&) { o.CustomerNumber = "AB-45678"; }, true},
      {"customer number of 9", [](TEDIOrder& o, TEDIBaseData&) { o.CustomerNumber = "123456789"; }, false},
      {"customer number with blank", [](TEDIOrder& o, TEDIBaseData&) { o.CustomerNumber = "12 45"; }, false},
      {"customer number with slash", [](TEDIOrder& o, TEDIBaseData&) { o.CustomerNumber = "../x"; }, false},
      {"customer number with umlaut", [](TEDIOrder& o, TEDIBaseData&) { o.CustomerNumber = "Ä1"; }, false},
      {"sender with plus", [](TEDIOrder&, TEDIBaseData& b) { b.EDISender = "40+1"; }, false},
      {"sender empty", [](TEDIOrder&, TEDIBaseData& b) { b.EDISender.clear(); }, true},
      {"recipient with line break", [](TEDIOrder&, TEDIBaseData& b) { b.RecipientID = "A\nB"; }, false},
      {"recipient of 36", [](TEDIOrder&, TEDIBaseData& b) { b.RecipientID = QString(36, 'R'); }, false},
      {"recipient with star", [](TEDIOrder&, TEDIBaseData& b) { b.RecipientID = "R*1"; }, false},
  };
  for (const TCanSendCase& lCase : lCases) {
    // Fresh copies for each case, so no change carries over. The cases index positions 0 to 2 and
    // rely on the three positions of the fixture.
    TEDIOrder lOrder = FixtureOrder();
    TEDIBaseData lBase = FixtureBase();
    lCase.vChange(lOrder, lBase);
    QString lReason;
    EXPECT_EQ(CanSendEDIFACT(lOrder, lBase, &lReason), lCase.vExpected) << lCase.vName;
    // A reason is given exactly when the order is refused, so callers can show it without a
    // further check.
    EXPECT_EQ(lReason.isEmpty(), lCase.vExpected) << lCase.vName;
  }
}

TEST(BuildInterchange, NamesAndReferences) {
  const TEDIOrder lOrder = FixtureOrder();
  const QDateTime lStamp = FixtureTimes().vTimestamp;
  // The file name ends with customer number, day and time: K-40711, 05, 090704. The control
  // reference leaves out the day, so with the longest customer number of 8 characters it has 14.
  EXPECT_EQ(EDIFACTFileName(lOrder, lStamp), QStringLiteral("EDVI.00.K-4071105090704"));
  EXPECT_EQ(BuildControlReference(lOrder, lStamp), QStringLiteral("K-40711090704"));
}

TEST(BuildInterchange, FixtureOrderIsGolden) {
  // One builder is used for both builds in this test, because the counters are its members and the
  // second build must not go on counting from the first.
  TEDIInterchangeBuilder lBuilder;
  const QString lText = lBuilder.BuildInterchange(FixtureOrder(), FixtureBase(), FixtureTimes());
  EXPECT_EQ(lBuilder.vEDICountUNB, 1);
  EXPECT_EQ(lBuilder.vEDINREF, 1);
  EXPECT_EQ(CheckInterchange(lText), QStringList());
  bool lLossless = false;
  const QByteArray lBytes = Codepage::EncodeWindows1252(lText, &lLossless);
  // The golden file is compared as Windows-1252 bytes. A character outside that code page would be
  // lost without notice unless this flag were checked.
  EXPECT_TRUE(lLossless);
  const QString lGolden = testsupport::testDataDir() + QStringLiteral("/exchange/send/fixture-order.edi");
  // With the variable set, the golden file is written from this very run, so the comparison below
  // has nothing to find. Look through the changed file and run again without the variable.
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) testsupport::writeFile(lGolden, lBytes);
  EXPECT_EQ(lBytes, testsupport::readFile(lGolden));
  // The fixture contains each of the five service characters, so a release that goes missing is
  // named here and not only seen as a difference in bytes.
  for (const char* lReleased : {"?+", "?:", "?'", "??", "?*"})
    EXPECT_TRUE(lText.contains(QLatin1String(lReleased))) << lReleased;
  // A second build starts its counters afresh.
  EXPECT_EQ(lBuilder.BuildInterchange(FixtureOrder(), FixtureBase(), FixtureTimes()), lText);
}

}  // namespace
