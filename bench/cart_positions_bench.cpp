// A cart of 5,000 article positions in 50 groups (every tenth with a
// range of its own), each position with prices, conditions, metal and
// technical data: read from its cart-file text into a root group and
// written back to text, then the totals and the flat list of the root.
// The floor is pugixml alone on the same text: parsed, every element's
// attributes and text taken into Qt strings, and saved again. Printed: the
// ratio of the cart's read and write to the floor, and the heap one loaded
// position takes. Numbers are invented.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "BenchHeap.h"
#include "BenchRatio.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 100;

TPartNoPriceTypeLMR* AddType(TPartNoPriceTypesLMR& pTypes, const char* pTag, qint32 pUnit, Currency pPrice) {
  TPartNoPriceTypeLMR* lType = pTypes.CreatePriceType(QString::fromLatin1(pTag));
  lType->PCur = TAtomarString::Create("EUR");
  lType->PriceQty = TAtomarInteger::Create(pUnit);
  lType->QtyUnit = TAtomarString::Create("ST");
  lType->CreatePriceScale(TAtomarInteger::Create(1), TAtomarCurrency::Create(pPrice));
  lType->CreatePriceScale(TAtomarInteger::Create(10), TAtomarCurrency::Create(CurrMulDiv(pPrice, 9, 10)));
  return lType;
}

std::unique_ptr<tPartNoPMDRawDataLMR> Record(int pIndex) {
  const QString lNumber = QStringLiteral("7QX4 %1-2BB40").arg(pIndex, 4, 10, QLatin1Char('0'));
  auto lRec = std::make_unique<tPartNoPMDRawDataLMR>(lNumber, pmdtPartNo);
  lRec->PartNoType = lmrPartNoSimple;
  lRec->PartNo = tPartNoRec::Create(lNumber, QStringLiteral("T1"));
  lRec->PriceQty = TAtomarInteger::Create(1);
  lRec->PriceQtyUnit = TAtomarString::Create("ST");
  lRec->NetWeight().LoadFromSource(TAtomarFloat::Create(0.2 + pIndex % 7), TAtomarString::Create("KG"));
  lRec->Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"),
                                   QStringLiteral("Leistungsschalter Baugröße %1").arg(pIndex % 5), 45000);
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
  lCondition.Condition1 = TAtomarFloat::Create(15);
  lConditions.Add(lCondition);
  lRec->SetUsedConditions(lConditions);
  lRec->TecData().Add(std::make_unique<tPartNoTecData>(QStringLiteral("01_001000"), QStringLiteral("Pole"),
                                                       QStringLiteral("3")));
  return lRec;
}

// The cart file text of the root.
const std::string& CartText() {
  static const std::string sText = [] {
    auto lRoot = TSCPositionGroup::CreateAsRoot(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
    int lIndex = 0;
    for (int g = 0; g < kGroups; ++g) {
      TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(QStringLiteral("Gruppe %1").arg(g));
      if (g % 10 == 0) lGroup->SetPosNumberingSettings(10000 + g * 1000, 10999 + g * 1000, 10, false);
      for (int p = 0; p < kPerGroup; ++p) {
        auto lPos = std::make_unique<TSCPositionArticle>();
        lPos->LoadFrom(*Record(lIndex++), true);
        lPos->SetLPriceTypeTag(QStringLiteral("LP2"));
        lPos->SetPosNumber(lGroup->GetNewValidPosNum());
        lPos->SetPosQty(1 + p % 9);
        lGroup->Append(std::move(lPos));
      }
    }
    pugi::xml_document lDoc;
    lRoot->SaveToXML(lDoc);
    std::ostringstream lOut;
    lDoc.save(lOut, "", pugi::format_raw | pugi::format_no_declaration);
    return lOut.str();
  }();
  return sText;
}

std::unique_ptr<TSCPositionGroup> LoadRoot(const std::string& pText) {
  pugi::xml_document lDoc;
  lDoc.load_buffer(pText.data(), pText.size());
  auto lRoot =
      TSCPositionGroup::CreateAsRoot(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  lRoot->LoadFrom(lDoc.first_child());
  return lRoot;
}

void BM_CartReadWrite(benchmark::State& state) {
  const std::string& lText = CartText();
  for (auto _ : state) {
    std::unique_ptr<TSCPositionGroup> lRoot = LoadRoot(lText);
    pugi::xml_document lDoc;
    lRoot->SaveToXML(lDoc);
    std::ostringstream lOut;
    lDoc.save(lOut, "", pugi::format_raw | pugi::format_no_declaration);
    benchmark::DoNotOptimize(lOut.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
  state.counters["file_kb"] = double(lText.size()) / 1024;
}
BENCHMARK(BM_CartReadWrite)->Unit(benchmark::kMillisecond);

void WalkAll(pugi::xml_node pNode, size_t& pChars) {
  for (pugi::xml_node lChild : pNode.children()) {
    for (pugi::xml_attribute lAttr : lChild.attributes()) pChars += QString::fromUtf8(lAttr.value()).size();
    pChars += QString::fromUtf8(lChild.text().get()).size();
    WalkAll(lChild, pChars);
  }
}

void BM_PugixmlFloor(benchmark::State& state) {
  const std::string& lText = CartText();
  for (auto _ : state) {
    pugi::xml_document lDoc;
    lDoc.load_buffer(lText.data(), lText.size());
    size_t lChars = 0;
    WalkAll(lDoc, lChars);
    std::ostringstream lOut;
    lDoc.save(lOut, "", pugi::format_raw | pugi::format_no_declaration);
    benchmark::DoNotOptimize(lChars + lOut.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_PugixmlFloor)->Unit(benchmark::kMillisecond);

void BM_TotalsAndFlatList(benchmark::State& state) {
  std::unique_ptr<TSCPositionGroup> lRoot = LoadRoot(CartText());
  for (auto _ : state) {
    benchmark::DoNotOptimize(lRoot->GetPrice(11, 2));
    benchmark::DoNotOptimize(lRoot->GetWeight().Value().vValue);
    // A change three levels up empties the flat list, which is built again.
    lRoot->SetModified(true);
    benchmark::DoNotOptimize(lRoot->FlatList().Count());
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_TotalsAndFlatList)->Unit(benchmark::kMillisecond);

void BM_HeapPerPosition(benchmark::State& state) {
  const std::string& lText = CartText();
  for (auto _ : state) {
    const size_t lBefore = BenchHeapInUse();
    std::unique_ptr<TSCPositionGroup> lRoot = LoadRoot(lText);
    const size_t lAfter = BenchHeapInUse();
    state.counters["heap_bytes_per_position"] = double(lAfter - lBefore) / (kGroups * kPerGroup);
  }
}
BENCHMARK(BM_HeapPerPosition)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  tRatioReporter lReporter("BM_CartReadWrite", "BM_PugixmlFloor", "cart read and write / pugixml alone",
                           false);
  return RunWithRatio(argc, argv, "3", lReporter);
}
