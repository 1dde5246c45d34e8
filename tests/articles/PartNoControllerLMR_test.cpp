// The part-number controllers on the demo catalogue: numbers as users type
// them, loads that are not repeated, configurable numbers through the
// option-key controller, the number types, and the customer prices with
// metal surcharge, which follow the active customer.
#include "articles/PartNoControllerLMR.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "LogCapture.h"
#include "PartNoControllerFixture.h"

namespace {

using namespace articlestest;

using PartNoControllerTest = TPartNoControllerFixture;

TEST_F(PartNoControllerTest, NumbersAsTypedLoadThroughTheirReadableForm) {
  struct Case {
    const char* vTyped;
    const char* vLoaded;
  };
  // Blanks, missing dashes and lower case lead to the same number: "3qc5 015 1je51" and
  // "3QC50151JE51" both become "3QC5015-1JE51".
  const Case kCases[] = {
      {"3qc5 015 1je51", "3QC5015-1JE51"},
      {"3QC50151JE51", "3QC5015-1JE51"},
      // Configurable: through the option-key controller.
      {"8kv5 212 0ab00 0ba0", "8KV5212-0AB00-0BA0"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vTyped);
    EXPECT_TRUE(vController->LoadPartNo(S(k.vTyped)));
    EXPECT_EQ(vController->Data().PartNo.GetCompleteNumber(), S(k.vLoaded));
    EXPECT_EQ(vController->LastError(), 0);
    // The conversion alone must agree with what the load arrived at.
    EXPECT_EQ(vController->PartNoConvert(S(k.vTyped)).GetCompleteNumber(), S(k.vLoaded));
  }
  // Trimlib rejects it: no readable number, and nothing loads.
  EXPECT_TRUE(vController->PartNoConvert(S("0ab1234")).GetCompleteNumber().isEmpty());
  // A number was loaded just before, so the check on LOADED below also shows that a failed load
  // does not leave the old article behind as valid.
  EXPECT_FALSE(vController->LoadPartNo(S("0ab1234")));
  EXPECT_EQ(vController->LastError(), tXDSDataController::kErrNormalize);
  EXPECT_FALSE(vController->Data().LOADED);
}

TEST_F(PartNoControllerTest, TheSameNumberIsNotReadTwice) {
  // One plain and one configurable number, since they load along different paths and each has to
  // recognise the repetition.
  for (const char* lNumber : {"3QC5015-1JE51", "8KV5212-0AB00-0BA0"}) {
    SCOPED_TRACE(lNumber);
    ASSERT_TRUE(vController->LoadPartNo(S(lNumber)));
    // Capturing starts after the first load, so the lines found below belong to the repetition.
    TLogCapture lLog;
    vLoader->vReads = 0;
    ASSERT_TRUE(vController->LoadPartNo(S(lNumber)));
    EXPECT_EQ(vLoader->vReads, 0);
    EXPECT_TRUE(lLog.Has(S("LOAD PARTNO \t") + S(lNumber) + S("\t already loaded")));
    EXPECT_FALSE(lLog.Contains(S("LOAD PARTNO CACHED"))) << "not even the cache was asked";
    EXPECT_FALSE(lLog.Contains(S("START LOAD PARTNO")));
  }
  TLogCapture lLog;

  // A free-text option is loaded each time: its text may differ.
  const QString lFree = S("8KV5212-0AB00-0BA0-Z Y05");
  // The same number is loaded twice with different texts for Y05. Comparing numbers alone would
  // keep "Tag A-7" when "Tag B-9" is asked for.
  ASSERT_TRUE(vController->LoadPartNo(lFree, S("Y05:Tag A-7")));
  lLog.Clear();
  ASSERT_TRUE(vController->LoadPartNo(lFree, S("Y05:Tag B-9")));
  // The log shows the number in its complete form, with the blank after the Z removed.
  EXPECT_TRUE(lLog.Contains(S("START LOAD PARTNO 8KV5212-0AB00-0BA0-ZY05")));
  EXPECT_FALSE(lLog.Contains(S("already loaded")));
}

TEST_F(PartNoControllerTest, ConfigurableNumbersLoadThroughTheOptionKeys) {
  ASSERT_TRUE(vController->LoadPartNo(S("8KV5212-0AB00-0BA0-Z A01+B02")));
  tPartNoPMDRawDataLMR& D = vController->Data();
  EXPECT_EQ(D.PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0-ZA01+B02");
  EXPECT_EQ(D.PartNoType, lmrPartNoClassified);
  // The same number without A01 and B02 has an "LP2" of 132.50 in the base controller's test, so
  // the two options add 8.00.
  EXPECT_EQ(Amount(D, "LP2"), "140.50");
  EXPECT_EQ(Amount(D, "CP"), Amount(D, "CPMS")) << "no metal surcharge";
  // Guards the line before it, which would also hold if both types were missing and gave "(none)"
  // twice.
  EXPECT_NE(Amount(D, "CP"), "(none)");

  // The option-key controller's reason is handed on; a number that is not
  // configurable at all is not found.
  EXPECT_FALSE(vController->LoadPartNo(S("8KV5218-0AB00-0BA0")));
  // 10527 comes from the option-key controller and is passed on as it is. The unknown number below
  // ends in the general 1 instead.
  EXPECT_EQ(vController->LastError(), 10527);
  EXPECT_FALSE(vController->LoadPartNo(S("8KV9 999-9ZZ99")));
  EXPECT_EQ(vController->LastError(), 1);

  vController->SetXDSAllowed(false);
  EXPECT_FALSE(vController->XDSAllowed());
  // This number loads when option keys are allowed. Switched off, it is reported with 1, the same
  // as a number that does not exist.
  EXPECT_FALSE(vController->LoadPartNo(S("8KV5212-0AB00-0BA0")));
  EXPECT_EQ(vController->LastError(), 1);
  EXPECT_FALSE(vController->PartNoExistsAsBaseNumber(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  // Plain articles still load.
  EXPECT_TRUE(vController->LoadPartNo(S(kDemoCasePlain)));
  vController->SetXDSAllowed(true);
  EXPECT_TRUE(vController->XDSAllowed());

  // Without an option-key controller configurable numbers stay off.
  TPartNoControllerLMR lWithout(&vRoot, nullptr);
  // The request is accepted but has no effect: XDSAllowed stays false as long as there is no
  // controller behind it.
  lWithout.SetXDSAllowed(true);
  EXPECT_FALSE(lWithout.XDSAllowed());
  EXPECT_FALSE(lWithout.LoadPartNo(S("8KV5212-0AB00-0BA0")));
  EXPECT_EQ(lWithout.LastError(), 1);
}

TEST_F(PartNoControllerTest, TheBaseControllerLoadsWithoutPrices) {
  // Shares loader and option-key controller with the fixture's controller but gets no root, and so
  // knows neither pricing nor an active customer.
  tPartNoController lBase(DemoCatalog().vBackend.get(), vMetal.get(), vLoader.get(), vXDS.get());
  ASSERT_TRUE(lBase.LoadPartNo(S(kDemoCasePlain)));
  EXPECT_EQ(lBase.Data().PartNo.GetCompleteNumber(), S(kDemoCasePlain));
  // List prices come with the record, here 100.00. "CP" would have to be calculated, which this
  // class does not do.
  EXPECT_EQ(Amount(lBase.Data(), "CP"), "(none)");
  EXPECT_EQ(Amount(lBase.Data(), "LP2"), "100.00");
  ASSERT_TRUE(lBase.LoadPartNo(S("8KV5212-0AB00-0BA0")));
  EXPECT_EQ(lBase.Data().PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_EQ(Amount(lBase.Data(), "LP2"), "132.50");
  EXPECT_FALSE(lBase.LoadPartNo(S("8KV5218-0AB00-0BA0")));
  EXPECT_EQ(lBase.LastError(), 10527);
  EXPECT_FALSE(lBase.LoadPartNo(S("8KV9 999-9ZZ99")));
  EXPECT_EQ(lBase.LastError(), 1) << "no option-key data is reported as not found";
  EXPECT_TRUE(lBase.PartNoExistsAsCompleteNumber(tPartNoRec::Create(S(kDemoCasePlain))));
  EXPECT_TRUE(lBase.PartNoExistsAsBaseNumber(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  // The base controller takes the analyser's base number as it is; the
  // catalogue keys its base numbers in readable form.
  EXPECT_FALSE(lBase.PartNoHasXDS(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  EXPECT_TRUE(lBase.PartNoHasXDS(tPartNoRec::Create(S(kDemoCaseOptionBase))));
  EXPECT_FALSE(lBase.PartNoHasXDS(tPartNoRec::Create(S(kDemoCasePlain))));
}

TEST_F(PartNoControllerTest, PricesAreComputedOncePerCustomer) {
  // Loads without pricing, so that the runs counted below come from CalculatePrices alone.
  ASSERT_TRUE(
      vController->LoadPartNoWithoutPriceCalculation(tPartNoRec::Create(S(kDemoCasePlain)), QString()));
  tPartNoPMDRawDataLMR& D = vController->Data();
  EXPECT_EQ(Amount(D, "CP"), "(none)");
  vPricing.vRuns = 0;
  ASSERT_TRUE(vController->CalculatePrices());
  ASSERT_TRUE(vController->CalculatePrices());
  // The second call finds the same customer and prices that are still valid, so it returns true
  // without another run.
  EXPECT_EQ(vPricing.vRuns, 1);
  EXPECT_EQ(Amount(D, "CP"), "85.50");
  EXPECT_EQ(Amount(D, "CPMS"), "85.50") << "without MS, CPMS is CP";
  // The second scale is compared too, because "CPMS" has to copy the scales of "CP" and not just
  // the first price.
  EXPECT_EQ(Amount(D, "CPMS", 2), Amount(D, "CP", 2));

  // Another customer: the same record is priced again, for them.
  vRoot.vContext = {"KD99999", "", "", "LP2"};
  ASSERT_TRUE(vController->CalculatePrices());
  EXPECT_EQ(vPricing.vRuns, 2);
  EXPECT_EQ(Amount(D, "CP"), "100.00");
  // And again after the prices were reset.
  D.Sales().PriceTypes().ClearCalculated();
  ASSERT_TRUE(vController->CalculatePrices());
  EXPECT_EQ(vPricing.vRuns, 3);
  ASSERT_TRUE(vController->CalculatePrices());
  EXPECT_EQ(vPricing.vRuns, 3);

  // A loaded number shows the price of whoever is active now, though it
  // is not read again.
  vRoot.vContext = {S(kDemoCustomerNumber), S(kDemoCustomerPriceGroup), "", "LP2"};
  // The number is still the current one, so the record is kept, but its prices belong to KD99999
  // and have to be replaced.
  ASSERT_TRUE(vController->LoadPartNo(S(kDemoCasePlain)));
  EXPECT_EQ(Amount(vController->Data(), "CP"), "85.50");
  // Customer and price group are unchanged. The project number alone must count as a new context.
  vRoot.vContext.ProjectNumber = "P-1";
  vPricing.vRuns = 0;
  ASSERT_TRUE(vController->LoadPartNo(S(kDemoCasePlain)));
  EXPECT_EQ(vPricing.vRuns, 1) << "a project change prices again";
}

// An export's controllers take the records read ahead out of the loader's
// cache instead of copying them: the same articles, errors, customer prices
// and log lines (times and the database's own lines left out) as copies,
// for both controllers; a number not read ahead (configured, unknown)
// loads as before, and a repeated one is "already loaded".
TEST_F(PartNoControllerTest, TakingTheCachedRecordsLoadsAsCopyingThem) {
  // The plain number comes twice in a row to meet the "already loaded" path. The variant returns
  // at the end, when another number has been loaded in between and its cached record is gone.
  const QStringList lNumbers{S(kDemoCasePlain),   S(kDemoCasePlain),           S(kDemoCaseVariant),
                             S(kDemoCaseMetal),   S(kDemoCaseNetCondition),    S(kDemoCaseOnRequest),
                             S(kDemoCaseOld),     S(kDemoCaseCustomerArticle), S(kDemoCaseConfigured),
                             S("8KV9 999-9ZZ99"), S(kDemoCaseVariant)};
  // Cuts the duration at the end of a log line, since it differs between two runs.
  const QRegularExpression kTime(QStringLiteral("\\d+ m[sS]ec$"));
  // Each load as the export runs it, written out, over a loader and
  // controllers of their own; pTaken gets the numbers taken over.
  const auto Run = [&](bool pCatalogue, bool pTake, QStringList& pTaken) {
    // Each run gets a new loader, so the cache of one run cannot help the next.
    TCountingLoader lLoader(DemoCatalog().vBackend.get(), 100, QStringLiteral("CU"), nullptr);
    lLoader.SetDataLanguage(vRoot.vDataLanguage);
    lLoader.SetExportMode(true);
    // Must be set before the option-key controller is created from the root, or that controller
    // would work with the fixture's loader.
    vRoot.vLoader = &lLoader;
    std::unique_ptr<TXDSDataControllerLMR> lXDS = NewXDSDataControllerLMR(vRoot);
    EXPECT_TRUE(lXDS->Init());
    std::unique_ptr<tPartNoController> lController;
    if (pCatalogue)
      lController = std::make_unique<TPartNoControllerLMR>(&vRoot, lXDS.get());
    else
      lController = std::make_unique<tPartNoController>(DemoCatalog().vBackend.get(), vMetal.get(), &lLoader,
                                                        lXDS.get());
    lController->SetTakeCached(pTake);
    int lDisposed = 0;
    // The disposer receives ownership, and the record is freed when the lambda returns. lDisposed
    // is captured by reference and outlives the controller, which is reset further down.
    lController->SetDataDisposer(
        [&](std::unique_ptr<tPartNoPMDRawData> pData) { lDisposed += pData != nullptr; });
    lLoader.PreloadPartNos(lNumbers, {pnlALL});
    // Null for the base controller, which has no customer prices. The pricing step and the
    // additional fields below are then skipped.
    auto* lLMR = dynamic_cast<TPartNoControllerLMR*>(lController.get());
    QStringList lResults;
    for (const QString& lNumber : lNumbers) {
      TLogCapture lLog;
      const QString lKey = tPartNoPMDRawData::BuildCacheKey(lNumber, pmdtPartNo);
      // Asked before the load, because afterwards a record that was taken looks the same as one
      // that was never cached.
      const bool lCached = lLoader.DataCache().Item(lKey) != nullptr;
      bool lOK = lController->LoadPartNo(tPartNoRec::Create(lNumber), QString());
      const tPartNoPMDRawData& D = lController->Data();
      // Cached before and gone now means taken. This has to come before RemoveFromCache below,
      // which would make a copied record look taken as well.
      if (lCached && !lLoader.DataCache().Item(lKey)) pTaken << lNumber;
      if (lOK && lLMR)
        lOK = lLMR->CalculatePrices(lLMR->Data(), S(kDemoCustomerNumber), S(kDemoCustomerPriceGroup),
                                    QString(), TPartNoControllerLMR::kCustomerPriceTag);
      QString lText = QStringLiteral("%1 ok %2 error %3 loaded %4\n")
                          .arg(lNumber)
                          .arg(lOK)
                          .arg(lController->LastError())
                          .arg(D.LOADED) +
                      D.GetAsTextblock();
      for (const char* lType : {"LP2", "CP", "MS", "CPMS"})
        lText += QStringLiteral("%1 %2\n").arg(lType, Amount(D, lType));
      if (lLMR)
        lText += QStringLiteral("type %1 order %2 by %3 done %4\n")
                     .arg(int(lLMR->Data().PartNoType))
                     .arg(lLMR->Data().CanOrder)
                     .arg(int(lLMR->Data().LoadedBy))
                     .arg(lLMR->Data().Sales().PriceTypes().vPriceCalculationDone);
      for (const QString& lLine : lLog.Lines())
        if (!lLine.startsWith(QLatin1String("ADO ")) && !lLine.startsWith(QLatin1String("End GetDataset")))
          lText += QString(lLine).remove(kTime) + QLatin1Char('\n');
      // Clears the copy that the copying mode leaves behind, so both modes meet the repeated
      // variant with the same cache.
      lLoader.RemoveFromCache(D.CacheKey());
      lResults << lText;
    }
    // The number of records left in the cache is compared between the modes as well.
    lResults << QStringLiteral("cached %1").arg(lLoader.DataCache().Count());
    // Each taken record replaces the work record; the one replaced goes to
    // the disposer.
    EXPECT_EQ(lDisposed, pTaken.size());
    // Taken down from the user to the used: first the controller, then the option keys it points
    // to. The loader follows at the end of the lambda.
    lController.reset();
    lXDS.reset();
    // lLoader is about to go out of scope, so the root must stop pointing to it.
    vRoot.vLoader = vLoader.get();
    return lResults;
  };
  // Seven of the eleven entries. The repeated plain number, the configured one, the unknown one
  // and the second variant do not come out of the cache.
  const QStringList lExpectedTaken{S(kDemoCasePlain),          S(kDemoCaseVariant),   S(kDemoCaseMetal),
                                   S(kDemoCaseNetCondition),   S(kDemoCaseOnRequest), S(kDemoCaseOld),
                                   S(kDemoCaseCustomerArticle)};
  for (const bool lCatalogue : {true, false}) {
    SCOPED_TRACE(lCatalogue ? "catalogue controller" : "base controller");
    QStringList lTaken;
    const QStringList lCopied = Run(lCatalogue, false, lTaken);
    EXPECT_TRUE(lTaken.isEmpty()) << "copies leave the records cached";
    // lTaken is still empty at this point. That matters, because Run appends to it and compares
    // its size with the number of disposed records.
    const QStringList lTakenResults = Run(lCatalogue, true, lTaken);
    EXPECT_EQ(lTaken, lExpectedTaken);
    // Stops here if the sizes differ, since the loop uses one index for both lists.
    ASSERT_EQ(lTakenResults.size(), lCopied.size());
    for (qsizetype i = 0; i < lCopied.size(); ++i)
      EXPECT_EQ(lTakenResults[i].toStdString(), lCopied[i].toStdString());
  }
}

TEST_F(PartNoControllerTest, CPMSAddsTheMetalSurcharge) {
  ASSERT_TRUE(vController->LoadPartNo(S(kDemoCaseMetal)));
  const tPartNoPMDRawDataLMR& D = vController->Data();
  const TPartNoPriceTypesLMR& lTypes = D.Sales().PriceTypes();
  const tPartNoPriceType* lCP = lTypes.GetPartNoPriceType("CP");
  const tPartNoPriceType* lMS = lTypes.GetPartNoPriceType("MS");
  const tPartNoPriceType* lCPMS = lTypes.GetPartNoPriceType("CPMS");
  // The pointers are used without further checks below, so a missing type has to end the test
  // here.
  ASSERT_TRUE(lCP && lMS && lCPMS);
  ASSERT_EQ(lCPMS->PriceScaleCount(), lCP->PriceScaleCount());
  EXPECT_TRUE(lCPMS->IsCalculated);
  for (int i = 1; i <= lCP->PriceScaleCount(); ++i) {
    SCOPED_TRACE(i);
    const tPartNoPrice lScale = lCP->GetPriceForScaleNo(i);
    // The surcharge is looked up by the quantity of the "CP" scale, not by its number, so the sum
    // stays right even if "MS" has other scales than "CP".
    const Currency lSum = lScale.Price.vValue + lMS->GetPriceForScaleQty(lScale.Scale.vValue).Price.vValue;
    EXPECT_EQ(lCPMS->GetPriceForScaleNo(i).Price.vValue, lSum);
    // A surcharge of zero would let the sum hold even if nothing had been added.
    EXPECT_GT(lMS->GetPriceForScaleQty(lScale.Scale.vValue).Price.vValue, Currency());
  }
  EXPECT_TRUE(lTypes.vPriceCalculationDone);
}

TEST_F(PartNoControllerTest, NumberTypesOfTheDemoNumbers) {
  struct Case {
    const char* vNumber;
    bool vFullCheck;
    TLMRPartNoType vType;
  };
  // "8KV5218-0AB00-0BA0" shows what the full check adds: the quick one takes it for classified,
  // the full one finds that it cannot be configured and answers unknown. For "8KV5212-0AB00-0BA0"
  // both agree.
  const Case kCases[] = {
      {kDemoCasePlain, true, lmrPartNoSimple},
      {"3qc5 015 1je51", true, lmrPartNoSimple},
      {kDemoCaseMetal, true, lmrPartNoSimple},
      {kDemoCaseOptionBase, true, lmrPartNoVariant},
      {"8KV5212-0AB00-0BA0", true, lmrPartNoClassified},
      {"8KV5212-0AB00-0BA0", false, lmrPartNoClassified},
      {"8KV5212-0AB00-0BA0-Z A01+B02", true, lmrPartNoClassified},
      {"8KV5218-0AB00-0BA0", true, lmrPartNoUnknown},
      {kDemoCaseCustomerArticle, true, lmrPartNoCustomerArticle},
      {kDemoCaseOld, true, lmrPartNoOlddata},
      {"8KV9 999-9ZZ99", true, lmrPartNoUnknown},
      {"8KV5218-0AB00-0BA0", false, lmrPartNoClassified},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.vNumber) + (k.vFullCheck ? " full" : " quick"));
    // A variable and not a temporary, because GetPartNoType may write the number back in its
    // complete form, as checked after the loop.
    QString lText = S(k.vNumber);
    EXPECT_EQ(vController->GetPartNoType(lText, k.vFullCheck), k.vType);
  }
  TLogCapture lLog;
  QString lText = S("8KV5212-0AB00-0BA0-Z A01+B02");
  vController->GetPartNoType(lText, true);
  EXPECT_EQ(lText, "8KV5212-0AB00-0BA0-ZA01+B02");
  EXPECT_TRUE(lLog.HasStart(S("GetPartNoType: ")));
}

TEST_F(PartNoControllerTest, WhereNumbersExist) {
  EXPECT_EQ(vController->PartNoExistsIn(S("3qc5 015 1je51")), locPartNoData);
  EXPECT_EQ(vController->PartNoExistsIn(S(kDemoCasePlain)), locPartNoData) << "as given";
  EXPECT_EQ(vController->PartNoExistsIn(S("8KV5212-0AB00-0BA0")), locPartNoData) << "as a base number";
  // An old number is found in its own place, so callers can tell it from a current one.
  // PartNoExists below gives only yes or no.
  EXPECT_EQ(vController->PartNoExistsIn(S(kDemoCaseOld)), locOldData);
  EXPECT_EQ(vController->PartNoExistsIn(S("8KV9 999-9ZZ99")), locNone);
  EXPECT_TRUE(vController->PartNoExists(S(kDemoCasePlain)));
  EXPECT_FALSE(vController->PartNoExists(S("8KV9 999-9ZZ99")));
  // The base controller answers false for this same number, because it does not bring the base
  // number into readable form before looking it up.
  EXPECT_TRUE(vController->PartNoHasXDS(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  EXPECT_TRUE(vController->PartNoHasXDS(tPartNoRec::Create(S(kDemoCaseOptionBase))));
  EXPECT_FALSE(vController->PartNoHasXDS(tPartNoRec::Create(S(kDemoCasePlain))));
}

TEST_F(PartNoControllerTest, ClassifyingNeedsADialog) {
  // The dialog is set on the class, not on one controller, so one left over from elsewhere would
  // be used here too.
  TPartNoControllerLMR::SetXDSDialog(nullptr);
  TLogCapture lLog;
  EXPECT_FALSE(vController->LoadPartNoWithDialog(S("8KV5212-0AB00-0BA0"), nullptr));
  EXPECT_TRUE(lLog.Contains(S("no option selection dialog")));
  // The dialog's answer decides; OK takes the classified article, priced.
  bool lAnswer = false;
  TXDSDialogRequest lSeen;
  TPartNoControllerLMR::SetXDSDialog([&](const TXDSDialogRequest& r) {
    // Keeps a copy of the request for the checks below. With lAnswer false the rest is not
    // evaluated, which stands for a cancelled dialog.
    lSeen = r;
    return lAnswer && r.vXDSController->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0")) &&
           r.vXDSController->LoadClassifiedPartNoData();
  });
  EXPECT_FALSE(vController->LoadPartNoWithDialog(S("8kv5212-0ab00-0ba0"), nullptr));
  // Typed in lower case, but the dialog receives the normalised number.
  EXPECT_EQ(lSeen.vPartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_EQ(lSeen.vUsedPriceTypeStr, "LP2");
  EXPECT_TRUE(lSeen.vShowPrices);
  lAnswer = true;
  ASSERT_TRUE(vController->LoadPartNoWithDialog(S("8KV5212-0AB00-0BA0"), nullptr));
  EXPECT_EQ(vController->Data().PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_NE(Amount(vController->Data(), "CP"), "(none)");
  // A plain number never asks.
  lSeen = TXDSDialogRequest();
  ASSERT_TRUE(vController->LoadPartNoWithDialog(S(kDemoCasePlain), nullptr));
  EXPECT_TRUE(lSeen.vPartNo.GetCompleteNumber().isEmpty());
  EXPECT_EQ(Amount(vController->Data(), "CP"), "85.50");
  // The handler refers to lAnswer and lSeen, which end with this test, so it must not stay set.
  TPartNoControllerLMR::SetXDSDialog(nullptr);
}

}  // namespace
