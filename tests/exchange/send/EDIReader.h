/*
 * Splits an interchange text into tagged segments and reports what is wrong with its envelope and
 * its data lengths. CheckInterchange passes the text to ReadInterchange, takes over the parse
 * faults, then tests the envelope segments by their position and measures the components against
 * EDILengthLimits. Faults are collected as text and not thrown, so an empty list means that no
 * check objected. No state is kept between calls.
 */
#pragma once
// A reader of interchanges written for the checks, apart from the writer:
// it splits at unreleased separators, removes release characters and
// checks the envelope's counts and every element length it knows.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct TEDISegment {
  QString vTag;
  // Elements, each a list of components, release characters removed.
  QList<QStringList> vElements;
  // Gives an empty string for a position past the end, so an element left out reads like an empty
  // one and callers need no size checks. The indexes must not be negative.
  QString Component(int pElement, int pComponent) const {
    if (pElement >= vElements.size() || pComponent >= vElements[pElement].size()) return QString();
    return vElements[pElement][pComponent];
  }
};

struct TEDIReadResult {
  QList<TEDISegment> vSegments;
  QStringList vErrors;
};

inline TEDIReadResult ReadInterchange(const QString& pText) {
  TEDIReadResult lResult;
  // These nine characters announce the separators that the loop below has built in, so a text with
  // others is refused before any segment is read.
  if (!pText.startsWith(QStringLiteral("UNA:+.?*'"))) {
    lResult.vErrors << QStringLiteral("no service string advice");
    return lResult;
  }
  TEDISegment lSegment;
  QStringList lElement;
  QString lComponent;
  bool lFirst = true;
  // Closes the pending component first, so an element has at least one component, even an empty
  // one. The first element of a segment becomes the tag: BGM+220+X' gives tag BGM, element 0 = 220
  // and element 1 = X.
  auto lEndElement = [&] {
    lElement << lComponent;
    lComponent.clear();
    if (lFirst) {
      lSegment.vTag = lElement.value(0);
      lFirst = false;
    } else {
      lSegment.vElements << lElement;
    }
    lElement.clear();
  };
  // Set by each character and cleared by the terminator alone, so after the loop it tells whether
  // unfinished text is left.
  bool lOpen = false;
  for (qsizetype i = 9; i < pText.size(); ++i) {
    const QChar lChar = pText.at(i);
    lOpen = true;
    if (lChar == QLatin1Char('?')) {
      if (i + 1 >= pText.size()) {
        lResult.vErrors << QStringLiteral("release character at the end");
        break;
      }
      // The character after a release character is data whatever it is, and the increment keeps
      // the loop from seeing it again: 2?+3 stays one component, 2+3.
      lComponent += pText.at(++i);
    } else if (lChar == QLatin1Char(':')) {
      lElement << lComponent;
      lComponent.clear();
    } else if (lChar == QLatin1Char('+')) {
      lEndElement();
    } else if (lChar == QLatin1Char('\'')) {
      lEndElement();
      lResult.vSegments << lSegment;
      lSegment = TEDISegment();
      lFirst = true;
      lOpen = false;
    } else if (lChar == QLatin1Char('\r') || lChar == QLatin1Char('\n')) {
      lResult.vErrors << QStringLiteral("line break in the data");
      // Kept as data after the report, so a break between two segments also shows up at the start
      // of the next tag.
      lComponent += lChar;
    } else {
      lComponent += lChar;
    }
  }
  if (lOpen) lResult.vErrors << QStringLiteral("last segment not terminated");
  return lResult;
}

// Longest data, release characters removed, by tag, element and component
// (element 0 = first after the tag). A key with component -1 covers all.
inline QMap<QString, int> EDILengthLimits() {
  return {{QStringLiteral("BGM/1/0"), 35},  {QStringLiteral("NAD/0/0"), 0},   {QStringLiteral("RFF/0/1"), 35},
          {QStringLiteral("CTA/1/-1"), 17}, {QStringLiteral("COM/0/0"), 500}, {QStringLiteral("LOC/1/0"), 24},
          {QStringLiteral("LIN/2/0"), 25},  {QStringLiteral("PIA/1/0"), 35},  {QStringLiteral("QTY/0/2"), 3},
          {QStringLiteral("PRI/0/1"), 15},  {QStringLiteral("PRI/0/4"), 9},   {QStringLiteral("PCD/0/1"), 4},
          {QStringLiteral("FTX/3/-1"), 71}};
}

// Checks counts and lengths; returns the faults found.
inline QStringList CheckInterchange(const QString& pText) {
  TEDIReadResult lRead = ReadInterchange(pText);
  QStringList lErrors = lRead.vErrors;
  const QList<TEDISegment>& lSegs = lRead.vSegments;
  // UNB, UNH, UNT and UNZ need four segments; the accesses by position below rely on this.
  if (lSegs.size() < 4) return lErrors << QStringLiteral("too few segments");
  if (lSegs.first().vTag != QLatin1String("UNB")) lErrors << QStringLiteral("first segment is not UNB");
  if (lSegs.at(1).vTag != QLatin1String("UNH")) lErrors << QStringLiteral("UNH does not follow UNB");
  const TEDISegment& lUNT = lSegs.at(lSegs.size() - 2);
  const TEDISegment& lUNZ = lSegs.last();
  if (lUNT.vTag != QLatin1String("UNT") || lUNZ.vTag != QLatin1String("UNZ"))
    return lErrors << QStringLiteral("no UNT and UNZ at the end");
  // UNT counts from UNH to itself, so UNB and UNZ are taken off: seven segments in all need a 5.
  // Text that is no number converts to 0 and is reported too.
  if (lUNT.Component(0, 0).toInt() != lSegs.size() - 2)
    lErrors
        << QStringLiteral("UNT counts %1, message has %2").arg(lUNT.Component(0, 0)).arg(lSegs.size() - 2);
  // References are compared as text, so 1 and 01 differ.
  if (lUNT.Component(1, 0) != lSegs.at(1).Component(0, 0)) lErrors << QStringLiteral("UNT reference differs");
  if (lUNZ.Component(0, 0) != QLatin1String("1")) lErrors << QStringLiteral("UNZ count is not 1");
  if (lUNZ.Component(1, 0) != lSegs.first().Component(4, 0))
    lErrors << QStringLiteral("UNZ reference differs");
  const QMap<QString, int> lLimits = EDILengthLimits();
  for (const TEDISegment& lSeg : lSegs) {
    for (int e = 0; e < lSeg.vElements.size(); ++e) {
      for (int c = 0; c < lSeg.vElements[e].size(); ++c) {
        // The exact key wins over the -1 key, and a value of -1 means no limit: CTA/1/2 is not in
        // the table, so CTA/1/-1 gives 17.
        int lLimit = lLimits.value(QStringLiteral("%1/%2/%3").arg(lSeg.vTag).arg(e).arg(c),
                                   lLimits.value(QStringLiteral("%1/%2/-1").arg(lSeg.vTag).arg(e), -1));
        // NAD+BY: the buyer's number; NAD+UC: name lines, street, city, zip.
        if (lSeg.vTag == QLatin1String("NAD")) {
          // The limits of NAD depend on the role in element 0, which the table's keys cannot
          // express.
          const QString lRole = lSeg.Component(0, 0);
          lLimit = -1;
          if (lRole == QLatin1String("BY") && e == 1 && c == 0) lLimit = 8;
          if (lRole == QLatin1String("UC") && (e == 3 || e == 4 || e == 5)) lLimit = 35;
          if (lRole == QLatin1String("UC") && e == 7) lLimit = 9;
          if (lRole == QLatin1String("UC") && e == 8) lLimit = 3;
        }
        if (lLimit >= 0 && lSeg.vElements[e][c].size() > lLimit)
          lErrors << QStringLiteral("%1 element %2:%3 has %4 characters over %5")
                         .arg(lSeg.vTag)
                         .arg(e)
                         .arg(c)
                         .arg(lSeg.vElements[e][c].size())
                         .arg(lLimit);
      }
    }
  }
  return lErrors;
}
