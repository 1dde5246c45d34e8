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

#include "BenchCart.h"
#include "BenchHeap.h"
#include "BenchRatio.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 100;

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
        lPos->LoadFrom(*benchcart::Record(lIndex++), true);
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
