/*
 * Makes free text fit for EDIFACT elements. Text is first escaped, with service characters
 * released and unsupported ones replaced, and then cut into pieces where an element has a length
 * limit. That order matters, because cutting must see the release characters to avoid separating
 * one from the character it protects.
 */
#include "exchange/send/EDIFACTText.h"

namespace {

constexpr char16_t kRelease = u'?';

bool IsServiceChar(QChar pChar) {
  switch (pChar.unicode()) {
    case u'?':
    case u'+':
    case u'\'':
    case u':':
    case u'*':
      return true;
    default:
      return false;
  }
}

// A space is not listed, but Transliterate gives it back as a space.
bool IsSafeChar(QChar pChar) {
  const char16_t lCode = pChar.unicode();
  if (lCode >= u'0' && lCode <= u'9') return true;
  if (lCode >= u'a' && lCode <= u'z') return true;
  if (lCode >= u'A' && lCode <= u'Z') return true;
  return QStringView(u".,-()/=").contains(pChar);
}

QString Transliterate(QChar pChar) {
  switch (pChar.unicode()) {
    case 0x00DF:
      return QStringLiteral("ss");
    case 0x00C4:
      return QStringLiteral("Ae");
    case 0x00D6:
      return QStringLiteral("Oe");
    case 0x00DC:
      return QStringLiteral("Ue");
    case 0x00E4:
      return QStringLiteral("ae");
    case 0x00F6:
      return QStringLiteral("oe");
    case 0x00FC:
      return QStringLiteral("ue");
    default:
      return QStringLiteral(" ");
  }
}

}  // namespace

QString EscapeEDIText(const QString& pText, int pMaxLen, bool pAcceptAll) {
  QString lResult;
  for (const QChar lChar : pText) {
    if (lResult.size() >= pMaxLen) break;
    if (IsServiceChar(lChar)) {
      lResult += QChar(kRelease);
      lResult += lChar;
    } else if (pAcceptAll || IsSafeChar(lChar)) {
      lResult += lChar;
    } else {
      const QString lReplacement = Transliterate(lChar);
      // A replacement goes in whole or not at all: with a limit of 3, "ab" followed by a u umlaut
      // stays "ab", as "ue" would need four characters.
      if (lResult.size() + lReplacement.size() > pMaxLen) break;
      lResult += lReplacement;
    }
  }
  return lResult;
}

// Takes one piece off the front and leaves the trimmed rest in pText. With a limit of 3, "ab?+c"
// gives "ab" and leaves "?+c", so the pair stays together.
QString CutEDIPiece(QString& pText, int pMaxLen) {
  const QString lText = pText.trimmed();
  qsizetype lCut = qMin<qsizetype>(qMax(pMaxLen, 0), lText.size());
  // A piece that ended on "?" would release the element separator after it.
  while (lCut > 0 && lText.at(lCut - 1) == QChar(kRelease)) --lCut;
  // The empty piece is what ends the loop in CutEDIPieces.
  if (lCut == 0) {
    pText.clear();
    return QString();
  }
  pText = lText.mid(lCut).trimmed();
  return lText.left(lCut);
}

QStringList CutEDIPieces(const QString& pEscaped, int pMaxLen, int pMaxPieces) {
  QStringList lPieces;
  QString lRest = pEscaped;
  while (lPieces.size() < pMaxPieces) {
    const QString lPiece = CutEDIPiece(lRest, pMaxLen);
    if (lPiece.isEmpty()) break;
    lPieces << lPiece;
  }
  return lPieces;
}

// Returns one complete segment however many pieces it holds, so it counts once. Empty text would
// still give a segment; the callers test for that.
QString EDIMultiPieceFreeText(const QString& pText) {
  const QStringList lPieces = CutEDIPieces(EscapeEDIText(pText, 350), 71, 5);
  return QStringLiteral("FTX+CUR+1++") + lPieces.join(QLatin1Char(':')) + QLatin1Char('\'');
}

QString UnescapeEDIText(const QString& pEscaped) {
  QString lResult;
  for (qsizetype i = 0; i < pEscaped.size(); ++i) {
    if (pEscaped.at(i) == QChar(kRelease) && i + 1 < pEscaped.size()) ++i;
    lResult += pEscaped.at(i);
  }
  return lResult;
}

// For values written without escaping: they are refused rather than altered.
bool IsPlainEDIValue(const QString& pText, int pMaxLen) {
  if (pText.size() > pMaxLen) return false;
  for (const QChar lChar : pText) {
    if (IsServiceChar(lChar) || lChar == QLatin1Char('\r') || lChar == QLatin1Char('\n')) return false;
  }
  return true;
}
