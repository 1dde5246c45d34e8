// The option-key controller on the demo's configurable base number
// 8KV521.-0..00-0.A0: numbers that select options, the errors of numbers
// that do not fit, the selection's rules, and the classified article mixed
// from the base article, the options and the short data.
#include "articles/XDSDataController.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "DemoCatalogFixture.h"
#include "articles/PMDMixer.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/TrimlibHook.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSOptionKeyListLoader.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoOptionKeys.h"

namespace {

using articlestest::DemoCatalog;

QString S(const char* pText) { return QString::fromUtf8(pText); }

// The composition root as far as a controller asks it.
class TFakeBaseData : public TXDSBaseData {
 public:
  TFakeBaseData(tPartNoPMDDataLoaderLMR* pLoader, tXDSAnalyzer* pAnalyzer)
      : vLoader(pLoader), vAnalyzer(pAnalyzer) {}
  tPartNoPMDDataLoaderLMR* XDSArticleLoader() const override { return vLoader; }
  tXDSAnalyzer* XDSAnalyzer() const override { return vAnalyzer; }
  QString CurrentDataLanguage() override { return QStringLiteral("EN"); }
  bool ZOptRepeatedSelectionOK() override { return vRepeatedZ; }
  QString XDSCatalogID() override { return vCatalogID; }

  bool vRepeatedZ = true;
  QString vCatalogID = QStringLiteral("KV_DE_DE");

 private:
  tPartNoPMDDataLoaderLMR* vLoader;
  tXDSAnalyzer* vAnalyzer;
};

// Position key and option key of each selected element, in selection order.
QStringList Selection(const tXDSDataController& c) {
  QStringList lLines;
  for (int i = 0; i < c.SelectedCompletionsCount(); ++i) {
    const tOptionKeyBaseDataElement* e = c.GetSelectedCompletion(i);
    lLines << e->PositionKey() + QLatin1Char(' ') + e->Key();
  }
  for (int i = 0; i < c.SelectedZOptionCount(); ++i) {
    const tOptionKeyBaseDataElement* e = c.GetSelectedZOptionData(i);
    lLines << e->PositionKey() + QLatin1Char(' ') + e->Key();
  }
  return lLines;
}

QString Amount(const tPartNoPMDRawData& r, const char* pType) {
  const tPartNoPriceType* t = r.Sales().PriceTypes().GetPartNoPriceType(S(pType));
  if (!t) return QStringLiteral("(none)");
  const tPartNoPrice p = t->GetPriceForScaleNo(1);
  return p.Price.vOnRequest ? QStringLiteral("on request")
                            : p.Price.ValueAsStrF(QString(), 2, QStringLiteral(".")).trimmed();
}

class XDSDataControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
    ASSERT_TRUE(DemoCatalog().vReady);
    vArticles = std::make_unique<tPartNoPMDDataLoaderLMR>(DemoCatalog().vBackend.get(), 100,
                                                          QStringLiteral("CU"), nullptr);
    vArticles->SetDataLanguage(QStringLiteral("EN"));
    vAnalyzer = std::make_unique<tXDSAnalyzer>(DemoCatalog().vBackend.get());
    vBaseData = std::make_unique<TFakeBaseData>(vArticles.get(), vAnalyzer.get());
    vController = NewController();
  }
  void TearDown() override {
    vController.reset();
    SetTrimlibFolder(QString());
  }
  std::unique_ptr<TXDSDataControllerLMR> NewController() {
    auto c = NewXDSDataControllerLMR(*vBaseData);
    EXPECT_TRUE(c->Init());
    c->SetOnXDSSelectionChanged([this](tXDSDataController*) { ++vChanges; });
    return c;
  }
  tOptionKeyBaseDataElement* Key(int pPosition, const char* pZUKEY) {
    tOptionKeyPositionList* l = vController->XDSKeys().GetPositionList(pPosition);
    return l ? l->CompleteList().Find(S(pZUKEY)) : nullptr;
  }

  std::unique_ptr<tPartNoPMDDataLoaderLMR> vArticles;
  std::unique_ptr<tXDSAnalyzer> vAnalyzer;
  std::unique_ptr<TFakeBaseData> vBaseData;
  std::unique_ptr<TXDSDataControllerLMR> vController;
  int vChanges = 0;
};

TEST_F(XDSDataControllerTest, NumbersSelectTheirOptions) {
  struct Case {
    const char* vNumber;
    qint32 vError;
    QStringList vSelection;
    const char* vClassified;
  };
  const Case kCases[] = {
      // The base number itself selects nothing.
      {kDemoCaseOptionBase, 0, {}, kDemoCaseOptionBase},
      // The reinforced contacts are the lever's own key for "AB".
      {"8KV5212-0AB00-0BA0",
       0,
       {"07 KVG8KV5212", "09 KVJ8KV52120AB", "14 KVP8KV521.0..000B"},
       "8KV5212-0AB00-0BA0"},
      // "." leaves the enclosure open.
      {"8KV5211-0AC00-0.A0", 0, {"07 KVG8KV5211", "09 KVJ8KV521.0AC"}, "8KV5211-0AC00-0.A0"},
      {"8KV5212-0AB00-0BA0-Z A01+B02",
       0,
       {"07 KVG8KV5212", "09 KVJ8KV52120AB", "14 KVP8KV521.0..000B", "99 A01 KVZA01_8KV521",
        "99 B02 KVZB02_8KV521"},
       "8KV5212-0AB00-0BA0-ZA01+B02"},
      // The same Z option twice.
      {"8KV5212-0AB00-0BA0-Z A01+A01",
       0,
       {"07 KVG8KV5212", "09 KVJ8KV52120AB", "14 KVP8KV521.0..000B", "99 A01 KVZA01_8KV521",
        "99 A01 KVZA01_8KV521"},
       "8KV5212-0AB00-0BA0-ZA01+A01"},
      // ".." at the two-character position 9 is no option.
      {"8KV5212-0..00-0BA0", 10529, {"07 KVG8KV5212"}, nullptr},
      {"8KV5218-0AB00-0BA0", 10527, {}, nullptr},
      // C03 needs the metal enclosure; X77 is no option at all.
      {"8KV5212-0AB00-0AA0-Z C03",
       10599,
       {"07 KVG8KV5212", "09 KVJ8KV52120AB", "14 KVP8KV521.0..000A"},
       nullptr},
      {"8KV5212-0AB00-0BA0-Z A01+X77",
       10599,
       {"07 KVG8KV5212", "09 KVJ8KV52120AB", "14 KVP8KV521.0..000B", "99 A01 KVZA01_8KV521"},
       nullptr},
      // A plain article has no option keys.
      {kDemoCasePlain, 10502, {}, nullptr},
      {"0ab1234", 10501, {}, nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vNumber);
    EXPECT_EQ(vController->SetPartNo(tPartNoRec::Create(S(k.vNumber))), k.vError == 0);
    EXPECT_EQ(vController->LastError(), k.vError);
    EXPECT_EQ(Selection(*vController), k.vSelection);
    if (k.vClassified) {
      EXPECT_EQ(vController->PartNoBaseReadable().GetCompleteNumber(), S(kDemoCaseOptionBase));
      EXPECT_EQ(vController->PartNoClassified().GetCompleteNumber(), S(k.vClassified));
    }
  }
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5211-0AC00-0.A0")));
  EXPECT_FALSE(vController->PartNoIsComplete());
  EXPECT_EQ(vController->GetReadableNumberUntilPosition(7), "8KV5211");
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  EXPECT_TRUE(vController->PartNoIsComplete());
}

TEST_F(XDSDataControllerTest, ATGAOptionsAndFreeText) {
  // The ATGA option writes "9" and adds its code; free text comes from the
  // given lines, else from the option's description.
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5219-0AB00-0BA0-Z Y05+L1A"),
                                     QStringLiteral("L1A=Actuator 40 mm\r\nOther: x")));
  EXPECT_EQ(Selection(*vController), (QStringList{"07 KVGL1A_8KV5219", "09 KVJ8KV521.0AB",
                                                  "14 KVP8KV521.0..000B", "99 Y05 KVZY05_8KV521"}));
  EXPECT_EQ(vController->SelectedATGACount(), 1);
  EXPECT_EQ(vController->GetSelectedPositionData(7)->Freetext(), "");
  EXPECT_EQ(vController->GetSelectedZOptionData(0)->Freetext(), "Y05=Labelling as specified");
  EXPECT_EQ(vController->GetSelectedZOptionData(0)->GetDescription("EN"), "")
      << "the description became the text";
  ASSERT_TRUE(
      vController->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0-Z Y05"), QStringLiteral("Y05:Tag A-7")));
  EXPECT_EQ(vController->GetSelectedZOptionData(0)->Freetext(), "Y05=Tag A-7");

  QString lText = QStringLiteral("A01=one\r\nY05:two\r\nB02=three");
  EXPECT_EQ(tXDSDataController::ExtractFreetext("Y05", lText, true), "Y05:two");
  EXPECT_EQ(lText, "A01=one\r\nB02=three");
  EXPECT_EQ(tXDSDataController::ExtractFreetext("B02", lText, false), "B02=three");
  EXPECT_EQ(tXDSDataController::ExtractFreetext("C03", lText, true), "");
  EXPECT_EQ(lText, "A01=one\r\nB02=three");
}

TEST_F(XDSDataControllerTest, ReplacingAndRemovingSelectedOptions) {
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create(S(kDemoCaseOptionBase))));
  vChanges = 0;
  tOptionKeyBaseDataElement* lFirst = vController->AddSelectedOption(Key(7, "KVG8KV5211"));
  ASSERT_NE(lFirst, nullptr);
  EXPECT_NE(lFirst, Key(7, "KVG8KV5211")) << "the selection holds a copy";
  EXPECT_EQ(vChanges, 1);
  // Another completion of the same position replaces it: one change.
  tOptionKeyBaseDataElement* lSecond = vController->AddSelectedOption(Key(7, "KVG8KV5212"));
  EXPECT_EQ(vChanges, 2);
  EXPECT_EQ(vController->SelectedCompletionsCount(), 1);
  EXPECT_EQ(vController->GetSelectedPositionData(7), lSecond);
  // The copy carries the option's record with its price.
  EXPECT_EQ(Amount(*lSecond->RawData(), "LP2"), "4.50");

  // Z options may repeat; "-Z" is written once.
  vController->AddSelectedOption(Key(99, "KVZA01_8KV521"));
  vController->AddSelectedOption(Key(99, "KVZA01_8KV521"));
  EXPECT_EQ(vController->SelectedZOptionCount(), 2);
  const tPartNoRec lClassified = vController->PartNoClassified();
  EXPECT_EQ(lClassified.Value(), "8KV5212-0..00-0.A0-Z");
  EXPECT_EQ(lClassified.Options(), "A01+A01");
  EXPECT_TRUE(vController->ZOptRepeatedSelectionOK());
  vBaseData->vRepeatedZ = false;
  EXPECT_FALSE(vController->ZOptRepeatedSelectionOK());

  vChanges = 0;
  EXPECT_TRUE(vController->RemoveSelectedOptionForPosition(99));
  EXPECT_EQ(vChanges, 2);
  EXPECT_EQ(vController->SelectedZOptionCount(), 0);
  EXPECT_FALSE(vController->RemoveSelectedOption(Key(7, "KVG8KV5212"))) << "not an element of the selection";
  EXPECT_TRUE(vController->RemoveSelectedOption(lSecond));
  EXPECT_EQ(vController->SelectedCompletionsCount(), 0);
  EXPECT_EQ(vController->GetSelectedCompletion(0), nullptr);

  // Listed option keys come with their texts and prices.
  tOptionKeyBaseDataElement* lListed = vController->GetXDSKeyEntryNrFromCompleteList(7, 2);
  ASSERT_NE(lListed, nullptr);
  EXPECT_EQ(lListed->Key(), "KVG8KV5212");
  EXPECT_EQ(lListed->GetDescription("EN"), "Roller lever");
  EXPECT_EQ(Amount(*lListed->RawData(), "LP2"), "4.50");
  EXPECT_EQ(vController->GetXDSKeyEntryNrFromCompleteList(7, 9), nullptr);
  EXPECT_EQ(vController->GetXDSKeyEntryNrFromMaskedList(8, 0), nullptr) << "no such position";
}

TEST_F(XDSDataControllerTest, CheckCurrentSelectionReturnsWhatNoLongerFits) {
  // With the roller plunger: "AB" is the general key, R1A may be chosen.
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5211-0AB00-0ZA0 R1A")));
  ASSERT_EQ(Selection(*vController),
            (QStringList{"07 KVG8KV5211", "09 KVJ8KV521.0AB", "14 KVPR1A_8KV52110..000Z"}));
  // The roller lever instead: R1A no longer fits, "AB" has a key of its own.
  vController->AddSelectedOption(Key(7, "KVG8KV5212"));
  tXDSDataController::tElementList lBad;
  bool lDynamic = false;
  vChanges = 0;
  vController->CheckCurrentSelection(&lBad, lDynamic);
  ASSERT_EQ(lBad.size(), 1u);
  EXPECT_EQ(lBad[0]->Key(), "KVPR1A_8KV52110..000Z");
  EXPECT_EQ(lBad[0]->OptionType(), oktATGA);
  EXPECT_TRUE(lDynamic);
  EXPECT_EQ(Selection(*vController), (QStringList{"07 KVG8KV5212", "09 KVJ8KV52120AB"}));
  // Two removals and one addition.
  EXPECT_EQ(vChanges, 3);

  // A selection that fits changes nothing.
  vController->CheckCurrentSelection(nullptr, lDynamic);
  EXPECT_FALSE(lDynamic);
  EXPECT_EQ(vController->SelectedCompletionsCount(), 2);
}

TEST_F(XDSDataControllerTest, TheClassifiedArticleIsMixed) {
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0-Z A01+B02")));
  ASSERT_TRUE(vController->LoadClassifiedPartNoData());
  auto& C = static_cast<tPartNoPMDRawDataLMR&>(vController->ClassifiedPartNoData());
  EXPECT_EQ(C.PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0-ZA01+B02");
  EXPECT_EQ(C.Key.GetCompleteNumber(), "8KV5212-0AB00-0BA0-ZA01+B02");
  EXPECT_EQ(C.ProductNumberPrint.vValue, "8KV5212-0AB00-0BA0-ZA01+B02");
  EXPECT_EQ(C.BasePartNo.GetCompleteNumber(), S(kDemoCaseOptionBase));
  // Base 120.00 + lever 4.50 + reinforced contacts 2.00 + metal enclosure
  // 6.00 + IP67 3.00 + gold contacts 5.00.
  EXPECT_EQ(Amount(C, "LP2"), "140.50");
  // Short data is looked up by the whole number, Z options included: none.
  EXPECT_EQ(Amount(C, kDemoShortDataPriceType), "(none)");
  // 0.140 kg + 0.02 + 0.01 + 0.25 + 0.01 + 0.01.
  EXPECT_NEAR(C.GrossWeight().GetAsUnit("KG").vValue, 0.44, 1e-9);
  // Class C (15 days) with the enclosure's class D (30).
  EXPECT_EQ(C.Logistics().GetSupplierType("N001")->DeliveryTime.vValue, 30);
  // The base and five options.
  ASSERT_EQ(C.MixerInfos().DataCount(), 6);
  EXPECT_EQ(C.MixerInfos().GetMixerInfoLMR(0)->KEY, S(kDemoCaseOptionBase));
  EXPECT_EQ(C.MixerInfos().GetMixerInfoLMR(5)->OptionValue, "B02");
  EXPECT_EQ(C.PartNoType, lmrPartNoClassified);
  EXPECT_EQ(vController->Mixer().BaseDataCount(), 0) << "the mixer is cleared";

  // Again for the same number: the record stays.
  C.MFN = TAtomarString::Create(QStringLiteral("kept"));
  ASSERT_TRUE(vController->LoadClassifiedPartNoData());
  EXPECT_EQ(C.MFN.vValue, "kept");

  // Without Z options the short data of "8KV5212-0..00-0BA0" joins with its own price type.
  vController->ClearSelectedZOptions();
  ASSERT_TRUE(vController->LoadClassifiedPartNoData());
  EXPECT_EQ(C.PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_EQ(Amount(C, "LP2"), "132.50");
  EXPECT_EQ(Amount(C, kDemoShortDataPriceType), "8.00");
  ASSERT_EQ(C.MixerInfos().DataCount(), 5);
  EXPECT_EQ(C.MixerInfos().GetMixerInfoLMR(4)->KEY, "8KV5212-0..00-0BA0");
  EXPECT_EQ(C.MixerInfos().GetMixerInfoLMR(4)->PType, pmdtShortData);
  EXPECT_NEAR(C.GrossWeight().GetAsUnit("KG").vValue, 0.42, 1e-9);

  // Without loading nothing is mixed.
  vController->SetDataLoadingActive(false);
  vController->RemoveSelectedOptionForPosition(14);
  EXPECT_FALSE(vController->LoadClassifiedPartNoData());
  EXPECT_FALSE(vController->ClassifiedPartNoData().LOADED);
}

TEST_F(XDSDataControllerTest, TheUSCatalogueRaisesPricesToWholeUnits) {
  vBaseData->vCatalogID = QStringLiteral("TQ55_US_EN");
  vController = NewController();
  ASSERT_TRUE(vController->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0")));
  ASSERT_TRUE(vController->LoadClassifiedPartNoData());
  // 120.00 + 4.50 + 2.00 + 6.00 = 132.50
  EXPECT_EQ(Amount(vController->ClassifiedPartNoData(), "LP2"), "133.00");
  // The demo's supplier replacement is read with the mixer.
  EXPECT_EQ(vController->Mixer().OrgIDReplacer().GetOrgIDOut(S(kDemoOrgIDIn)), S(kDemoOrgIDOut));
}

}  // namespace
