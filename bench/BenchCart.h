/*
 * Builds complete article records in memory, without a loader or a database, so that cart code can
 * run on them. Record derives everything that varies from its index, so the same index gives the
 * same content again, and it uses AddType for each of its price types. The caller owns the
 * returned record.
 */
#pragma once
// The article records of the cart benchmarks: invented order numbers, four
// price types with two scales, copper, a rebate condition and one
// technical value each.
#include <memory>

#include "articles/PartNoPMDDataLMR.h"
#include "carts/SCPositionArticle.h"

namespace benchcart {

// Adds the price type to pTypes, with a scale from quantity 1 at pPrice and one from quantity 10
// at nine tenths of it: 100000 gives 90000.
inline TPartNoPriceTypeLMR* AddType(TPartNoPriceTypesLMR& pTypes, const char* pTag, qint32 pUnit,
                                    Currency pPrice) {
  TPartNoPriceTypeLMR* lType = pTypes.CreatePriceType(QString::fromLatin1(pTag));
  lType->PCur = TAtomarString::Create("EUR");
  lType->PriceQty = TAtomarInteger::Create(pUnit);
  lType->QtyUnit = TAtomarString::Create("ST");
  lType->CreatePriceScale(TAtomarInteger::Create(1), TAtomarCurrency::Create(pPrice));
  lType->CreatePriceScale(TAtomarInteger::Create(10), TAtomarCurrency::Create(CurrMulDiv(pPrice, 9, 10)));
  return lType;
}

inline std::unique_ptr<tPartNoPMDRawDataLMR> Record(int pIndex) {
  // The index is padded to four digits, so 42 gives "7QX4 0042-2BB40"; a longer index widens the
  // number and stays distinct.
  const QString lNumber = QStringLiteral("7QX4 %1-2BB40").arg(pIndex, 4, 10, QLatin1Char('0'));
  auto lRec = std::make_unique<tPartNoPMDRawDataLMR>(lNumber, pmdtPartNo);
  lRec->PartNoType = lmrPartNoSimple;
  lRec->PartNo = tPartNoRec::Create(lNumber, QStringLiteral("T1"));
  lRec->PriceQty = TAtomarInteger::Create(1);
  lRec->PriceQtyUnit = TAtomarString::Create("ST");
  // The weight cycles through seven values from 0.2 to 6.2 KG; index 9 gives 2.2.
  lRec->NetWeight().LoadFromSource(TAtomarFloat::Create(0.2 + pIndex % 7), TAtomarString::Create("KG"));
  lRec->Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"),
                                   QStringLiteral("Leistungsschalter Baugröße %1").arg(pIndex % 5), 45000);
  // Index 100 gives 103700 for LP2, and from it 88145 for CP, 93330 for CPMS and 5185 for MS.
  const Currency lPrice = Currency::FromScaled(100000 + pIndex * 37);
  AddType(lRec->Sales().PriceTypes(), "LP2", 1, lPrice);
  AddType(lRec->Sales().PriceTypes(), "CP", 1, CurrMulDiv(lPrice, 85, 100));
  AddType(lRec->Sales().PriceTypes(), "CPMS", 1, CurrMulDiv(lPrice, 90, 100));
  AddType(lRec->Sales().PriceTypes(), "MS", 1, CurrMulDiv(lPrice, 5, 100));
  tRawMatEntry* lCopper = lRec->Logistics().MetalData().GetRawMatEntryFromKey(QStringLiteral("CU"));
  lCopper->BaseNotation = TAtomarCurrency::Create(Currency::FromScaled(1500000));
  lCopper->Weight().LoadFromSource(TAtomarFloat::Create(0.05), TAtomarString::Create("KG"));
  TLMRConditionDataScales lConditions;
  TLMRConditionData lCondition;
  lCondition.LOADED = true;
  lCondition.CustomerNumber = TAtomarString::Create("10001");
  lCondition.ScaleQty = TAtomarInteger::Create(1);
  // The value 15 fits the CP price above, which is 85 hundredths of LP2.
  lCondition.Condition1 = TAtomarFloat::Create(15);
  lConditions.Add(lCondition);
  lRec->SetUsedConditions(lConditions);
  lRec->TecData().Add(std::make_unique<tPartNoTecData>(QStringLiteral("01_001000"), QStringLiteral("Pole"),
                                                       QStringLiteral("3")));
  return lRec;
}

}  // namespace benchcart
