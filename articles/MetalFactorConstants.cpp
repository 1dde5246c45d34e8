#include "articles/MetalFactorConstants.h"

namespace {

struct tMetal {
  TMetalType vType;
  // Static text: every article's metal data holds the seven keys, and reads
  // them on each lookup; texts of their own would be allocated per article
  // and sit apart in memory.
  const char16_t* vKey;
  qint32 vPriceBaseInGrams;
};

// In lookup order.
constexpr tMetal kMetals[kMetalTypeCount] = {
    {rmtAG, u"AG", 1000}, {rmtAL, u"AL", 100000}, {rmtCU, u"CU", 100000}, {rmtPB, u"PB", 100000},
    {rmtAU, u"AU", 1},    {rmtDY, u"DY", 1000},   {rmtND, u"ND", 1000},
};

const tMetal* Find(TMetalType pMetalType) {
  for (const tMetal& lMetal : kMetals)
    if (lMetal.vType == pMetalType) return &lMetal;
  return nullptr;
}

}  // namespace

QString GetMetalString(TMetalType pMetalType) {
  const tMetal* lMetal = Find(pMetalType);
  if (!lMetal) return QString();
  const QStringView lKey(lMetal->vKey);
  return QString::fromRawData(lKey.data(), lKey.size());
}

TMetalType GetMetalType(const QString& pMetalString) {
  for (const tMetal& lMetal : kMetals)
    if (pMetalString == QStringView(lMetal.vKey)) return lMetal.vType;
  return rmtNone;
}

qint32 GetPriceBaseInGrams(TMetalType pMetalType) {
  const tMetal* lMetal = Find(pMetalType);
  return lMetal ? lMetal->vPriceBaseInGrams : 0;
}
