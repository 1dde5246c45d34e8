/*
 * Cuts a complete number text into number and options by pattern, and passes loaded numbers on to
 * one Trimlib hook. The three static methods upper-case their text and share splitCompleteNumber,
 * which returns the number and the position where it ends, so the options are what remains from
 * there. The Trimlib methods keep no result themselves: LoadNumber fills the hook, and the two
 * getters read it afterwards.
 */
#include "articles/PartNoNormalizer.h"

#include "articles/TrimlibHook.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kZOptionNumber1 = QStringLiteral("[0-9][A-Z][A-Z][0-9]*-Z[A-Z][0-9][0-9]*");
const QString kZOptionNumber2 = QStringLiteral("[0-9][A-Z][A-Z][0-9]*[Z9]*-Z[A-Z][0-9][A-Z]*");
const QString kATGANumber = QStringLiteral("[0-9][A-Z][A-Z][0-9]*[9Z]*[A-Z][0-9][A-Z]");
const QString kATGACode = QStringLiteral("[A-Z][0-9][A-Z]");

struct TSplit {
  QString vNumber;
  qsizetype vEnd = 0;  // where the number part ends in the upper-cased text
};

// The position in pText after pCount characters that are not in pSkipped.
qsizetype spanOf(const QString& pText, qsizetype pCount, const QString& pSkipped) {
  // Stops right behind the last counted character, so skipped ones after it stay in the rest: a
  // count of 8 gives 8 in "1AB12345 C0D" and 9 in "1AB 12345 C0D".
  qsizetype i = 0;
  for (; i < pText.size() && pCount > 0; ++i)
    if (!pSkipped.contains(pText.at(i))) --pCount;
  return i;
}

TSplit splitCompleteNumber(const QString& pUpper) {
  if (pUpper.isEmpty()) return {};
  const QString lNoBlanks = QString(pUpper).remove(QLatin1Char(' '));
  // Both Z patterns hold "-Z"; without it matching them is wasted work.
  if (lNoBlanks.contains(QLatin1String("-Z")) &&
      (TextMatchesMask(lNoBlanks, kZOptionNumber1) || TextMatchesMask(lNoBlanks, kZOptionNumber2))) {
    // The last "-Z" counts, and its two characters stay in the number: found at 18, it gives a
    // number of 20 characters.
    const QString lNumber = lNoBlanks.left(lNoBlanks.lastIndexOf(QLatin1String("-Z")) + 2);
    return {lNumber, spanOf(pUpper, lNumber.size(), QStringLiteral(" "))};
  }
  const QString lPlain = QString(lNoBlanks).remove(QLatin1Char('+'));
  // The pattern ends in a letter, which the last character has to match.
  const QChar lLast = lPlain.isEmpty() ? QChar() : lPlain.back().toUpper();
  if (lLast >= QLatin1Char('A') && lLast <= QLatin1Char('Z') && TextMatchesMask(lPlain, kATGANumber)) {
    // Cuts completion codes from the end, three characters at a time, and keeps at least four:
    // "1AB12345C0DE1F" goes from 14 to 11 to 8, where "345" is no code.
    qsizetype lEnd = lPlain.size();
    while (lEnd - 3 > 3 && TextMatchesMask(lPlain.mid(lEnd - 3, 3), kATGACode)) lEnd -= 3;
    const QString lNumber = lPlain.left(lEnd).trimmed();
    if (lEnd < lPlain.size() && !lNumber.isEmpty())
      return {lNumber, spanOf(pUpper, lEnd, QStringLiteral(" +"))};
  }
  // Nothing was cut: the number keeps its blanks and "+", and an end at the text's size makes the
  // options empty.
  return {pUpper, pUpper.size()};
}

}  // namespace

QString tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(const QString& pCompleteNumber) {
  return splitCompleteNumber(pCompleteNumber.toUpper()).vNumber;
}

QString tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(const QString& pCompleteNumber) {
  const QString lUpper = pCompleteNumber.toUpper();
  const TSplit lSplit = splitCompleteNumber(lUpper);
  if (lSplit.vEnd >= lUpper.size()) return {};
  return lUpper.mid(lSplit.vEnd).trimmed();
}

void tPartNoNormalizerTemplate::SplitCompleteNo(const QString& pCompleteNumber, QString& pNumber,
                                                QString& pOptions) {
  // A copy, so pNumber or pOptions may be the very string passed in. vEnd counts in this text,
  // which can be longer than the original ("ß" becomes "SS").
  const QString lUpper = pCompleteNumber.toUpper();
  TSplit lSplit = splitCompleteNumber(lUpper);
  pOptions = lSplit.vEnd >= lUpper.size() ? QString() : lUpper.mid(lSplit.vEnd).trimmed();
  pNumber = std::move(lSplit.vNumber);
}

tPartNoNormalizerTrimlib::tPartNoNormalizerTrimlib() : vTrimlib(std::make_unique<tTrimlibHook>()) {
  vTrimlib->Init();
}

// Defined here because unique_ptr needs the complete tTrimlibHook to delete it.
tPartNoNormalizerTrimlib::~tPartNoNormalizerTrimlib() = default;

bool tPartNoNormalizerTrimlib::LoadNumber(const tPartNoRec& pPartNo) {
  return vTrimlib->NormalizeNumber(pPartNo.Value().toUpper(), pPartNo.Options().toUpper());
}

tPartNoRec tPartNoNormalizerTrimlib::NormalizedNumber() const {
  return tPartNoRec::Create(vTrimlib->NormalizedNumber(), vTrimlib->Options(), vTrimlib->NormByte());
}

tPartNoRec tPartNoNormalizerTrimlib::ReadableNumber() const {
  return tPartNoRec::Create(vTrimlib->ReadableNumber(), vTrimlib->Options(), vTrimlib->NormByte());
}
