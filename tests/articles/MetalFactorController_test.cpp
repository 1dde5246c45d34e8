#include "articles/MetalFactorController.h"

#include <gtest/gtest.h>

TEST(MetalType, KeysAndPriceBases) {
  const struct {
    TMetalType vType;
    const char* vKey;
    qint32 vPriceBase;
  } lCases[] = {
      {rmtAG, "AG", 1000}, {rmtAL, "AL", 100000}, {rmtCU, "CU", 100000}, {rmtPB, "PB", 100000},
      {rmtAU, "AU", 1},    {rmtDY, "DY", 1000},   {rmtND, "ND", 1000},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vKey);
    EXPECT_EQ(GetMetalString(c.vType), QString::fromLatin1(c.vKey));
    EXPECT_EQ(GetMetalType(QString::fromLatin1(c.vKey)), c.vType);
    EXPECT_EQ(GetPriceBaseInGrams(c.vType), c.vPriceBase);
  }
  for (const char* lOther : {"ag", "", "FE", "AG "}) {
    SCOPED_TRACE(lOther);
    EXPECT_EQ(GetMetalType(QString::fromLatin1(lOther)), rmtNone);
  }
  EXPECT_EQ(GetMetalString(rmtNone), QString());
  EXPECT_EQ(GetPriceBaseInGrams(rmtNone), 0);
}

TEST(MetalNotation, ANewNotationCountsAsSetByHandIn2000) {
  const TMetalNotation lEmpty;
  EXPECT_EQ(lEmpty.MetalType, rmtNone);
  EXPECT_EQ(lEmpty.MetalString, QString());
  EXPECT_EQ(lEmpty.PriceBaseInGrams, 0);
  EXPECT_EQ(lEmpty.Price, Currency());
  EXPECT_TRUE(lEmpty.ManualSet);
  EXPECT_EQ(DateTimeToQDate(lEmpty.TimeStamp), QDate(2000, 1, 1));

  const TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  EXPECT_EQ(lCopper.MetalType, rmtCU);
  EXPECT_EQ(lCopper.MetalString, QStringLiteral("CU"));
  EXPECT_TRUE(lCopper.ManualSet);
  EXPECT_EQ(lCopper.TimeStamp, lEmpty.TimeStamp);
}
