/*
 * Splits the bytes of a file into Line values and walks them with three Check functions, one for
 * each article file version and one for the group files. Faults are collected in one list that the
 * helpers get by reference, so a walk goes on after a fault and one misplaced record can add
 * several entries. The article checks remember the kind of the last known record and the number of
 * the last A record, and judge each line against both. They give up early only when there are too
 * few lines to hold a header and, in version 5, an end.
 */
#pragma once
// A reader of Datanorm sets written apart from the writer: it splits the
// bytes itself and checks what a wholesaler's import relies on (line ends,
// bytes, field counts, widths, record order per article, end counts). Each
// fault is one line of the result; a sound file gives none.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>

namespace datanormcheck {

// A fixed-width header leaves Fields empty, so its checks have to read Text.
struct Line {
  QByteArray Text;
  QList<QByteArray> Fields;  // split at ";", the closing one removed
};

// Printable ASCII without the separator, plus the seven CP437 codes of the German umlauts and
// sharp s. Other letters of the code page are refused, such as 0x82 for e acute.
inline bool AllowedByte(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E && c != ';') || c == 0x81 || c == 0x84 || c == 0x8E || c == 0x94 ||
         c == 0x99 || c == 0x9A || c == 0xE1;
}

// The lines; faults for a missing CR LF, bare CR or LF, a missing closing ";".
inline QList<Line> SplitFile(const QByteArray& pBytes, bool pFixedHeader, QStringList& pFaults) {
  QList<Line> lLines;
  if (!pBytes.endsWith("\r\n")) pFaults << "file does not end with CR LF";
  const QList<QByteArray> lRaw = pBytes.split('\n');
  // split() leaves an empty piece behind the final LF. The first half of the condition takes all
  // pieces but the last, the second half takes the last only if it has content: "A CR LF" gives
  // one line, "A CR LF B" gives two and reports B for its missing line end. Empty input gives no
  // line at all.
  for (int i = 0; i + 1 < lRaw.size() || (i < lRaw.size() && !lRaw[i].isEmpty()); ++i) {
    QByteArray lText = lRaw[i];
    if (!lText.endsWith('\r')) {
      pFaults << QStringLiteral("line %1 without CR LF").arg(i + 1);
    } else {
      lText.chop(1);
    }
    // Only the CR of the line end was cut off, so a line ending in CR CR LF still holds one and is
    // reported here.
    if (lText.contains('\r')) pFaults << QStringLiteral("line %1 holds a bare CR").arg(i + 1);
    Line lLine{lText, {}};
    const bool lFixed = pFixedHeader && i == 0;
    if (!lFixed) {
      if (!lText.endsWith(';')) pFaults << QStringLiteral("line %1 lacks the closing ;").arg(i + 1);
      QByteArray lBody = lText;
      // Without this the closing separator would add an empty field: "A;N;" has two fields, while
      // "A;N;;" has three, the last one empty.
      lBody.chop(1);
      lLine.Fields = lBody.split(';');
      for (const QByteArray& lField : lLine.Fields)
        for (unsigned char c : lField)
          if (!AllowedByte(c))
            pFaults << QStringLiteral("line %1 holds byte 0x%2").arg(i + 1).arg(c, 2, 16, QChar('0'));
    } else {
      for (unsigned char c : lText)
        if (!AllowedByte(c)) pFaults << QStringLiteral("header holds byte 0x%1").arg(c, 2, 16, QChar('0'));
    }
    lLines << lLine;
  }
  return lLines;
}

// The caller builds pFault even when pOk is true, so the message must not index a field that could
// be absent.
inline void Expect(QStringList& pFaults, bool pOk, const QString& pFault) {
  if (!pOk) pFaults << pFault;
}

// pField counts from 1, so field 3 is Fields[2], and pMax is in bytes, which equals characters in
// a single-byte code page. A field that is absent gives no fault here, as the field count check
// already reports it.
inline void Width(QStringList& pFaults, const Line& pLine, int pField, int pMax, const char* pWhat) {
  if (pLine.Fields.size() >= pField && pLine.Fields[pField - 1].size() > pMax)
    pFaults << QStringLiteral("%1 longer than %2: %3")
                   .arg(QLatin1String(pWhat))
                   .arg(pMax)
                   .arg(QString::fromLatin1(pLine.Text));
}

// Faults of a Datanorm 4 article file.
inline QStringList CheckArticles4(const QByteArray& pBytes) {
  QStringList lFaults;
  const QList<Line> lLines = SplitFile(pBytes, true, lFaults);
  if (lLines.isEmpty()) return lFaults << "no header";
  const QByteArray& lHead = lLines[0].Text;
  Expect(lFaults, lHead.size() == 128, QStringLiteral("header of %1 characters").arg(lHead.size()));
  // The version stands at offset 123: 123 bytes, two for "04" and three for the currency make the
  // 128.
  Expect(lFaults, lHead.startsWith("V ") && lHead.mid(123, 2) == "04", "header without V or 04 in place");
  const std::map<QByteArray, int> kCounts{{"A", 13}, {"B", 16}, {"D", 11}, {"C", 11}};
  // Starting as if an article had just been closed makes A the only kind allowed first, and lets a
  // file with nothing but its header pass the last check.
  QByteArray lState = "C", lArticle;
  for (int i = 1; i < lLines.size(); ++i) {
    const Line& l = lLines[i];
    const QByteArray lKind = l.Fields.value(0);
    const auto lCount = kCounts.find(lKind);
    if (lCount == kCounts.end()) {
      lFaults << "unknown record " + QString::fromLatin1(l.Text);
      // The state is left alone, so the next line is judged against the last known record.
      continue;
    }
    Expect(lFaults, l.Fields.size() == lCount->second,
           QStringLiteral("%1 fields in %2").arg(l.Fields.size()).arg(QString::fromLatin1(l.Text)));
    // A B D* C per article.
    const bool lOrder = (lKind == "A" && lState == "C") || (lKind == "B" && lState == "A") ||
                        (lKind == "D" && (lState == "B" || lState == "D")) ||
                        (lKind == "C" && (lState == "B" || lState == "D"));
    Expect(lFaults, lOrder, "record out of order: " + QString::fromLatin1(l.Text));
    // Set before the comparison, so an A record always matches itself and the B, D and C records
    // after it must repeat its number.
    if (lKind == "A") lArticle = l.Fields.value(2);
    // A C record carries a text key at index 2 and has its article number one place later.
    const QByteArray lNo = l.Fields.value(lKind == "C" ? 3 : 2);
    Expect(lFaults, lNo == lArticle, "record of another article: " + QString::fromLatin1(l.Text));
    Width(lFaults, l, 3, 15, "article number");
    if (lKind == "A") Width(lFaults, l, 6, 40, "text");
    if (lKind == "D") {
      Width(lFaults, l, 7, 40, "text");
      Width(lFaults, l, 11, 40, "text");
    }
    lState = lKind;
  }
  Expect(lFaults, lState == "C", "the last article is not closed by its C record");
  return lFaults;
}

// Faults of a Datanorm 5 article file.
inline QStringList CheckArticles5(const QByteArray& pBytes) {
  QStringList lFaults;
  const QList<Line> lLines = SplitFile(pBytes, false, lFaults);
  if (lLines.size() < 2) return lFaults << "no header or no end";
  const Line& lHead = lLines[0];
  Expect(lFaults,
         lHead.Fields.size() == 14 && lHead.Fields[0] == "V" && lHead.Fields[1] == "050" &&
             lHead.Fields[2] == "A",
         "header " + QString::fromLatin1(lHead.Text));
  const Line& lEnd = lLines.last();
  // The count includes the header and the end line itself, so one header, three records and the
  // end give 5.
  Expect(lFaults, lEnd.Fields.size() == 3 && lEnd.Fields[0] == "E" && lEnd.Fields[1].toInt() == lLines.size(),
         QStringLiteral("end line %1 for %2 lines").arg(QString::fromLatin1(lEnd.Text)).arg(lLines.size()));
  QByteArray lState = "C", lArticle;
  for (int i = 1; i + 1 < lLines.size(); ++i) {
    const Line& l = lLines[i];
    const QByteArray lKind = l.Fields.value(0);
    // Zero stands for an unknown kind. Z and C have two shapes each: a Z line has 12 fields when
    // index 4 is "3" and 14 otherwise, a C line has 5 when index 2 is INST and 7 otherwise.
    int lExpected = 0;
    if (lKind == "G") lExpected = 8;
    if (lKind == "A") lExpected = 29;
    if (lKind == "D") lExpected = 7;
    if (lKind == "Z") lExpected = l.Fields.value(4) == "3" ? 12 : 14;
    if (lKind == "C") lExpected = l.Fields.value(2) == "INST" ? 5 : 7;
    if (lExpected == 0) {
      lFaults << "unknown record " + QString::fromLatin1(l.Text);
      continue;
    }
    Expect(lFaults, l.Fields.size() == lExpected,
           QStringLiteral("%1 fields in %2").arg(l.Fields.size()).arg(QString::fromLatin1(l.Text)));
    const bool lInst = lKind == "C" && l.Fields.value(2) == "INST";
    // "CW" means that the C record with the weights was read and one INST record may still follow;
    // "C" means that nothing more may come for this article. Either state lets the next G or A
    // begin.
    const bool lClosed = lState == "C" || lState == "CW";
    const bool lOrder = (lKind == "G" && lClosed) || (lKind == "A" && (lClosed || lState == "G")) ||
                        (lKind == "D" && (lState == "A" || lState == "D")) ||
                        (lKind == "Z" && (lState == "A" || lState == "D" || lState == "Z")) ||
                        (lKind == "C" && !lInst && (lState == "A" || lState == "D" || lState == "Z")) ||
                        (lInst && lState == "CW");
    Expect(lFaults, lOrder, "record out of order: " + QString::fromLatin1(l.Text));
    if (lKind == "A") lArticle = l.Fields.value(2);
    // A G record describes a picture and comes before the article that uses it, so it has no
    // article number to compare.
    if (lKind != "G") {
      const QByteArray lNo = l.Fields.value(lKind == "C" ? 3 : 2);
      Expect(lFaults, lNo == lArticle, "record of another article: " + QString::fromLatin1(l.Text));
    }
    if (lKind == "A") {
      Width(lFaults, l, 3, 15, "article number");
      Width(lFaults, l, 4, 40, "text");
      Width(lFaults, l, 5, 40, "text");
    }
    if (lKind == "D") Width(lFaults, l, 6, 40, "text");
    lState = lKind == "C" && !lInst ? QByteArray("CW") : lKind;
    // After INST the article is fully closed, so a second INST in a row is out of order.
    if (lInst) lState = "C";
  }
  Expect(lFaults, lState == "C" || lState == "CW" || lLines.size() == 2, "the last article has no C record");
  return lFaults;
}

// Faults of DATANORM.RAB or DATANORM.WRG of either version.
inline QStringList CheckGroupFile(const QByteArray& pBytes, int pVersion, char pKind) {
  QStringList lFaults;
  const QList<Line> lLines = SplitFile(pBytes, pVersion == 4, lFaults);
  if (lLines.isEmpty()) return lFaults << "no header";
  if (pVersion == 4) Expect(lFaults, lLines[0].Text.size() == 128, "header width");
  // Version 5 ends with an E line that is checked separately; version 4 has none, so its last line
  // is an ordinary record.
  const int lBodyEnd = pVersion == 5 ? int(lLines.size()) - 1 : int(lLines.size());
  if (pVersion == 5) {
    Expect(lFaults, lLines[0].Fields.value(2) == QByteArray(1, pKind == 'R' ? 'R' : 'S'), "header kind");
    Expect(lFaults,
           lLines.last().Fields.value(0) == "E" && lLines.last().Fields.value(1).toInt() == lLines.size(),
           "end count");
  }
  // The kind itself is counted: "R;K21;1;1450;text;" has 5 fields in version 5, and "S;K21;;text;"
  // has 4. In version 4 both kinds have 6.
  const int lCount = pVersion == 4 ? 6 : (pKind == 'R' ? 5 : 4);
  for (int i = 1; i < lBodyEnd; ++i) {
    Expect(lFaults, lLines[i].Fields.value(0) == QByteArray(1, pKind),
           "line kind " + QString::fromLatin1(lLines[i].Text));
    Expect(lFaults, lLines[i].Fields.size() == lCount, "field count " + QString::fromLatin1(lLines[i].Text));
  }
  return lFaults;
}

}  // namespace datanormcheck
