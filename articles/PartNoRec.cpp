/*
 * Keeps an article number, its option codes and its norm byte in step and joins them into one
 * complete number. Setting the value clears the options and the norm byte, and setting the options
 * clears the norm byte, so the setters have to run in the order value, options, norm byte. The
 * norm byte then picks the layout in GetCompleteNumber; for "F9" the shapes of the stored codes
 * decide as well.
 */
#include "articles/PartNoRec.h"

#include <QStringList>
#include <algorithm>

#include "foundation/values/ToolFunctions.h"

namespace {

const QString kZOptionMask = QStringLiteral("[A-Z][0-9][0-9]");
const QString kATGAMask = QStringLiteral("[A-Z][0-9][A-Z]");
const QString kZOptionTag = QStringLiteral("-Z");
constexpr int kOptionLength = 3;

struct tNormByteKind {
  QChar vFirst;
  quint8 vKind;
};

// The kinds are the case labels in GetCompleteNumber, so both change together; 0 stays free for a
// norm byte that matches no entry.
constexpr tNormByteKind kNormByteKinds[] = {
    {QChar(u'F'), 1}, {QChar(u'I'), 2}, {QChar(u'S'), 3}, {QChar(u'T'), 4}};

QString WithoutPlus(const QString& pOptions) { return QString(pOptions).remove(QLatin1Char('+')); }

// The three-character blocks of the options that match pMask, run
// together; a block is read while it starts before the last character.
QString BlocksMatching(const QString& pOptions, const QString& pMask) {
  const QString lPlain = WithoutPlus(pOptions);
  QString lResult;
  // Of seven characters the blocks at 0 and 3 are read and the one at 6 is not, since 6 + 1 is not
  // below 7.
  for (qsizetype i = 0; i + 1 < lPlain.size(); i += kOptionLength) {
    const QString lBlock = lPlain.mid(i, kOptionLength);
    if (TextMatchesMask(lBlock, pMask)) lResult += lBlock;
  }
  return lResult;
}

}  // namespace

tPartNoRec tPartNoRec::Create(const QString& pValue) {
  tPartNoRec lRec;
  lRec.SetValue(pValue);
  return lRec;
}

tPartNoRec tPartNoRec::Create(const QString& pValue, const QString& pNormByte) {
  tPartNoRec lRec = Create(pValue);
  lRec.SetNormByte(pNormByte);
  return lRec;
}

tPartNoRec tPartNoRec::Create(const QString& pValue, const QString& pOptions, const QString& pNormByte) {
  tPartNoRec lRec = Create(pValue);
  lRec.SetOptions(pOptions);
  lRec.SetNormByte(pNormByte);
  return lRec;
}

void tPartNoRec::SetValue(const QString& pValue) {
  vValue = pValue;
  vOptions.clear();
  vNormByte.clear();
}

void tPartNoRec::SetOptions(const QString& pOptions) {
  vOptions = FormatOptionsWithPlus(pOptions);
  vNormByte.clear();
}

QString tPartNoRec::FormatOptionsWithPlus(const QString& pOptions) {
  // Dropping each "+" first makes the grouping independent of the input form: "A01B02C" and
  // "A01+B02C" both give "A01+B02+C".
  const QString lPlain = WithoutPlus(pOptions);
  QString lResult;
  lResult.reserve(lPlain.size() + lPlain.size() / kOptionLength);
  for (qsizetype i = 0; i < lPlain.size(); i += kOptionLength) {
    if (i > 0) lResult += QLatin1Char('+');
    lResult += QStringView(lPlain).mid(i, kOptionLength);
  }
  return lResult;
}

quint8 tPartNoRec::GetNormByteKind() const {
  if (vNormByte.isEmpty()) return 0;
  for (const tNormByteKind& lKind : kNormByteKinds)
    if (vNormByte.front() == lKind.vFirst) return lKind.vKind;
  return 0;
}

QString tPartNoRec::GetCompleteNumber() const {
  QString lResult = vValue;
  switch (GetNormByteKind()) {
    case 1: {
      const bool lZ = HasZOptions();
      const bool lATGA = HasATGA();
      // Number "123" with "F3" and options "A01+B02" gives "123-ZA01+B02"; a number that already
      // ends in "-Z" does not get the tag twice.
      if (lZ && !NumberHasZOptionTag())
        lResult += kZOptionTag;
      else if (!lZ && lATGA)
        lResult += QLatin1Char(' ');
      if (lZ || lATGA) lResult += vOptions;
      break;
    }
    case 3:
      if (!vOptions.isEmpty()) lResult += QLatin1Char(' ') + vOptions;
      break;
    case 0:
      // An empty norm byte lands here too, as after SetValue or SetOptions: "123" with "A01+B02"
      // gives "123A01+B02", the "+" kept, unlike in GetValueWithOptions.
      lResult = (lResult + vOptions).trimmed();
      break;
    default:  // "I" and "T": the options are not part of the number
      break;
  }
  return lResult;
}

QString tPartNoRec::GetValueWithOptions() const { return vValue + GetOptionsWithoutPlus(); }

bool tPartNoRec::HasZOptions() const {
  if (vNormByte == QLatin1String("F2") || vNormByte == QLatin1String("F3")) return true;
  return vNormByte == QLatin1String("F9") && !GetZOptionsFromOptions().isEmpty();
}

bool tPartNoRec::HasATGA() const {
  if (vNormByte == QLatin1String("F1") || vNormByte == QLatin1String("F2")) return true;
  return vNormByte == QLatin1String("F9") && !GetATGAFromOptions().isEmpty();
}

bool tPartNoRec::HasFreetext() const { return vOptions.contains(QLatin1Char('Y')); }

bool tPartNoRec::NumberHasZOptionTag() const {
  // The ending counts as a tag only when the norm byte grants Z options; under "F1" it stays part
  // of the number.
  return HasZOptions() && vValue.right(2).toUpper() == kZOptionTag;
}

QString tPartNoRec::NumberWithoutZOptionTag() const {
  return NumberHasZOptionTag() ? vValue.left(vValue.size() - 2) : vValue;
}

bool tPartNoRec::ContainsDots() const { return vValue.contains(QLatin1Char('.')); }

QString tPartNoRec::GetOptionsWithoutPlus() const { return WithoutPlus(vOptions); }

// The division drops an incomplete last code: seven characters count as 2, though GetOption(3)
// still returns the seventh.
int tPartNoRec::OptionCount() const { return int(GetOptionsWithoutPlus().size() / kOptionLength); }

QString tPartNoRec::GetOption(int pIndex) const {
  if (pIndex < 1) return QString();
  return GetOptionsWithoutPlus().mid(qsizetype(pIndex - 1) * kOptionLength, kOptionLength);
}

bool tPartNoRec::OptionsContainZOptions() const {
  // The stored "+" keeps a match from spanning two codes: in "AB1+2CD" the run B12 is not found.
  return TextMatchesMask(vOptions, QLatin1Char('*') + kZOptionMask + QLatin1Char('*'));
}

bool tPartNoRec::OptionsContainATGA() const {
  return TextMatchesMask(vOptions, QLatin1Char('*') + kATGAMask + QLatin1Char('*'));
}

QString tPartNoRec::GetZOptionsFromOptions() const { return BlocksMatching(vOptions, kZOptionMask); }

QString tPartNoRec::GetATGAFromOptions() const { return BlocksMatching(vOptions, kATGAMask); }

bool tPartNoRec::CheckOptionsValidFormat() const {
  const QString lPlain = GetOptionsWithoutPlus();
  for (qsizetype i = 0; i + 1 < lPlain.size(); i += kOptionLength) {
    const QString lBlock = lPlain.mid(i, kOptionLength);
    if (!TextMatchesMask(lBlock, kZOptionMask) && !TextMatchesMask(lBlock, kATGAMask)) return false;
  }
  return true;
}

void tPartNoRec::SortOptions() {
  QStringList lCodes = vOptions.split(QLatin1Char('+'), Qt::SkipEmptyParts);
  // Codes that differ only in case compare equal and keep their order, so "B02+a01+A01" becomes
  // "a01+A01+B02".
  std::stable_sort(lCodes.begin(), lCodes.end(), [](const QString& pA, const QString& pB) {
    return QString::compare(pA, pB, Qt::CaseInsensitive) < 0;
  });
  vOptions = FormatOptionsWithPlus(lCodes.join(QString()));
}
