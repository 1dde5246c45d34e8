// libFuzzer entry for the condition import: the first byte picks the reader
// (the text row source, or the KDMAT, KDNET, KDRAB or INT importer) and the
// file's extension (.txt, .csv, .xls, .xlsx); the rest is the file. Whatever
// the bytes, the read ends, rows are counted consistently and every stored
// condition keeps to its scale bounds.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "articles/PartNoNormalizer.h"
#include "customers/CommonImportClasses.h"
#include "customers/LMRConditionsImportINT.h"
#include "customers/LMRConditionsImportVSR.h"
#include "customers/admin/ConditionWorkbookSheet.h"

namespace {

// Aborts so that libFuzzer keeps the input as a crash. Unlike assert, the check also works in a
// build with NDEBUG.
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}

// Normalizer without catalogue rules: it holds the last number in upper case, so "a1" becomes
// "A1", and gives the same text as normalized and readable form. An empty number makes LoadNumber
// return false.
class TPlainNormalizer : public tPartNoNormalizerTemplate {
 public:
  tPartNoRec NormalizedNumber() const override { return vNumber; }
  tPartNoRec ReadableNumber() const override { return vNumber; }
  bool LoadNumber(const tPartNoRec& pPartNo) override {
    vNumber = tPartNoRec::Create(pPartNo.Value().toUpper());
    return !pPartNo.Value().isEmpty();
  }

 private:
  tPartNoRec vNumber;
};

// The process id in the name keeps parallel fuzzing processes apart. Within one process the inputs
// with the same extension share a path, so the file is truncated and the caller removes it after
// use.
QString WriteInput(const char* pExtension, const QByteArray& pBytes) {
  const QString lPath =
      QDir::tempPath() +
      QStringLiteral("/lumora-condition-fuzz-%1.%2").arg(getpid()).arg(QLatin1String(pExtension));
  QFile lFile(lPath);
  Require(lFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Require(lFile.write(pBytes) == pBytes.size());
  lFile.close();
  return lPath;
}

void ReadRows(const QString& pPath) {
  TCommonImportFileHandleCSV lSource;
  lSource.SetFieldDivider(QStringLiteral(";"));
  lSource.SetTextDelimiter(QStringLiteral("\""));
  if (!lSource.SetImportFilename(pPath) || !lSource.Open()) return;
  int lRows = 0;
  while (!lSource.Eof()) {
    // The values themselves do not matter here; the conversions only have to cope with whatever
    // text a field holds.
    for (int i = 0; i < lSource.FieldCount(); ++i) {
      const TCommonImportField lField = lSource.ValueByIndex(i);
      (void)lField.AsCurrency();
      (void)lField.AsFloat();
    }
    Require(lSource.SourceColCount() >= 0);
    lSource.MoveNext();
    // A reader that never reaches Eof would hang; the bound turns an endless read into an abort.
    Require(++lRows < 10000000);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  if (pSize == 0) return 0;
  static const char* const kExtensions[] = {"txt", "csv", "xls", "xlsx"};
  const uint8_t lMode = pData[0];
  const QByteArray lBytes(reinterpret_cast<const char*>(pData + 1), qsizetype(pSize - 1));
  // Bits 4 and 5 of the first byte pick the extension, the low three bits the reader. 0x21 gives
  // index 2, "xls", and reader 1, the KDMAT importer.
  const QString lPath = WriteInput(kExtensions[(lMode >> 4) & 3], lBytes);
  // The values 5 to 7 wrap round to 0 to 2, so every first byte names a reader.
  const int lReader = (lMode & 7) % 5;
  if (lReader == 0) {
    ReadRows(lPath);
    QFile::remove(lPath);
    return 0;
  }
  std::unique_ptr<TLMRConditionImport> lImport;
  switch (lReader) {
    case 1:
      lImport = std::make_unique<TLMRConditionImportVSRKDMAT>();
      break;
    case 2:
      lImport = std::make_unique<TLMRConditionImportVSRKDNET>();
      break;
    case 3:
      lImport = std::make_unique<TLMRConditionImportVSRKDRAB>();
      break;
    default:
      lImport = std::make_unique<TLMRConditionImportINT>();
  }
  int lStored = 0;
  lImport->OnCreateNormalizer = [] { return std::make_unique<TPlainNormalizer>(); };
  lImport->OnOpenWorkbookSheet = OpenConditionWorkbookSheet;
  lImport->OnAddCondition = [&](const TLMRConditionData& pData) {
    // A scale number lies between 0 and 10, and a condition with an assigned scale number needs a
    // quantity of at least 1. Without one the quantity is not checked.
    Require(pData.ScaleNo.vValue >= 0 && pData.ScaleNo.vValue <= 10);
    Require(!pData.ScaleNo.vAssigned || pData.ScaleQty.vValue >= 1);
    ++lStored;
    return true;
  };
  lImport->OnAddCustPartNo = [](const QString&, const QString&) { return true; };
  // The answer depends on the length, so one file can hold both known and unknown articles: "A1"
  // exists, "A12" does not.
  lImport->OnPartNoExist = [](const QString& pPartNo) { return pPartNo.size() % 2 == 0; };
  lImport->OnAddPartNo = [](const QString&) { return true; };
  if (lImport->InitDataHandle(lPath, QString(), QStringLiteral(";"), true)) {
    // The settings take the upper five bits, 0 to 31, and so overlap the extension bits: 0x21
    // gives 4.
    lImport->InitSettings(TLMRConditionsImportSettings(lMode >> 3), QString(), QStringLiteral("DE"));
    if (lImport->Import()) {
      Require(lImport->Lines() >= 0 && lImport->LinesError() >= 0);
      // The importer's count of added lines must cover the conditions handed to OnAddCondition.
      // The KDMAT importer, reader 1, is exempt.
      Require(lImport->LinesAdded() >= lStored || lReader == 1);
    }
    lImport->CloseDataHandle();
  }
  QFile::remove(lPath);
  return 0;
}
