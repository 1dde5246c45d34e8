// The demo parts list (a BOM table row and a TechData block) filled for a
// cart of 2,000 article positions in 20 groups and written as a package in
// memory. The floor reads the written package with libzip, parses its
// document with pugixml, writes it back and packs the parts again: the
// round trip any filler of a package that size pays. Printed: the ratio of
// the merge to its floor. Numbers are invented.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <pugixml.hpp>
#include <vector>

#include "BenchCart.h"
#include "BenchRatio.h"
#include "carts/SCTemplate.h"
#include "demo/DemoWordTemplates.h"
#include "exchange/cart/SCValueLookup.h"
#include "exchange/word/WordMailMerger.h"

namespace {

// 20 * 100 gives the 2,000 positions named in the reporter's text in main(); change them together.
constexpr int kGroups = 20;
constexpr int kPerGroup = 100;

// Document owns the positions; Positions lists them flat, across all groups, as plain pointers.
// They stay valid when the struct is moved, but not if a position is removed from the document.
struct TCart {
  std::unique_ptr<TSCTemplate> Document = CreateSCDocument(kSCTypeOrder);
  std::vector<TSCPositionArticle*> Positions;
};

TCart& Cart() {
  static TCart sCart = [] {
    TCart lCart;
    int lIndex = 0;
    for (int g = 0; g < kGroups; ++g) {
      TSCPositionGroup* lGroup =
          lCart.Document->Positions()->CreatePositionGroup(QStringLiteral("Gruppe %1").arg(g));
      for (int p = 0; p < kPerGroup; ++p) {
        auto lPos = std::make_unique<TSCPositionArticle>();
        // The index runs on across groups: position 5 of group 3 takes record 305.
        lPos->LoadFrom(*benchcart::Record(lIndex++), true);
        lPos->SetLPriceTypeTag(QStringLiteral("LP2"));
        // Asked for each position after the earlier ones have been appended to the group.
        lPos->SetPosNumber(lGroup->GetNewValidPosNum());
        // Quantities run from 1 to 12 and start over: p = 11 gives 12, p = 12 gives 1.
        lPos->SetPosQty(1 + p % 12);
        // The pointer is noted before the move, which leaves lPos empty.
        lCart.Positions.push_back(lPos.get());
        lGroup->Append(std::move(lPos));
      }
    }
    return lCart;
  }();
  return sCart;
}

const QByteArray& Template() {
  static const QByteArray sTemplate = DemoCartExportTemplate(QStringLiteral("Stueckliste.docx"));
  return sTemplate;
}

// Sets the callbacks first, then opens, fills and saves; the first step that fails gives an empty
// result. The callbacks refer to lCart and lLookup, which both outlive lMerger.
QByteArray Merge() {
  TCart& lCart = Cart();
  const TSCValueLookup lLookup(lCart.Document.get(), QStringLiteral("DE"));
  TWordMailMerger lMerger;
  lMerger.OnGetNumPositions = [&lCart](TWordMailMerger*) { return int(lCart.Positions.size()); };
  lMerger.OnGetValueForPosition = [&](TWordMailMerger*, int i, const QString& pName) {
    // These names are answered without a lookup: "false" for those ending in AVAIL, an empty text
    // for the others.
    if (pName.startsWith(QLatin1String("TECHNICAL_SPECS")))
      return QString(pName.endsWith("AVAIL") ? "false" : "");
    return lLookup.PositionValue(*lCart.Positions[size_t(i)], pName, false);
  };
  lMerger.OnGetHeaderValue = [&](TWordMailMerger*, const QString& pName) {
    return lLookup.HeaderValue(pName);
  };
  QByteArray lResult;
  if (!lMerger.OpenTemplateData(Template()) || !lMerger.FillValues() || !lMerger.SaveDocumentTo(lResult))
    return {};
  return lResult;
}

// Collects the output of pugixml, which may arrive in several pieces, so write() appends.
class TBytes : public pugi::xml_writer {
 public:
  QByteArray Data;
  void write(const void* pData, size_t pSize) override {
    Data.append(static_cast<const char*>(pData), qsizetype(pSize));
  }
};

// Unpacks every part, parses and writes the document part, packs again.
size_t RoundTrip(const QByteArray& pPackage) {
  zip_error_t lError;
  zip_error_init(&lError);
  // The 0 leaves the bytes with the caller, so pPackage has to outlive lZip.
  zip_source_t* lSource =
      zip_source_buffer_create(pPackage.constData(), zip_uint64_t(pPackage.size()), 0, &lError);
  zip_t* lZip = zip_open_from_source(lSource, ZIP_RDONLY, &lError);
  std::vector<std::pair<std::string, QByteArray>> lParts;
  for (zip_int64_t i = 0; i < zip_get_num_entries(lZip, 0); ++i) {
    zip_stat_t lStat;
    zip_stat_index(lZip, zip_uint64_t(i), 0, &lStat);
    QByteArray lData(qsizetype(lStat.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen_index(lZip, zip_uint64_t(i), 0);
    zip_fread(f, lData.data(), lStat.size);
    zip_fclose(f);
    if (std::string(lStat.name) == "word/document.xml") {
      pugi::xml_document lXml;
      // The extra flag keeps blank text that is an element's sole content, such as a single space
      // between two words, which the default parse would drop.
      lXml.load_buffer(lData.constData(), size_t(lData.size()),
                       pugi::parse_default | pugi::parse_ws_pcdata_single);
      TBytes lOut;
      lXml.save(lOut, "", pugi::format_raw);
      lData = lOut.Data;
    }
    lParts.emplace_back(lStat.name, std::move(lData));
  }
  // Closes without writing. Names and contents were copied into lParts before, since lStat.name
  // belongs to the archive.
  zip_discard(lZip);
  zip_source_t* lTarget = zip_source_buffer_create(nullptr, 0, 0, &lError);
  zip_t* lOut = zip_open_from_source(lTarget, ZIP_TRUNCATE, &lError);
  // zip_close() gives up the archive's hold on the target. This extra reference keeps it alive for
  // zip_source_stat(), and zip_source_free() then releases it.
  zip_source_keep(lTarget);
  for (const auto& [lName, lData] : lParts) {
    // libzip does not copy these bytes and reads them only in zip_close(), so lParts must stay
    // unchanged until then.
    zip_source_t* s = zip_source_buffer(lOut, lData.constData(), zip_uint64_t(lData.size()), 0);
    const zip_int64_t lIndex = zip_file_add(lOut, lName.c_str(), s, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(lOut, zip_uint64_t(lIndex), ZIP_CM_DEFLATE, 0);
  }
  zip_close(lOut);
  zip_stat_t lStat;
  zip_source_stat(lTarget, &lStat);
  zip_source_free(lTarget);
  zip_error_fini(&lError);
  return size_t(lStat.size);
}

void BM_WordMerge(benchmark::State& pState) {
  // Builds the cart before the loop, so that its cost is not timed.
  Cart();
  for (auto _ : pState) {
    const QByteArray lResult = Merge();
    if (lResult.isEmpty()) pState.SkipWithError("the merge failed");
    benchmark::DoNotOptimize(lResult.size());
  }
}
BENCHMARK(BM_WordMerge)->Unit(benchmark::kMillisecond);

void BM_FloorRoundTrip(benchmark::State& pState) {
  // Static, because the library may call this function several times to settle the iteration
  // count; the merge then runs just once.
  static const QByteArray sResult = Merge();
  pState.counters["bytes"] = double(sResult.size());
  for (auto _ : pState) benchmark::DoNotOptimize(RoundTrip(sResult));
}
BENCHMARK(BM_FloorRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tRatioReporter lReporter("BM_WordMerge", "BM_FloorRoundTrip",
                           "demo parts list for 2,000 positions / package round trip", false);
  return RunWithRatio(argc, argv, "3", lReporter);
}
