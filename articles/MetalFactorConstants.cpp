#include "articles/MetalFactorConstants.h"

namespace {

struct tMetal {
  TMetalType vType;
  const char* vKey;
  qint32 vPriceBaseInGrams;
};

// In lookup order.
constexpr tMetal kMetals[kMetalTypeCount] = {
    {rmtAG, "AG", 1000}, {rmtAL, "AL", 100000}, {rmtCU, "CU", 100000}, {rmtPB, "PB", 100000},
    {rmtAU, "AU", 1},    {rmtDY, "DY", 1000},   {rmtND, "ND", 1000},
};

const tMetal* Find(TMetalType pMetalType) {
  for (const tMetal& lMetal : kMetals)
    if (lMetal.vType == pMetalType) return &lMetal;
  return nullptr;
}

}  // namespace

QString GetMetalString(TMetalType pMetalType) {
  const tMetal* lMetal = Find(pMetalType);
  return lMetal ? QString::fromLatin1(lMetal->vKey) : QString();
}

TMetalType GetMetalType(const QString& pMetalString) {
  for (const tMetal& lMetal : kMetals)
    if (pMetalString == QLatin1String(lMetal.vKey)) return lMetal.vType;
  return rmtNone;
}

qint32 GetPriceBaseInGrams(TMetalType pMetalType) {
  const tMetal* lMetal = Find(pMetalType);
  return lMetal ? lMetal->vPriceBaseInGrams : 0;
}
